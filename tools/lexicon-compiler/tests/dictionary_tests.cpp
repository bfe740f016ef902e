#include <gtest/gtest.h>

#include "dravik/shared/lexicon/dictionary_loader.h"
#include "dravik/shared/lexicon/lexicon_engine.h"
#include "tools/lexicon-compiler/tests/lexicon_test_helpers.h"

using lexicon_test::DescribeTags;

namespace {

// UTF-16LE bytes of lines ended by CR LF.
std::string Dict(const std::vector<std::wstring>& lines, bool bom = false) {
    std::wstring text = bom ? std::wstring(1, 0xFEFF) : std::wstring();
    for (const auto& line : lines) text += line + L"\r\n";
    return kel::text::WideToUtf16LeBytes(text);
}

struct Loaded {
    Tst::CTSTDictionary tree;
    CCodeMap codes;
    CReplacementTable replacements;
};

void LoadInto(Loaded& out, const std::string& bytes, bool variants, kel::testing::ScratchDir& dir) {
    CDictionaryLoader loader(out.codes, out.replacements, variants);
    loader.LoadFile(dir.Write("test.dict", bytes), out.tree);
}

// Every entry stored under word: "tag:code:phones", newest first.
std::string Entries(const Tst::CTSTDictionary& tree, const std::wstring& word, kel::testing::ScratchDir& dir) {
    Tst::CPartialMatch all;
    tree.Segment(word.data(), word.size(), 0, all, nullptr, lexicon_test::Rules(dir, 97));
    std::string out;
    for (const auto& v : all.FirstParts()) {
        if (!v->nextParts.empty()) continue;
        if (!out.empty()) out += " ";
        out += v->entry.tag + ":" + std::to_string(v->entry.code) + ":" + v->entry.phones;
    }
    return out;
}

TEST(DictionaryTest, LinesAsTheFileReadsThem) {
    struct Case {
        const char* name;
        std::vector<std::wstring> lines;
        std::wstring word;
        const char* entries;
    } cases[] = {
        {"three fields", {L"تهران#tehra:n#Np"}, L"تهران", "Np:83:tehra:n"},
        {"comment", {L";تهران#tehra:n#Np"}, L";تهران", ""},
        {"three marks keep the rest in the tag", {L"a#p#Vx#y"}, L"a", "Vx#y:82:p"},
        {"five fields", {L"a#p#Af#klass#12"}, L"a", "Af:84:p"},
        {"lower-case tag", {L"a#p#n"}, L"a", "n:0:p"},
        {"empty tag", {L"a#p#"}, L"a", "N:83:p"},
        {"empty word", {L"#p#N", L"b#q#N"}, L"b", "N:83:q"},
        {"a blank line is passed over", {L"a#p#N", L"", L" \t", L"b#q#N"}, L"b", "N:83:q"},
        {"a line without a mark is left out", {L"a#p#N", L"plain", L"b#q#N"}, L"b", "N:83:q"},
        {"replacement", {L"a#b"}, L"a", ""},
        {"tags", {L"a#1#C", L"a#2#M", L"a#3#P", L"a#4#R", L"a#5#S"}, L"a", "S:92:5 R:85:4 P:91:3 M:88:2 C:93:1"},
        {"character above U+FFFF", {std::wstring(1, 0x1F600) + L"#p#N", L"b#q#N"}, L"b", "N:83:q"},
    };
    for (const Case& c : cases) {
        for (bool bom : {false, true}) {
            kel::testing::ScratchDir dir("dict");
            Loaded loaded;
            LoadInto(loaded, Dict(c.lines, bom), false, dir);
            EXPECT_EQ(Entries(loaded.tree, c.word, dir), c.entries) << c.name << (bom ? " with BOM" : "");
            EXPECT_EQ(Entries(loaded.tree, std::wstring(1, 0x200C), dir), "ZWNJ:96:") << c.name;
        }
    }
}

TEST(DictionaryTest, TablesFromReplacementAndClassLines) {
    kel::testing::ScratchDir dir("dicttab");
    Loaded loaded;
    loaded.codes[L"old"] = 5;
    loaded.replacements[L"x"] = L"kept";
    LoadInto(loaded,
             Dict({L"x#new", L"a#b#c", L"p#q", L"s#p#N#old#9", L"t#p#N#fresh# +12tail", L"u#p#N#zero#0", L"v#p#N##7",
                   L"w#p#N#neg#-3"}),
             false, dir);
    EXPECT_EQ(loaded.replacements, (CReplacementTable {{L"x", L"kept"}, {L"p", L"q"}}));
    EXPECT_EQ(loaded.codes, (CCodeMap {{L"old", 5}, {L"fresh", 12}}));
}

TEST(DictionaryTest, VariantsWithoutTheJoiner) {
    kel::testing::ScratchDir dir("dictvar");
    const std::wstring zwnj(1, 0x200C);
    for (bool variants : {false, true}) {
        Loaded loaded;
        LoadInto(loaded,
                 Dict({L"می" + zwnj + L"روم#mi^ravam#Vmip", L"ب" + zwnj + L"ا#ba:#!x", L"ک" + zwnj + L"ه#ke#@C",
                       zwnj + zwnj + L"#z#N"}),
                 variants, dir);
        EXPECT_EQ(Entries(loaded.tree, L"می" + zwnj + L"روم", dir), "Vmip:82:mi^ravam");
        EXPECT_EQ(Entries(loaded.tree, L"میروم", dir), variants ? "^Vmip:82:mi^ravam" : "");
        EXPECT_EQ(Entries(loaded.tree, L"با", dir), "");
        EXPECT_EQ(Entries(loaded.tree, L"که", dir), "");
        // A word of joiners alone has no variant, and its own entry stays.
        EXPECT_EQ(Entries(loaded.tree, zwnj + zwnj, dir), "N:83:z");
    }
}

TEST(DictionaryTest, MissingOrEmptyFileAddsNothing) {
    kel::testing::ScratchDir dir("dictnone");
    Loaded loaded;
    CDictionaryLoader loader(loaded.codes, loaded.replacements, false);
    loader.LoadFile(dir.File("missing.dict"), loaded.tree);
    loader.LoadFile(dir.Write("empty.dict", ""), loaded.tree);
    EXPECT_TRUE(loaded.tree.Empty());
}

} // namespace
