#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "dravik/shared/lexicon/lexicon_engine.h"
#include "dravik/shared/lexicon/lexicon_file_reader.h"
#include "dravik/shared/lexicon/lexicon_format.h"
#include "tools/lexicon-compiler/lexicon_writer.h"
#include "tools/lexicon-compiler/tests/lexicon_test_helpers.h"

using lexicon_test::DescribeTags;
using lexicon_test::Fixture;
using lexicon_test::Thrown;

namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

// One record made by hand: code 5, probability 0.5, phones "ab", tag "N", an
// empty third text, word U+0628, second text "y".
const std::string kHandRecord = Bytes({0x05, 0x00, 0x00, 0x00, // code
                                       0x00, 0x00, 0x00, 0x3F, // 0.5f
                                       0x72, 0x73, 0xFF,       // "ab" + 0x11 each
                                       0x5F, 0xFF,             // "N" + 0x11
                                       0xFF,                   // third text
                                       0x28, 0x17, 0xFF,       // U+0628 + 0x1100
                                       0x79, 0x11, 0xFF});     // "y" + 0x1100
const std::string kHandXml = "<r><a><w code=\"7\">k</w></a><b/><c/></r>\n";

// A lexicon file laid out by hand, as the writer must lay it out.
const std::string kHandLexicon = "Kelmoro lexicon 1\nmain 103 123\ncolloquial 123 123\narabic 123 123\n"
                                 "xml 123 163\nreplace 163 168\n</Header>\n" +
                                 kHandRecord + kHandXml + "p#q#\n";

// A matrix file by hand: size 3, labels "A" (code 1) and U+0628 (code 2), three cells.
const std::string kHandMatrix = Bytes(
    {0x03, 0, 0, 0, 0x02, 0,    0,    0,    0x41, 0x11, 0xFF, 0x00, 0x01, 0, 0, 0, 0x28, 0x17, 0xFF, 0x00,
     0x02, 0, 0, 0, 0x01, 0,    0,    0,    0x02, 0,    0,    0,    0x01, 0, 0, 0, 0x02, 0,    0,    0,
     0x01, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0,    0,    0,    0x00, 0, 0, 0, 0x07, 0,    0,    0});

// Sections laid out behind a header, with no check of their contents.
std::string RawLexicon(const std::vector<std::string>& bodies, const std::string& title = "L") {
    const char* names[] = {"main", "colloquial", "arabic", "xml", "replace"};
    std::string header;
    size_t size = 0;
    for (int round = 0; round < 8; ++round) {
        header = title + "\n";
        size_t at = size;
        for (size_t i = 0; i < bodies.size(); ++i) {
            header += std::string(names[i]) + " " + std::to_string(at) + " " + std::to_string(at + bodies[i].size()) +
                      "\n";
            at += bodies[i].size();
        }
        header += "</Header>\n";
        size = header.size();
    }
    std::string out = header;
    for (const auto& b : bodies) out += b;
    return out;
}

std::string ReadAll(const std::wstring& path) {
    std::ifstream in(kel::text::WideToUtf8(path), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(LexiconFormatTest, WriterLaysOutTheHandMadeLexicon) {
    CLexiconFileWriter writer;
    CLexiconEntry e;
    e.code = 5;
    e.probability = 0.5f;
    e.phones = "ab";
    e.tag = "N";
    e.word = std::wstring(1, 0x0628);
    e.secondText = L"y";
    writer.AddRecord(LexiconFormat::kMainSection, e);
    writer.SetXmlPart("<r><a><w code=\"7\">k</w></a><b/><c/></r>");
    writer.AddReplacement(L"p", L"q");
    EXPECT_EQ(writer.Build(), kHandLexicon);

    kel::testing::ScratchDir dir("lexfmt");
    CLexiconFileReader reader;
    reader.Open(dir.Write("hand.dat", kHandLexicon));
    ASSERT_EQ(reader.Sections().size(), 5u);
    EXPECT_EQ(reader.Sections()[3].name, "xml");
    std::vector<CLexiconEntry> read;
    reader.ReadRecords(LexiconFormat::kMainSection, [&](CLexiconEntry&& r) { read.push_back(r); });
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0], e);
    // Empty sections read no record.
    reader.ReadRecords(LexiconFormat::kColloquialSection, [&](CLexiconEntry&& r) { read.push_back(r); });
    reader.ReadRecords(LexiconFormat::kArabicSection, [&](CLexiconEntry&& r) { read.push_back(r); });
    EXPECT_EQ(read.size(), 1u);
    CCodeMap codes;
    CConvertTable conversions;
    CAnalysisMap analyses;
    reader.ReadXmlPart(codes, conversions, analyses);
    EXPECT_EQ(codes, (CCodeMap {{L"k", 7}}));
    CReplacementTable replacements;
    reader.ReadReplacements(replacements);
    EXPECT_EQ(replacements, (CReplacementTable {{L"p", L"q"}}));
}

TEST(LexiconFormatTest, WriterLaysOutTheHandMadeMatrix) {
    CMatrixFileWriter writer(3);
    writer.AddLabel(1, L"A");
    writer.AddLabel(2, std::wstring(1, 0x0628));
    writer.AddCell(1, 2, 1);
    writer.AddCell(2, 1, -1);
    writer.AddCell(0, 0, 7);
    EXPECT_EQ(writer.Build(), kHandMatrix);

    kel::testing::ScratchDir dir("matfmt");
    CConnectionRules rules;
    std::wstring path = dir.Write("hand.mat", kHandMatrix);
    rules.Load(path, path);
    EXPECT_EQ(rules.AdjacencySize(), 3u);
    EXPECT_EQ(rules.GetCodeName(1), L"A");
    EXPECT_EQ(rules.GetCodeName(2), std::wstring(1, 0x0628));
    EXPECT_EQ(rules.GetCodeName(0), L"");
    EXPECT_TRUE(rules.Allows(2, 1, nullptr));  // value 1
    EXPECT_FALSE(rules.Allows(1, 2, nullptr)); // value -1 reads as 0
    EXPECT_TRUE(rules.Allows(0, 0, nullptr));  // value 7 reads as 1
    EXPECT_EQ(Thrown([&] { rules.GetCodeName(3); }), "Error(CDynamicMatrix<Type>::Get): Out of range index.");
}

TEST(LexiconFormatTest, WriterRefusesWhatTheFormatCannotHold) {
    CLexiconFileWriter writer;
    CLexiconEntry e;
    e.word = L"a";
    e.tag = "N";
    auto refused = [&](const CLexiconEntry& entry) {
        return Thrown([&] { writer.AddRecord(LexiconFormat::kMainSection, entry); }) != "ok";
    };
    EXPECT_FALSE(refused(e));
    CLexiconEntry bad = e;
    bad.word = std::wstring(1, 0x06FF); // a unit holding the end-mark byte
    EXPECT_TRUE(refused(bad));
    bad.word = std::wstring(1, 0x1F600);
    EXPECT_TRUE(refused(bad));
    bad = e;
    bad.word.clear();
    EXPECT_TRUE(refused(bad));
    bad = e;
    bad.phones = "\xEE"; // shifted onto the end mark
    EXPECT_TRUE(refused(bad));
    EXPECT_NE(Thrown([&] { writer.AddReplacement(std::wstring(130, L'a'), L"b"); }), "ok");
    CMatrixFileWriter matrix(4);
    EXPECT_NE(Thrown([&] { matrix.AddCell(4, 0, 1); }), "ok");
    EXPECT_NE(Thrown([&] { matrix.AddLabel(-1, L"x"); }), "ok");
    EXPECT_NE(Thrown([&] { matrix.AddLabel(1, std::wstring(1, 0x00FF)); }), "ok");
}

TEST(LexiconFormatTest, RecordsReadBackWholeOneAfterAnother) {
    // Each record shorter than the one before, so nothing of an earlier one may linger.
    std::vector<CLexiconEntry> written;
    CLexiconFileWriter writer;
    for (int i = 3; i > 0; --i) {
        CLexiconEntry e;
        e.code = i;
        e.probability = -0.25f * static_cast<float>(i);
        e.phones = std::string(static_cast<size_t>(i) * 20, 'a');
        e.tag = i == 1 ? "" : std::string(static_cast<size_t>(i), 'N');
        e.word = std::wstring(static_cast<size_t>(i) * 10, 0x0628);
        e.secondText = i == 2 ? L"" : std::wstring(static_cast<size_t>(i) * 5, L'z');
        writer.AddRecord(LexiconFormat::kMainSection, e);
        written.push_back(e);
    }
    writer.SetXmlPart("<r><a/><b/><c/></r>");
    kel::testing::ScratchDir dir("lexrec");
    CLexiconFileReader reader;
    reader.Open(dir.Write("three.dat", writer.Build()));
    std::vector<CLexiconEntry> read;
    reader.ReadRecords(LexiconFormat::kMainSection, [&](CLexiconEntry&& r) { read.push_back(r); });
    EXPECT_EQ(read, written);

    // Wide fields are UTF-16: a pair is one character, a lone surrogate a replacement character.
    const std::string pairs = Bytes({0x3D, 0xE9, 0x00, 0xEF, 0x00, 0xE9, 0x79, 0x11, 0xFF}); // D83D DE00, D800, "y"
    reader.Open(dir.Write("pairs.dat",
                          RawLexicon({Replace(kHandRecord, Bytes({0x79, 0x11, 0xFF}), pairs), "", "", kHandXml, ""})));
    read.clear();
    reader.ReadRecords(LexiconFormat::kMainSection, [&](CLexiconEntry&& r) { read.push_back(r); });
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].secondText, (std::wstring {static_cast<wchar_t>(0x1F600), static_cast<wchar_t>(0xFFFD), L'y'}));
    EXPECT_EQ(read[0].word, std::wstring(1, 0x0628));
}

TEST(LexiconFormatTest, ReplacementLinesAsTheReaderTakesThem) {
    kel::testing::ScratchDir dir("lexrep");
    CLexiconFileReader reader;
    reader.Open(dir.Write("rep.dat", RawLexicon({kHandRecord, "", "", kHandXml, "p#q#\nr#s\n#t#\nu\np#z#\nv#w#x#\n"})));
    CReplacementTable replacements;
    reader.ReadReplacements(replacements);
    // Without a second "#" the replacement runs to the line's end; a line
    // without a word or without "#" is skipped; the first replacement wins.
    EXPECT_EQ(replacements, (CReplacementTable {{L"p", L"q"}, {L"r", L"s"}, {L"v", L"w"}}));
}

// The compiled test lexicon, as the engine loads it.
class FixtureEngineTest : public ::testing::Test {
protected:
    void Load(uint32_t flags, bool variants) {
        engine = std::make_unique<CLexiconEngine>();
        engine->Load(Fixture("lexicon.dat"), dir.File("none.dict"), Fixture("adjacency.mat"), Fixture("precedence.mat"),
                     flags, variants);
    }
    std::string Lexicon(const std::wstring& word) {
        CSegmentationList list;
        engine->SearchLexicon(word, list);
        return DescribeTags(list);
    }

    kel::testing::ScratchDir dir {"lexfix"};
    std::unique_ptr<CLexiconEngine> engine;
};

TEST_F(FixtureEngineTest, SectionsAndVariantsFollowTheFlags) {
    const std::wstring zwnj(1, 0x200C);
    struct Case {
        uint32_t flags;
        bool variants;
        std::wstring word;
        const char* expected;
    } cases[] = {
        {0, false, L"میخوام", ""},
        {1, false, L"میخوام", "میخوام/Vmip"},
        {0, false, L"انشاءالله", ""},
        {2, false, L"انشاءالله", "انشاءالله/@R"},
        {3, true, L"میخوام", "میخوام/Vmip"},
        {0, false, zwnj, "\u200c/ZWNJ"},
        {0, false, L"کتاب" + zwnj + L"خانه", "کتاب\u200cخانه/Nc-s"},
        {0, false, L"کتابخانه", ""},
        {0, true, L"کتابخانه", "کتابخانه/^Nc-s"},
        {0, true, L"گلها", ""}, // "@" entries get no variant
        {0, false, L"کتابها", "کتاب/Nc-s+ها/!Nc-p"},
        {0, false, L"کتاب" + zwnj + L"ها", "کتاب/Nc-s+\u200c/ZWNJ+ها/!Nc-p"},
        {0, false, L"کتابهای", "کتاب/Nc-s+ها/!Nc-p+ی/!i"},
        {0, false, L"رفتها", ""}, // adjacency cell 0
        {0, false, L"رفتی", ""},  // adjacency cell below 0
        {0, false, L"خوبتر", "خوب/Af+تر/A*"},
    };
    for (const Case& c : cases) {
        Load(c.flags, c.variants);
        EXPECT_EQ(Lexicon(c.word), c.expected) << kel::text::WideToUtf8(c.word) << " flags " << c.flags;
    }
}

TEST_F(FixtureEngineTest, RecordsTablesAndLabels) {
    Load(0, false);
    CSegmentationList found;
    engine->SearchLexicon(L"رفت", found);
    ASSERT_EQ(found.Count(), 1);
    const CLexiconEntry& raft = *found.At(0)->At(0);
    EXPECT_EQ(raft.secondText, L"رفتن");
    EXPECT_EQ(raft.phones, "raft");
    EXPECT_EQ(raft.code, 10);
    EXPECT_FLOAT_EQ(raft.probability, -2.5f);
    CSegmentationList zwnj;
    engine->SearchLexicon(std::wstring(1, 0x200C), zwnj);
    ASSERT_EQ(zwnj.Count(), 1);
    EXPECT_EQ(zwnj.At(0)->At(0)->code, 96);
    EXPECT_EQ(zwnj.At(0)->At(0)->secondText, L"ZWNJ");

    // Bound and "*" records are in the user tree as well; free ones are not.
    auto inUserTree = [&](const std::wstring& word) {
        Tst::CPartialMatch segmented;
        engine->UserTree().Search(word, segmented, engine->Rules(), false);
        return !segmented.Empty();
    };
    EXPECT_TRUE(inUserTree(L"ها"));
    EXPECT_TRUE(inUserTree(L"ی"));
    EXPECT_TRUE(inUserTree(L"تر"));
    EXPECT_FALSE(inUserTree(L"کتاب"));

    EXPECT_EQ(engine->GetCodeMap(), (CCodeMap {{L"می", 64}, {L"نمی", 64}, {L"ها", 128}, {L"تر", 128}}));
    ASSERT_EQ(engine->GetConvertTable().size(), 18u);
    EXPECT_EQ(engine->GetConvertTable()[0].text, L"ب");
    EXPECT_EQ(engine->GetConvertTable()[0].convert, L"به");
    EXPECT_EQ(engine->GetConvertTable()[0].ana, "P");
    EXPECT_EQ(engine->GetConvertTable()[17].pronunciation, "nemi");
    ASSERT_EQ(engine->GetAnalysisMap().size(), 2u);
    EXPECT_EQ(engine->GetAnalysisMap().at(L"است").prv, 'N');
    EXPECT_EQ(engine->GetAnalysisMap().at(L"است").result, "Vc");
    EXPECT_EQ(engine->GetAnalysisMap().at(L"م").prv, '*');
    EXPECT_EQ(engine->GetReplacementTable(), (CReplacementTable {{L"اطاق", L"اتاق"}, {L"هیات", L"هیئت"}}));

    EXPECT_EQ(engine->GetCodeName(1), L"Noun"); // the precedence label wins
    EXPECT_EQ(engine->GetCodeName(2), L"PL");
    EXPECT_EQ(engine->GetCodeName(50), L"");
    EXPECT_EQ(Thrown([&] { engine->GetCodeName(106); }), "Error(CDynamicMatrix<Type>::Get): Out of range index.");
    EXPECT_EQ(engine->Sections().size(), 5u);

    engine->SetSearchFlag(1);
    EXPECT_EQ(Lexicon(L"کتابها"), "");
    engine->SetSearchFlag(0);
    EXPECT_EQ(Lexicon(L"کتابها"), "کتاب/Nc-s+ها/!Nc-p");
}

TEST_F(FixtureEngineTest, DamagedFilesAreRefusedWithAClearText) {
    const std::string lexicon = ReadAll(Fixture("lexicon.dat"));
    const std::string adjacency = ReadAll(Fixture("adjacency.mat"));
    const std::string precedence = ReadAll(Fixture("precedence.mat"));
    const std::string goodXml = "<r><a/><b/><c/></r>";
    auto record = [](int32_t code, const std::wstring& word) {
        CLexiconFileWriter w;
        CLexiconEntry e;
        e.code = code;
        e.word = word;
        e.tag = "N";
        w.AddRecord(LexiconFormat::kMainSection, e);
        w.SetXmlPart("<r><a/><b/><c/></r>");
        return w.Build();
    };
    auto matrix = [](int32_t size, int32_t labelCode, std::vector<int32_t> cell) {
        std::string out;
        LexiconFormat::PutInt32(out, size);
        LexiconFormat::PutInt32(out, 1);
        out += Bytes({0x41, 0x11, 0xFF, 0x00});
        LexiconFormat::PutInt32(out, labelCode);
        for (int32_t v : cell) LexiconFormat::PutInt32(out, v);
        return out;
    };
    std::string longLine = std::string(100, ' ') + "<r><a/><b/><c/></r>" + std::string(20, ' ');

    struct Case {
        const char* name;
        std::string lexicon;
        std::string adjacency;
        std::string precedence;
        const char* expected;
    } cases[] = {
        {"missing lexicon", "", adjacency, precedence, "can not open the lexicon file"},
        {"no closing line", "L\nmain 0 0\n", adjacency, precedence, "no closing line"},
        {"long header line", std::string(130, 'x') + "\n" + lexicon, adjacency, precedence, "longer than 127 bytes"},
        {"long name", Replace(lexicon, "colloquial", std::string(40, 'c')), adjacency, precedence,
         "longer than 39 characters"},
        {"four sections", RawLexicon({kHandRecord, "", "", kHandXml}), adjacency, precedence,
         "fewer than five sections"},
        {"bad header line", Replace(lexicon, "main ", "main x "), adjacency, precedence, "is not \"name start end\""},
        {"cut file", lexicon.substr(0, lexicon.size() - 1), adjacency, precedence, "lies outside the file"},
        {"cut record", RawLexicon({kHandRecord.substr(0, 10), "", "", kHandXml, ""}), adjacency, precedence,
         "runs past the end of section main"},
        {"odd wide field",
         RawLexicon({Replace(kHandRecord, Bytes({0x28, 0x17, 0xFF}), Bytes({0x28, 0xFF})), "", "", kHandXml, ""}),
         adjacency, precedence, "odd length"},
        {"empty word",
         RawLexicon({Replace(kHandRecord, Bytes({0x28, 0x17, 0xFF}), Bytes({0xFF})), "", "", kHandXml, ""}), adjacency,
         precedence, "trying to add empty pwszkey"},
        {"negative code", record(-1, L"a"), adjacency, precedence, "negative class code"},
        {"code beyond the matrices", record(106, L"a"), adjacency, precedence, "cover 106 and 106 class codes"},
        {"broken xml", RawLexicon({"", "", "", "<r><a>", ""}), adjacency, precedence, "can not load xml document."},
        {"two lists", RawLexicon({"", "", "", "<r><a/><b/></r>", ""}), adjacency, precedence, "fewer than three lists"},
        {"missing attribute", RawLexicon({"", "", "", "<r><a/><b><c convert=\"x\" ana=\"y\">t</c></b><c/></r>", ""}),
         adjacency, precedence, "no attribute pronunciation"},
        {"long xml line", RawLexicon({"", "", "", longLine, ""}), adjacency, precedence, "longer than 127 bytes"},
        {"long replacement", RawLexicon({"", "", "", goodXml, "a#" + std::string(130, 'b') + "#\n"}), adjacency,
         precedence, "longer than 127 bytes"},
        {"missing adjacency", lexicon, "", precedence, "can not open the matrix file"},
        {"missing precedence", lexicon, adjacency, "", "can not open the matrix file"},
        {"short matrix", lexicon, adjacency.substr(0, 6), precedence, "shorter than its size fields"},
        {"cut cell", lexicon, adjacency.substr(0, adjacency.size() - 5), precedence, "ends inside a cell"},
        {"small matrices", lexicon, matrix(96, 1, {}), matrix(96, 1, {}), "cover 96 and 96 class codes"},
        {"small precedence", lexicon, adjacency, matrix(50, 1, {}), "cover 106 and 50 class codes"},
        {"label outside", lexicon, matrix(106, 106, {}), precedence,
         "Error(CDynamicMatrix<Type>::Set): Out of range index."},
        {"cell outside", lexicon, adjacency, matrix(106, 1, {1, 200, 1}),
         "Error(CDynamicMatrix<Type>::Set): Out of range index."},
        {"huge matrix", lexicon, matrix(1 << 30, 1, {}), precedence, "size is out of range"},
    };
    for (const Case& c : cases) {
        kel::testing::ScratchDir files("lexbad");
        auto path = [&](const char* name, const std::string& bytes) {
            return bytes.empty() ? files.File(name) : files.Write(name, bytes);
        };
        CLexiconEngine bad;
        std::string thrown = Thrown([&] {
            bad.Load(path("lexicon.dat", c.lexicon), files.File("none.dict"), path("adjacency.mat", c.adjacency),
                     path("precedence.mat", c.precedence), 0, false);
        });
        EXPECT_NE(thrown.find(c.expected), std::string::npos) << c.name << ": " << thrown;
    }
}

} // namespace
