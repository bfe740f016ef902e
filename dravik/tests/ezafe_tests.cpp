#include <gtest/gtest.h>

#include <cwchar>
#include <optional>
#include <string>

#include "dravik/dravik.h"
#include "dravik/handle/text_analyzer.h"
#include "dravik/shared/error/error.h"
#include "dravik/shared/logger/logger.h"
#include "dravik/stages/ezafe/ezafe_tags.h"
#include "dravik/stages/ezafe/genitive_detector.h"
#include "dravik/tests/dravik_fixture.h"
#include "dravik/tests/segmented_words.h"
#include "platform/text/utf.h"
#include "testing/scratch_dir.h"

namespace {

using Dravik::CEzafePredictor;
using Dravik::CGenitiveDetector;
using segmented_test::Sentence;
using segmented_test::Single;

const char kFormatText[] = "Error(CDecisionTree::LoadTreeFromFile) : Incorrect file format";

// A tree file over the 37 integer features with the given node lines.
std::string TreeText(const std::string& nodes, int slots = 38, const std::string& reals = "r") {
    std::string tree = std::to_string(slots) + "\n" + reals + "\ni";
    for (int i = 1; i < slots; ++i)
        if (reals == "r" || reals.find(" " + std::to_string(i)) == std::string::npos) tree += " " + std::to_string(i);
    return tree + "\n" + nodes;
}

class EzafeStage : public ::testing::Test {
protected:
    // A detector whose tree is the given node lines.
    CGenitiveDetector& Detector(const std::string& nodes) {
        detector.LoadModel(dir.Write("ezafe.mdl", TreeText(nodes)));
        return detector;
    }

    kel::testing::ScratchDir dir {"ezafe"};
    CGenitiveDetector detector;
};

// "text|marked tag|phones" of each word.
std::string Words(Sentence& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i)
        out += (i ? " " : "") + kel::text::WideToUtf8(s[i].GetText()) + "|" + s[i].GetFirstMarkedTag() + "|" +
               s[i].GetFirstPhones();
    return out;
}

TEST(EzafeRules, TheFirstRuleThatAppliesDecides) {
    struct Case {
        int rule;
        const char* t;
        const char* u;
        const wchar_t* text;
        const char* phones;
        std::optional<bool> decision;
        const wchar_t* next = L"";
    } cases[] = {
        {1, "Nc-sg", "Vmis3s", L"کتاب", "ceta:b", true},
        {2, ".", "Nc-s", L"کتاب", "ceta:b", false},
        {3, "Sp", "Nc-s", L"زیر", "zir", false},
        {3, "@N", "Nc-s", L"کتاب", "ceta:b", false},
        {4, "Pp3-s", "Nc-s", L"او", "?u", false},
        {5, "Pi------y", "Nc-s", L"کسی", "casi", false},
        {6, "Nc-s-n", "Af", L"کتابی", "ceta:bi", false},
        {7, "Af----n", "Nc-s", L"خوبی", "xubi", false},
        {8, "Py", "Nc-s", L"همدیگر", "hamdig:ar", false},
        {9, "Px3-s", "Nc-s", L"خودش", "xodas:", false},
        {10, "R-c", "Nc-s", L"بیشتر", "bis:tar", false},
        {11, "Nc-s", "!Pp3-s---y", L"کتاب", "ceta:b", false},
        {11, "Nc-s", "Vmis3s", L"کتاب", "ceta:b", false},
        {11, "Nc-s", "Cc", L"کتاب", "ceta:b", false},
        {11, "Nc-s", "Stc", L"کتاب", "ceta:b", false},
        {12, "Nc-s", "Af", L"", "", false},
        {13, "Nc-s", "Af", L"کتابِ", "ceta:b", true},
        {14, "Nc-s", "Af", L"دانا", "da:na:", false},
        {14, "Nc-s", "Af", L"دانشجو", "da:nes:ju", false},
        {15, "Nc-s", "Af", L"خانهٔ", "xa:ne", true},
        {16, "Nc-s", "Af", L"خانه\u200cای", "xa:ne?i", false},
        {17, "Nc-p", "Af", L"کتابهای", "ceta:bha:ye", true},
        {18, "Nc-s", "Af", L"دانشجویی", "da:nes:juyi", false},
        // The written ی read as the ezafe: the word takes only the mark.
        {19, "Nc-s", "Nc-s", L"شورای", "s:ura:ye", true, L"امنیت"},
        {19, "Nc-s", "Af", L"نیروی", "niruye", true, L"انتظامی"},
        // Conjunctions and adverbs, whatever the tagger called them.
        {20, "Nc-s", "Nc-s", L"گرچه", "g:arc:e", false, L"کتاب"},
        {20, "Nc-s", "Nc-s", L"به\u200cزودی", "bezudi", false, L"کتاب"},
        {20, "R", "Nc-s", L"واقعاً", "va:qe?an", false, L"کتاب"},
        {20, "Nc-s", "Af", L"همه\u200cساله", "hamesa:le", false, L"خوب"},
        // A title before a name, not before a pronoun.
        {21, "Nc-s", "Np-s", L"دکتر", "doctor", false, L"علی"},
        {21, "Nc-s", "Nc-s", L"امام", "?ema:m", false, L"خمینی"},
        {0, "Nc-s", "Pp1-p", L"امام", "?ema:m", std::nullopt, L"ما"},
        // The noun of a light verb before it.
        {22, "Nc-s", "Nc-s", L"نظر", "nazar", false, L"گرفتن"},
        {22, "Nc-s", "Af", L"شامل", "s:a:mel", false, L"نشدن"},
        {0, "Af", "Af", L"خوب", "xub", std::nullopt, L"شده"},
        // A word before a plain preposition.
        {23, "Nc-s", "Sp", L"هند", "hend", false, L"در"},
        {23, "Nc-s", "Af", L"اهواز", "?ahva:z", false, L"مبنی"},
        // A noun before the ordinal that counts it.
        {24, "Nc-s", "Mo", L"کلاس", "kela:s", true, L"سوم"},
        // None applies: the tree decides. A participle may follow an ezafe; a
        // first-person pronoun or a bare reflexive may stand before one.
        {0, "Nc-s", "Af", L"کتاب", "ceta:b", std::nullopt},
        {0, "Nc-s", "Vmps", L"کار", "ka:r", std::nullopt},
        {0, "Pp1-s", "Nc-s", L"من", "man", std::nullopt},
        {0, "Nc-s", "St", L"کتاب", "ceta:b", std::nullopt}, // rule 11 asks for three characters
        {0, "Px", "Nc-s", L"خود", "xod", std::nullopt},
        {0, "Nc-s", "Af", L"رادیو", "ra:diyo", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("rule " + std::to_string(c.rule) + ": " + c.t + " " + c.u + " " + kel::text::WideToUtf8(c.text));
        EXPECT_EQ(CEzafePredictor::ApplyRules(c.t, c.u, c.text, c.phones, c.next), c.decision);
    }
}

TEST(EzafeMarks, TheVowelFollowsThePhonesAndGStandsAtTheCategorysPlace) {
    const std::pair<const char*, const char*> phones[] = {
        {"xa:ne", "xa:neye"}, {"ma:hi", "ma:hiye"},  {"da:na:", "da:na:?e"},
        {"jelo", "jelo?e"},   {"ceta:b", "ceta:be"}, {"", "e"},
    };
    for (const auto& [before, after] : phones) EXPECT_EQ(CGenitiveDetector::WithEzafePhones(before), after) << before;

    const std::pair<const char*, const char*> tags[] = {
        {"N", "N---g"},   {"Nc-p", "Nc-pg"}, {"R", "R------g"}, {"A", "A----g"},
        {"Af", "Af---g"}, {"Pi", "Pi---g"},  {"Mc", "Mc--g"},   {"Nc-s-n", "Nc-sgn"},
    };
    for (const auto& [before, after] : tags) EXPECT_EQ(CGenitiveDetector::WithGenitiveMark(before), after) << before;
}

TEST(EzafeFeatures, AppendixVectorsWithTheContextCutAtSentenceEnds) {
    struct Case {
        CEzafePredictor::Context tags;
        CEzafePredictor::Features features;
    } cases[] = {
        {{"X", "X", "Pd", "Nc-sg", "Nc-s", "A-p", "Vcip3s", "[S]", "X"},
         {-1, -1, 13, 10, 10, 12, 11, 22, -1, 1310, 1010, 1012, 1211, 1, 1, 1,  -1, -1, -1,
          42, 0,  0,  11, 1,  0,  11, 1,  0,  0,    3,    0,    24,   1, 0, -1, -1, -1}},
        {{"Nc-s", ".", "Pd", "Nc-sg", "Nc-p", "!Pp1s", "Vmi", "[S]", "X"},
         {-1, -1, 13, 10, 10, 24, 11, 22, -1, 1310, 1010, 1024, 2411, 1, 1, 1,  -1, -1, -1,
          42, 0,  0,  11, 1,  0,  11, 2,  0,  41,   0,    0,    21,   0, 0, -1, -1, -1}},
        // Marks of three words back, a sentence end after the next word, an
        // at sign and a "!" stripped before the attributes, "[P]" a comma.
        {{"[P]", "Af---g", "Nc-sg", "Nc-s", "Nc-s", "@Af", ".", "!Vcip3s", "Nc-s"},
         {21, 12, 10, 10, 10, 23, 22, -1, -1, 1010, 1010, 1023, 2322, 0,  10, 110, 31, 0, 0,
          11, 1,  0,  11, 1,  0,  11, 1,  0,  31,   0,    0,    -1,   -1, -1, -1,  -1, -1}},
    };
    for (Case& c : cases) {
        CEzafePredictor::NormalizeContext(c.tags);
        CEzafePredictor::MaskContext(c.tags);
        EXPECT_EQ(CEzafePredictor::ComputeFeatures(c.tags), c.features) << c.tags[4] << " " << c.tags[5];
    }
    EXPECT_EQ(Dravik::NormalizeEzafeTag("[P]"), ",");
    EXPECT_EQ(Dravik::NormalizeEzafeTag("[\xC2\xB6]"), ".");
    EXPECT_EQ(Dravik::NormalizeEzafeTag("[D]"), ".");
}

TEST_F(EzafeStage, ALeafIsTruncatedTowardZero) {
    const std::pair<const char*, bool> leaves[] = {
        {"0.7 0", false}, {"1.0 0", true}, {"-0.7 0", false}, {"1 0", true}, {"-1 0", true}};
    for (const auto& [leaf, yes] : leaves) {
        Detector(leaf);
        bool byRule = true;
        const bool ezafe = detector.Predictor().Predict(L"کتاب", "ceta:b",
                                                        {"X", "X", "X", "X", "Nc-s", "Af", ".", "X", "X"}, byRule);
        EXPECT_EQ(ezafe, yes) << leaf;
        EXPECT_FALSE(byRule);
    }
}

TEST_F(EzafeStage, OnlyATreeOfThirtySevenIntegerFeaturesLoads) {
    const std::pair<std::string, bool> files[] = {
        {TreeText("1 0"), true},
        {TreeText("1 0", 37), false},
        {TreeText("1 0", 39), false},
        {TreeText("1 0", 38, "r 5"), false}, // feature 5 real
    };
    for (const auto& [text, loads] : files) {
        CEzafePredictor predictor;
        if (loads) {
            EXPECT_NO_THROW(predictor.Load(kel::text::WideToUtf8(dir.Write("t.mdl", text))));
            EXPECT_TRUE(predictor.IsLoaded());
            continue;
        }
        try {
            predictor.Load(kel::text::WideToUtf8(dir.Write("t.mdl", text)));
            ADD_FAILURE() << text.substr(0, 12);
        } catch (const Dravik::CError& e) {
            EXPECT_STREQ(e.what(), kFormatText);
        }
        EXPECT_FALSE(predictor.IsLoaded());
    }
}

TEST_F(EzafeStage, TheWordTakesTheVowelAndTheMark) {
    Detector("1 0"); // the tree says yes wherever it is asked
    Sentence s(Single(L"کتاب", "Nc-s", L"L", "ceta:b"), Single(L"خانه", "Nc-s", L"L", "xa:ne"),
               Single(L"بزرگ", "Af", L"L", "bozorg:"), Single(L"است", "Vcip3s", L"L", "?ast"),
               segmented_test::Punctuation(L"."));
    s[4].SetMarkedTag(0, 0, "[S]");
    detector.GenitiveDetection(s.text);
    // بزرگ before a verb: rule 11; the last word never.
    EXPECT_EQ(Words(s), "کتاب|Nc-sg|ceta:be خانه|Nc-sg|xa:neye بزرگ|Af|bozorg: است|Vcip3s|?ast .|[S]|");
}

TEST_F(EzafeStage, WordsTheStageLeavesAsTheyAre) {
    Detector("1 0");
    struct Case {
        const char* name;
        Sentence sentence;
        const char* after;
    };
    auto word = [](const wchar_t* text, const char* marked, const char* phones, std::wstring tag = L"L") {
        return Single(text, marked, std::move(tag), phones);
    };
    Case cases[3];
    cases[0] = {"one word", Sentence(word(L"کتاب", "Nc-s", "ceta:b")), "کتاب|Nc-s|ceta:b"};
    cases[1] = {"before English", Sentence(word(L"کتاب", "Nc-s", "ceta:b"), word(L"book", "", "", L"@")),
                "کتاب|Nc-s|ceta:b book||"};
    cases[2] = {"final alef", Sentence(word(L"دانا", "Af", "da:na:"), word(L"مرد", "Nc-s", "mard")),
                "دانا|Af|da:na: مرد|Nc-s|mard"};
    for (Case& c : cases) {
        detector.GenitiveDetection(c.sentence.text);
        EXPECT_EQ(Words(c.sentence), c.after) << c.name;
    }
    // Rule 14 keeps the tree from a final alef; were it to say yes, the word would stay so.
    Sentence alef(word(L"دانا", "Af", "da:na:"));
    CGenitiveDetector::AddEzafe(alef[0]);
    EXPECT_EQ(Words(alef), "دانا|Af|da:na:");

    // A word of no lexicon class is skipped unless no search could analyse it;
    // so is a word that is no noun, adjective, adverb, pronoun or numeral.
    Sentence classes(segmented_test::MakeWord(L"۱۲", {{{L"۱۲", -1, "Nc-s", "", 0.0f, L"#"}}}),
                     segmented_test::MakeWord(L"کتب", {{{L"کتب", -1, "Nc-s", "cotob", 0.0f, L"!"}}}),
                     word(L"خوب", "@Af", "xub"), word(L"رفت", "Vmis3s", "raft"), word(L"مرد", "Nc-s", "mard"));
    detector.GenitiveDetection(classes.text);
    EXPECT_EQ(Words(classes), "۱۲|Nc-s| کتب|Nc-sg|cotobe خوب|@Af|xub رفت|Vmis3s|raft مرد|Nc-s|mard");
}

TEST_F(EzafeStage, AWrittenKasraGetsOnlyTheMark) {
    Detector("0 0"); // rule 13 decides, not the tree
    Sentence s(Single(L"کتابِ", "Nc-s", L"L", "ceta:b"), Single(L"من", "Pp1-s", L"L", "man"));
    detector.GenitiveDetection(s.text);
    EXPECT_EQ(Words(s), "کتابِ|Nc-sg|ceta:b من|Pp1-s|man");
}

TEST_F(EzafeStage, AWrittenEzafeIsNeverSaidTwice) {
    Detector("1 0"); // the tree would say yes too
    Sentence s(Single(L"شورای", "Nc-s", L"L", "s:ura:ye"), Single(L"امنیت", "Nc-s", L"L", "?amniyat"),
               Single(L"نیروی", "Nc-s", L"L", "niruye"), Single(L"انتظامی", "Af", L"L", "?entez:a:mi"));
    detector.GenitiveDetection(s.text);
    EXPECT_EQ(Words(s), "شورای|Nc-sg|s:ura:ye امنیت|Nc-sg|?amniyate نیروی|Nc-sg|niruye انتظامی|Af|?entez:a:mi");
    // Were a rule or tree to decide so, the stage itself still adds nothing.
    Sentence alone(Single(L"جای", "Nc-s", L"L", "ja:ye"));
    CGenitiveDetector::AddEzafe(alone[0]);
    EXPECT_EQ(Words(alone), "جای|Nc-sg|ja:ye");
}

// A written word too long to read whole comes as words that touch, letter
// against letter: no ezafe goes between them, only after the last.
TEST_F(EzafeStage, NoEzafeInsideOneWrittenWord) {
    Detector("1 0"); // the tree says yes wherever it is asked
    auto at = [](const wchar_t* text, const char* phones, int32_t offset) {
        auto word = Single(text, "Nc-s", L"L", phones);
        word->SetPosition(0, offset);
        word->SetSourceEnd(offset + static_cast<int32_t>(std::wcslen(text)));
        return word;
    };
    Sentence s(at(L"کتابکتاب", "ceta:bceta:b", 0), at(L"کتاب", "ceta:b", 8), at(L"دوست", "dust", 13),
               at(L"سیب", "sib", 18), at(L"۱۲", "dava:zdah", 21), at(L"کتاب", "ceta:b", 23));
    detector.GenitiveDetection(s.text);
    EXPECT_EQ(Words(s), "کتابکتاب|Nc-s|ceta:bceta:b کتاب|Nc-sg|ceta:be دوست|Nc-sg|duste سیب|Nc-sg|sibe "
                        "۱۲|Nc-sg|dava:zdahe کتاب|Nc-s|ceta:b");
}

TEST_F(EzafeStage, EachWordSeesTheMarksOfTheWordsBeforeIt) {
    // The ezafe when the word before took it (E13, slot 14).
    Detector("14 4 1 0\n1 0\n0 0");
    Sentence s(Single(L"کتابِ", "Nc-s", L"L", "ceta:b"), Single(L"دوست", "Nc-s", L"L", "dust"),
               Single(L"خوب", "Af", L"L", "xub"), Single(L"من", "Pp1-s", L"L", "man"));
    detector.GenitiveDetection(s.text);
    EXPECT_EQ(Words(s), "کتابِ|Nc-sg|ceta:b دوست|Nc-sg|duste خوب|Af---g|xube من|Pp1-s|man");
}

TEST_F(EzafeStage, AWordWhoseTreeFailsIsLoggedAndTheNextGoesOn) {
    // The root question has no children: every prediction that reaches it fails.
    Detector("6 4 10 0");
    CLogger logger(dir.File("log.txt"));
    logger.InitLogger();
    detector.logger = &logger;
    Sentence s(Single(L"کتاب", "Nc-s", L"L", "ceta:b"), Single(L"خانه", "Nc-s", L"L", "xa:ne"),
               Single(L"کتابِ", "Nc-s", L"L", "ceta:b"), Single(L"من", "Pp1-s", L"L", "man"));
    detector.GenitiveDetection(s.text);
    logger.Close();
    EXPECT_EQ(Words(s), "کتاب|Nc-s|ceta:b خانه|Nc-s|xa:ne کتابِ|Nc-sg|ceta:b من|Pp1-s|man");
    const std::wstring log = kel::text::Utf16LeBytesToWide(dir.Read("log.txt"));
    const std::wstring line = L"Error(CDecisionTree::Predict):The leaves of decision tree can't be empty.\r\n";
    const size_t first = log.find(line);
    ASSERT_NE(first, std::wstring::npos);
    EXPECT_NE(log.find(line, first + 1), std::wstring::npos); // once for each of the two words
}

// The handle builds the stage with the tree settings.xml names.
class EzafeHandle : public ::testing::Test {
protected:
    void TearDown() override {
        if (handle) Unload(handle);
        handle = nullptr;
    }

    dravik_test::DravikFolder folder {"ezafe-handle"};
    CTextAnalyzer* handle = nullptr;
};

TEST_F(EzafeHandle, LoadFailsWithoutASoundTree) {
    const std::pair<const char*, const wchar_t*> trees[] = {
        {nullptr, L"Error(CDecisionTree::LoadTreeFromFile): I can't open the specified file"},
        {"37\nr\ni 1\n1 0", L"Error(CDecisionTree::LoadTreeFromFile) : Incorrect file format"},
    };
    for (const auto& [text, logged] : trees) {
        if (text)
            folder.dir.Write("install/ezafe.mdl", text);
        else
            std::filesystem::remove(folder.dir.Path() / "install/ezafe.mdl");
        EXPECT_EQ(Load(folder.settingsPath.c_str(), 0, 0, DRAVIK_PIPELINE_GENITIVE, 0), nullptr);
        EXPECT_NE(kel::text::Utf16LeBytesToWide(folder.LogBytes()).find(logged), std::wstring::npos);
    }
}

class KeepPhones : public IProsodyStage {
public:
    void Process(CProcessText&, int32_t) override {}
    int32_t GetVoiceIndex() const override { return 0; }
    void Reload(int32_t, bool) override {}
};

// The phones each word node carries, with no prosody to turn them into lines.
std::string NodePhones(CTextAnalyzer* handle, const std::wstring& text) {
    handle->prosody = std::make_unique<KeepPhones>();
    FragmentState speak {DRAVIK_ACTION_SPEAK};
    TextFragment fragment {};
    fragment.text = text.c_str();
    fragment.length = static_cast<int32_t>(text.size());
    fragment.state = &speak;
    TextFragment* first = &fragment;
    VeskWords(handle, &first);
    std::string phones;
    for (WordNode* w = fragment.words; w; w = w->next) phones += std::string(w->phones ? w->phones : "") + " ";
    ClearWords(handle, &first);
    return phones;
}

TEST_F(EzafeHandle, VeskWordsAddsTheEzafeOnlyUnderPipelineBitTwo) {
    // The fixture's tree: the ezafe before a noun, an adjective or a pronoun.
    handle = Load(folder.settingsPath.c_str(), 0, 0, DRAVIK_PIPELINE_GENITIVE, 0);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(NodePhones(handle, L"کتاب خانه"), "keta:be xa:ne ");
    Unload(handle);
    handle = Load(folder.settingsPath.c_str(), 0, 0, 0, 0);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(NodePhones(handle, L"کتاب خانه"), "keta:b xa:ne ");
}

} // namespace
