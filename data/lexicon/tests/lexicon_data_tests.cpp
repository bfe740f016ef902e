// Integrity of the shipped lexicon sources and of the files the build makes
// from them: codes labelled and inside the matrices, phones in the lexicon's
// notation, tags that parse, no repeated record. Then the reference list of
// common words read through VeskWords with the shipped data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "dravik/dravik.h"
#include "dravik/shared/lexicon/lexicon_engine.h"
#include "dravik/shared/lexicon/lexicon_file_reader.h"
#include "dravik/shared/lexicon/lexicon_image.h"
#include "dravik/shared/lexicon/segmentation_list.h"
#include "platform/text/utf.h"

namespace {

const std::string kSources = std::string(KELMORO_SOURCE_DIR) + "/data/lexicon/";
const std::string kRuntime = std::string(KELMORO_RUNTIME_DIR) + "/";

std::vector<std::vector<std::string>> ReadTable(const std::string& path, char separator = '\t') {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream s(line);
        std::string f;
        while (std::getline(s, f, separator)) fields.push_back(f);
        rows.push_back(fields);
    }
    return rows;
}

struct Record {
    std::string source, word, phones, tag;
    int code;
};

const char* const kRecordSources[] = {"bootstrap.tsv", "verb-forms.tsv",  "words.tsv",
                                      "names.tsv",     "verb-extras.tsv", "closed.tsv",
                                      "affixes.tsv",   "colloquial.tsv",  "arabic.tsv"};

std::vector<Record> AllRecords() {
    std::vector<Record> records;
    for (const char* name : kRecordSources)
        for (auto& f : ReadTable(kSources + name)) {
            EXPECT_GE(f.size(), 5u) << name << ": " << f[0];
            if (f.size() < 5) continue;
            records.push_back({name, f[0], f[1], f[2], std::atoi(f[3].c_str())});
        }
    return records;
}

// The matrix sources: the size, the labels, and the cells of each file.
struct Matrices {
    int size = 0;
    std::map<int, std::string> labels;
    std::set<std::pair<int, int>> adjacency, precedence;
};

Matrices ReadMatrices() {
    Matrices m;
    for (auto& f : ReadTable(kSources + "classes.txt", ' ')) {
        if (f[0] == "size") m.size = std::atoi(f[1].c_str());
        if (f[0] == "label") m.labels[std::atoi(f[1].c_str())] = f.size() > 2 ? f[2] : "";
    }
    for (auto& f : ReadTable(kSources + "adjacency.txt", ' '))
        m.adjacency.insert({std::atoi(f[1].c_str()), std::atoi(f[2].c_str())});
    for (auto& f : ReadTable(kSources + "precedence.txt", ' '))
        m.precedence.insert({std::atoi(f[1].c_str()), std::atoi(f[2].c_str())});
    return m;
}

// Splits a phone string into the notation's phones; false when a piece is
// not one of them. A caret may follow a vowel.
bool InNotation(const std::string& phones) {
    static const std::set<std::string> kPhones = {"?", "a",  "a:", "e",  "i",  "o", "u", "ow", "b", "p", "t",
                                                  "d", "k",  "c",  "g",  "g:", "q", "x", "h",  "f", "v", "s",
                                                  "z", "s:", "z:", "c:", "j:", "m", "n", "l",  "r", "y", "_"};
    if (phones.empty()) return false;
    std::string previous;
    for (size_t i = 0; i < phones.size();) {
        if (phones[i] == '^') {
            if (previous.empty() || std::string("aeiouw").find(previous.back()) == std::string::npos) return false;
            ++i;
            continue;
        }
        std::string two = phones.substr(i, 2);
        std::string one = phones.substr(i, 1);
        if (two.size() == 2 && two[1] == ':' && kPhones.count(two)) {
            previous = two;
            i += 2;
        } else if (two == "ow") {
            previous = two;
            i += 2;
        } else if (kPhones.count(one)) {
            previous = one;
            i += 1;
        } else {
            return false;
        }
    }
    return true;
}

// A tag: optional markers, a category letter the prosody and tagger know, then
// attribute characters.
bool TagParses(const std::string& tag) {
    size_t i = 0;
    while (i < tag.size() && (tag[i] == '!' || tag[i] == '@')) ++i;
    if (i >= tag.size() || std::string("NVAPDRSCMIY").find(tag[i]) == std::string::npos) return false;
    if (tag.size() - i > 17) return false;
    for (++i; i < tag.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(tag[i])) && tag[i] != '-' && tag[i] != '*') return false;
    return true;
}

TEST(LexiconSources, EveryCodeIsLabelledAndInsideTheMatrices) {
    Matrices m = ReadMatrices();
    ASSERT_GE(m.size, 106) << "the morphology's fixed codes reach 105";
    for (auto& [code, label] : m.labels) {
        EXPECT_LT(code, m.size);
        EXPECT_FALSE(label.empty()) << code;
        EXPECT_TRUE(label != "!" && label != "$" && label != "#" && label != "+" && label != "@" && label != "-")
            << "code " << code << " has a label the stages read as a token class";
    }
    for (const Record& r : AllRecords())
        EXPECT_TRUE(m.labels.count(r.code)) << r.source << ": " << r.word << " has unlabelled code " << r.code;
    for (auto [row, column] : m.adjacency) {
        EXPECT_TRUE(m.labels.count(row) && m.labels.count(column)) << row << " " << column;
        EXPECT_TRUE(m.precedence.count({row, column}))
            << "adjacency " << row << " " << column << " can never be used without precedence";
    }
    // A part is allowed only when every earlier part allows it: what follows
    // through an adjacency must be allowed from the earlier class too.
    for (auto [a, b] : m.precedence)
        for (auto [c, d] : m.adjacency)
            if (b == c) {
                EXPECT_TRUE(m.precedence.count({a, d})) << a << " -> " << b << " -> " << d;
            }
}

TEST(LexiconSources, PhonesAreInTheNotationAndTagsParse) {
    int bad = 0;
    for (const Record& r : AllRecords()) {
        bool ok = InNotation(r.phones) && TagParses(r.tag);
        EXPECT_TRUE(ok) << r.source << ": " << r.word << "\t" << r.phones << "\t" << r.tag;
        if (!ok && ++bad > 20) break;
    }
    for (auto& f : ReadTable(kSources + "verbs.tsv")) {
        EXPECT_TRUE(InNotation(f[1]) && InNotation(f[3])) << f[0];
    }
}

TEST(LexiconSources, PalatalKAndGFollowTheVowel) {
    // ک and گ are written k and g only before a:, o, u; c and g: elsewhere.
    for (const Record& r : AllRecords()) {
        const std::string& p = r.phones;
        for (size_t i = 0; i < p.size(); ++i) {
            bool plainK = p[i] == 'k';
            bool plainG = p[i] == 'g' && (i + 1 >= p.size() || p[i + 1] != ':');
            if (!plainK && !plainG) continue;
            // In a geminate the first takes the quality of the second.
            size_t after = i + 1 < p.size() && p[i + 1] == p[i] ? i + 2 : i + 1;
            if (plainG && after > i + 1) continue;
            std::string next = p.substr(after, 2);
            bool back = next.rfind("a:", 0) == 0 || (!next.empty() && (next[0] == 'o' || next[0] == 'u'));
            EXPECT_TRUE(back) << r.source << ": " << r.word << "\t" << p;
        }
    }
}

// A final e is the word's own vowel (silent ه) or a written ezafe (ٔ, or ی
// after a vowel: برای, روی). An ezafe the written form does not end in is the
// ezafe stage's to add in context, never part of a citation form.
bool EndsInUnwrittenEzafe(const Record& r) {
    std::string p = r.phones;
    std::erase(p, '^');
    if (p.empty() || p.back() != 'e') return false;
    std::wstring w = kel::text::Utf8ToWide(r.word);
    if (w.empty()) return false;
    wchar_t last = w.back();
    if (last == 0x0647 || last == 0x06C0 || last == 0x0654) return false;
    if (last != 0x06CC) return true;
    if (p.size() < 2 || p.compare(p.size() - 2, 2, "ye") != 0) return true;
    // The ezafe ی itself, or a word that ends in it after a vowel.
    return p.size() > 2 && std::string("aeiouw:").find(p[p.size() - 3]) == std::string::npos;
}

TEST(LexiconSources, CitationFormsCarryNoEzafe) {
    int bad = 0;
    for (const Record& r : AllRecords()) {
        bool wrong = EndsInUnwrittenEzafe(r);
        EXPECT_FALSE(wrong) << r.source << ": " << r.word << "\t" << r.phones;
        if (wrong && ++bad > 20) break;
    }
}

TEST(LexiconSources, NoRecordIsRepeated) {
    // A word may carry one tag twice only as a homograph written in one file
    // with two readings (کرم: caram, cerm); any other repeat is a mistake.
    std::map<std::tuple<std::string, std::string, int>, std::vector<const Record*>> seen;
    const std::vector<Record> records = AllRecords();
    for (const Record& r : records) {
        std::string section = r.source == "colloquial.tsv" || r.source == "arabic.tsv" ? r.source : "main";
        auto& earlier = seen[std::make_tuple(section + "\t" + r.word, r.tag, r.code)];
        for (const Record* e : earlier)
            EXPECT_TRUE(e->source == r.source && e->phones != r.phones)
                << r.word << " " << r.tag << " in " << r.source << " and " << e->source;
        earlier.push_back(&r);
    }
}

TEST(LexiconSources, ReplacementsPointAwayFromTheirWord) {
    for (auto& f : ReadTable(kSources + "replacements.tsv")) {
        ASSERT_EQ(f.size(), 2u) << f[0];
        EXPECT_NE(f[0], f[1]);
    }
}

// The compiled files: the engine loads them and finds words and inflections.
class CompiledLexicon : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine_ = new CLexiconEngine();
        engine_->Load(kel::text::Utf8ToWide(kRuntime + "lexicon.dat"), L"/nonexistent/UserDictionary.dict",
                      kel::text::Utf8ToWide(kRuntime + "adjacency.mat"),
                      kel::text::Utf8ToWide(kRuntime + "precedence.mat"), 0, false);
    }
    static void TearDownTestSuite() {
        delete engine_;
        engine_ = nullptr;
    }
    // Every segmentation as its parts' phones joined by "+".
    static std::vector<std::string> Readings(const std::string& word) {
        CSegmentationList list;
        std::wstring w = kel::text::Utf8ToWide(word);
        engine_->SearchUserTree(w, list);
        if (list.Count() == 0) engine_->SearchLexicon(w, list);
        std::vector<std::string> out;
        for (int s = 0; s < list.Count(); ++s) {
            std::string joined;
            const CSegmentation* seg = list.At(s);
            for (int p = 0; p < seg->Count(); ++p) {
                if (seg->At(p)->code == 96) continue;
                if (!joined.empty()) joined += "+";
                joined += seg->At(p)->phones;
            }
            out.push_back(joined);
        }
        return out;
    }
    static CLexiconEngine* engine_;
};
CLexiconEngine* CompiledLexicon::engine_ = nullptr;

TEST_F(CompiledLexicon, FindsWordsAndTheirInflections) {
    const std::pair<const char*, const char*> cases[] = {
        {"کتاب", "ceta:b"},
        {"کتاب\u200cها", "ceta:b+ha:"},
        {"کتابها", "ceta:b+ha:"},
        {"کتاب\u200cهایم", "ceta:b+ha:+yam"},
        {"کتابم", "ceta:b+am"},
        {"خانه\u200cام", "xa:ne+?am"},
        {"خانه\u200cای", "xa:ne+?i"},
        {"دانشجویی", "da:nes:j:u+yi"},
        {"درختان", "deraxt+a:n"},
        {"بزرگ\u200cترین", "bozorg:+tarin"},
        {"می\u200cروم", "mi^ravam"},
        {"نمی\u200cرفتند", "ne^miraftand"},
        {"است", "?ast"},
    };
    for (auto [word, expected] : cases) {
        std::vector<std::string> readings = Readings(word);
        EXPECT_NE(std::find(readings.begin(), readings.end(), expected), readings.end())
            << word << ": " << ::testing::PrintToString(readings);
    }
}

TEST_F(CompiledLexicon, KeepsJunctionsTheMatricesForbid) {
    // A possessive clitic never comes before the plural, a verb takes no plural.
    for (const char* word : {"کتابمها", "رفتمها"}) EXPECT_TRUE(Readings(word).empty()) << word;
    // The lone ZWNJ, the triggers and the conversion table are in place.
    EXPECT_EQ(Readings("\u200c").size(), 1u);
    EXPECT_TRUE(engine_->GetCodeMap().count(L"می"));
    EXPECT_GE(engine_->GetConvertTable().size(), 17u);
    EXPECT_EQ(engine_->GetCodeName(83), L"اسم");
}

// The build saves the lexicon tree for the default load, with and without the
// forms written without U+200C; a saved tree that no longer matches the
// lexicon would be passed over and every voice would build the tree again.
TEST(LexiconImages, EachSavedTreeMatchesTheShippedLexicon) {
    const std::wstring lexicon = kel::text::Utf8ToWide(kRuntime + "lexicon.dat");
    CLexiconFileReader file;
    file.Open(lexicon);
    for (bool variants : {false, true}) {
        CLexiconTree tree;
        EXPECT_TRUE(Tst::CLexiconImage::Read(Tst::CLexiconImage::PathFor(lexicon, 0, variants),
                                             Tst::CLexiconImage::KeyOf(file, 0, variants), tree))
            << "variants " << variants;
    }
}

} // namespace
