// The lexicon search of a sentence: the lexicon service's look-up, the
// compound windows, the written forms, the analysis map, particles and verb
// prefixes, words written with U+200C and the repairs of a first letter, and
// one sentence through VeskWords. Test words in Latin letters stand for
// Persian ones where only the mechanics matter.
#include <gtest/gtest.h>

#include "dravik/dravik.h"
#include "dravik/handle/text_analyzer.h"
#include "dravik/shared/error/error.h"
#include "dravik/shared/logger/logger.h"
#include "dravik/shared/resources/lexicon_service_wrapper.h"
#include "dravik/shared/settings/settings.h"
#include "dravik/stages/search/lexicon_search_stage.h"
#include "dravik/tests/search_fixture.h"

namespace {

using namespace search_test;

// A lexicon of a few dozen Persian records. Only nouns, verbs and joiners
// are followed by other parts, so "به~خانه", "بیخانه" and "وخوب" are no
// words of their own.
Lexicon PersianLexicon() {
    Lexicon lex;
    lex.records = {
        {"کتاب", "keta:b", "Nc-s", 83},
        {"خانه", "xa:ne", "Nc-s", 83},
        {"ها", "ha:", "!Nc-p", 1},
        {"کتاب~خانه", "keta:bxa:ne", "Nc-s", 83},
        {"دانش~آموز", "da:nes:?a:muz", "Nc-s", 83},
        {"به", "be", "Sp", 92},
        {"رفت", "raft", "Vmis", 82},
        {"رفت", "raft", "Nc", 83},
        {"روم", "ravam", "Vmip", 82},
        {"خورد", "xord", "Vmip3s", 82},
        {"خوب", "xub", "Af", 84},
        {"آمد", "?a:mad", "Vmis", 82},
        {"خط", "xat", "Nc", 83},
        {"بی", "bi", "Af", 84},
        {"نا", "na:", "Af", 84},
        {"و", "va", "Cc", 93},
    };
    lex.codes = {{"کتاب", 0x040}, {"می", 0x200}, {"نمی", 0x200}};
    lex.replacements = {{"خونه", "خانه"}};
    lex.closedClasses = {84, 92, 93};
    return lex;
}

// Stands for a label table that does not know code 13.
class FailingLabels : public Dravik::CLexiconServiceWrapper {
public:
    using CLexiconServiceWrapper::CLexiconServiceWrapper;

protected:
    std::wstring CodeName(int32_t code) const override {
        if (code == 13) throw Dravik::CError("Error(CDynamicMatrix<Type>::Get): Out of range index.");
        return CLexiconServiceWrapper::CodeName(code);
    }
};

class LexiconSearch : public ::testing::Test {
protected:
    void Load(const Lexicon& lex, int32_t hostMode = 0, bool failingLabels = false) {
        lex.WriteTo(folder);
        settings.Load(folder.settingsPath);
        settings.hostMode = hostMode;
        if (failingLabels)
            service = std::make_unique<FailingLabels>(settings.lexiconPath, settings.userLexiconPath,
                                                      settings.matrixPath2, settings.matrixPath1);
        else
            service = std::make_unique<Dravik::CLexiconServiceWrapper>(settings.lexiconPath, settings.userLexiconPath,
                                                                       settings.matrixPath2, settings.matrixPath1);
        service->Load(settings);
        logger = std::make_unique<CLogger>(settings.logPath);
        logger->InitLogger();
        stage = std::make_unique<Dravik::CLexiconSearchStage>(service.get());
        stage->logger = logger.get();
        stage->settings = &settings;
    }
    CProcessText::WordList Run(const std::string& text) {
        CProcessText::WordList words = Sentence(text);
        stage->CompoundWordsSearcher(words);
        return words;
    }
    std::string Search(const std::string& text) { return Brief(Run(text)); }
    std::wstring Log() const {
        if (logger) logger->Close();
        return kel::text::Utf16LeBytesToWide(folder.LogBytes());
    }

    dravik_test::DravikFolder folder {"search"};
    Dravik::CSettings settings;
    std::unique_ptr<Dravik::CLexiconServiceWrapper> service;
    std::unique_ptr<CLogger> logger;
    std::unique_ptr<Dravik::CLexiconSearchStage> stage;
};

// The service: the user's dictionaries first, every cut of a text a group,
// joiners between parts dropped.
TEST_F(LexiconSearch, ServiceTurnsEveryCutIntoAGroup) {
    Lexicon lex = PersianLexicon();
    lex.records.push_back({"a", "A", "Nc", 83});
    lex.records.push_back({"ab", "AB", "Nc", 83});
    lex.records.push_back({"bc", "BC", "Nc", 83});
    lex.records.push_back({"c", "C", "Nc", 83});
    lex.records.push_back({"odd", "od", "Xx", 50}); // a class without a label
    WriteUserDictionary(folder, {"; the user's own", "کتاب#cetA:b#N", "سلام#sala:m#N"});
    Load(lex);

    struct Case {
        const char* text;
        bool found;
        const char* readings;
    } cases[] = {
        // The user's entry wins over the lexicon's.
        {"کتاب", true, "کتاب/N/83/cetA:b/N"},
        // A user word takes the lexicon's suffixes; the joiner is no reading.
        {"سلام~ها", true, "سلام/N/83/sala:m/N + ها/PL/1/ha:/!Nc-p"},
        {"کتاب~ها", true, "کتاب/N/83/cetA:b/N + ها/PL/1/ha:/!Nc-p"},
        {"abc", true, "a/N/83/A/Nc + bc/N/83/BC/Nc | ab/N/83/AB/Nc + c/N/83/C/Nc"},
        {"~", true, "~/ZWNJ/96//ZWNJ"},
        {"odd", true, "odd//50/od/Xx"},
        {"زززز", false, "زززز/!/-1//"},
    };
    for (const Case& c : cases) {
        auto word = Word(c.text, 0);
        EXPECT_EQ(service->Search(W(c.text), *word), c.found) << c.text;
        EXPECT_EQ(Readings(*word), c.readings) << c.text;
    }
}

TEST_F(LexiconSearch, WordsWithoutTheirJoinerAreFoundUnderHostModeOne) {
    Lexicon lex = PersianLexicon();
    lex.refused.push_back({83, 83});
    Load(lex, 1);
    auto word = Word("کتابخانه", 0);
    EXPECT_TRUE(service->Search(W("کتابخانه"), *word));
    EXPECT_EQ(Readings(*word), "کتابخانه/N/83/keta:bxa:ne/^Nc-s");

    Load(lex, 0);
    word = Word("کتابخانه", 0);
    EXPECT_FALSE(service->Search(W("کتابخانه"), *word));
}

// The search relies on the table's places: fourteen particles, the verb
// prefixes last. A table it cannot use stops the load with a clear text.
TEST_F(LexiconSearch, ConversionTableTheSearchCannotUseIsRefused) {
    Lexicon shortTable = PersianLexicon();
    shortTable.conversions = 16;
    Lexicon emptyText = PersianLexicon();
    emptyText.emptyConversion = true;
    const std::pair<Lexicon, std::string> cases[] = {
        {shortTable, "Error(CLexiconServiceWrapper::Load):the lexicon's conversion table has 16 records; the search "
                     "needs at least 17."},
        {emptyText, "Error(CLexiconServiceWrapper::Load):conversion record 3 of the lexicon has no text."},
    };
    for (const auto& [lex, text] : cases) {
        try {
            Load(lex);
            ADD_FAILURE() << text;
        } catch (const Dravik::CError& error) {
            const std::string thrown = error.what();
            EXPECT_EQ(thrown, text);
        }
        EXPECT_EQ(service->engine, nullptr);
        // The handle does not start, and the log says why.
        EXPECT_EQ(::Load(folder.settingsPath.c_str(), 0, 0, 1, 0), nullptr);
        EXPECT_NE(Log().find(kel::text::Utf8ToWide(text)), std::wstring::npos) << text;
    }
}

// First pass: a code-map word joins the window its bits name when the
// joined text is in the lexicon (or, for 0x200 and 0x100, at once).
TEST_F(LexiconSearch, CompoundWindows) {
    const std::vector<std::pair<std::string, std::string>> compounds = {
        {"p2~p1~w~n1~n2", "A"}, {"p1~w~n1~n2", "B"}, {"p2~p1~w~n1", "C"}, {"w~n1~n2", "D"},
        {"p2~p1~w", "E"},       {"p1~w~n1", "F"},    {"w~n1", "G"},       {"p1~w", "H"},
    };
    const std::string five = "p2 p1 w n1 n2";
    struct Case {
        uint32_t bits;
        std::string sentence;
        std::string missing; // a compound left out of the lexicon
        std::string expected;
    } cases[] = {
        {0x001, five, "", "p2~p1~w~n1~n2@0=A"},
        {0x001, "p1 w n1 n2", "", "p1@0! w@3! n1@5! n2@8!"}, // too near the start
        {0x001, five, "p2~p1~w~n1~n2", "p2@0! p1@3! w@6! n1@8! n2@11!"},
        {0x002, five, "", "p2@0! p1~w~n1~n2@3=B"},
        {0x004, five, "", "p2~p1~w~n1@0=C n2@11!"},
        {0x008, five, "", "p2@0! p1@3! w~n1~n2@6=D"},
        {0x008, "p2 p1 w n1", "", "p2@0! p1@3! w@6! n1@8!"}, // too near the end
        {0x010, five, "", "p2~p1~w@0=E n1@8! n2@11!"},
        {0x020, five, "", "p2@0! p1~w~n1@3=F n2@11!"},
        {0x021, five, "p2~p1~w~n1~n2", "p2@0! p1~w~n1@3=F n2@11!"}, // the next bit after a failed look-up
        {0x040, five, "", "p2@0! p1@3! w~n1@6=G n2@11!"},
        {0x040, "p2 p1 w #1 n2", "", "p2@0! p1@3! w@6! #1@8 n2@11!"}, // the next word is no Persian word
        {0x200, five, "w~n1", "p2@0! p1@3! w~n1@6! n2@11!"},          // joined without a look-up
        {0x200, five, "", "p2@0! p1@3! w~n1@6=G n2@11!"},             // and looked up in the second pass
        {0x080, five, "", "p2@0! p1~w@3=H n1@8! n2@11!"},
        {0x080, "p2 $ w n1 n2", "", "p2@0! $@3 w@5! n1@7! n2@10!"},
        {0x100, five, "p1~w", "p2@0! p1~w@3! n1@8! n2@11!"},
    };
    for (const Case& c : cases) {
        Lexicon lex = PersianLexicon();
        for (const auto& [word, phones] : compounds)
            if (word != c.missing) lex.records.push_back({word, phones, "Nc", 83});
        lex.codes.push_back({"w", c.bits});
        Load(lex);
        EXPECT_EQ(Search(c.sentence), c.expected) << std::hex << c.bits << " " << c.sentence;
    }

    // Joined at once, the word keeps its own reading under the joined text.
    Lexicon lex = PersianLexicon();
    lex.codes.push_back({"w", 0x200});
    Load(lex);
    EXPECT_EQ(Readings(*Run("w n1")[0]), "w~n1/!/-1//");
}

// Second pass: a final teh marbuta (flag 1) is first looked up exactly as
// written, then in its heh form with segmentation; an initial alef with
// hamza (flag 2) is looked up exactly in its hamza form first.
TEST_F(LexiconSearch, WrittenFormsOfTheTokeniser) {
    Lexicon lex = PersianLexicon();
    for (const char* w : {"kt", "q", "t", "h", "Bt", "B", "a"})
        lex.records.push_back({w, std::string(w) + "_", "Nc", 83});
    Load(lex);
    struct Case {
        const char* text;
        const char* other;
        int16_t flag;
        const char* expected;
    } cases[] = {
        {"kt", "kh", 1, "kt@0=kt_"},   {"qt", "qh", 1, "qh@0=q_+h_"}, // "q+t" is a cut, not the word as written
        {"qt", "", 0, "qt@0=q_+t_"},   {"at", "Bt", 2, "at@0=Bt_"},
        {"aq", "Bq", 2, "aq@0=a_+q_"}, // "B+q" is a cut: the word itself is looked up next
    };
    for (const Case& c : cases) {
        CProcessText::WordList words;
        words.push_back(Word(c.text, 0));
        words[0]->SetEnglishText(W(c.other));
        words[0]->SetFlag(c.flag);
        stage->CompoundWordsSearcher(words);
        EXPECT_EQ(Brief(words), c.expected) << c.text;
        EXPECT_EQ(service->engine->GetSearchFlag(), 0);
    }
}

// A found word fuses with the found word before it when the analysis map
// says so; both keep one reading either way.
TEST_F(LexiconSearch, AnalysisMapFusesWithThePreviousWord) {
    Lexicon lex = PersianLexicon();
    lex.records.push_back({"kk", "kkp", "Nc", 83});
    lex.records.push_back({"jj", "jjp", "Af", 84});
    lex.records.push_back({"ast", "ast", "Vc", 82});
    lex.records.push_back({"om", "om", "Ps", 91});
    lex.records.push_back({"ez", "EZ", "Vx", 82});
    lex.records.push_back({"ez", "EZ2", "Nx", 83});
    lex.analyses = {{"ast", "N", "Vc3"}, {"om", "*", "Pfused"}, {"ez", "A", "Q"}};
    Load(lex);
    struct Case {
        const char* sentence;
        const char* expected;
    } cases[] = {
        {"kk ast", "kk~ast@0=kkpast"},
        {"jj ast", "jj@0=jjp ast@3=ast"}, // the previous tag does not begin with N
        {"jj om", "jj~om@0=jjpom"},       // "*" takes any found word
        {"zz om", "zz@0! om@3=om"},       // the previous word was not found
        {"om", "om@0=om"},
        {"jj ez", "jj~ez@0=jjpEZ"},    // the word keeps its last group
        {"kk ez", "kk@0=kkp ez@3=EZ"}, // pruned even when it does not fuse
    };
    for (const Case& c : cases) EXPECT_EQ(Search(c.sentence), c.expected) << c.sentence;
    EXPECT_EQ(Readings(*Run("kk ast")[0]), "kk~ast/V/82/kkpast/Vc3");
    EXPECT_EQ(Run("kk ast")[0]->GetSecondText(0, 0), W("kk~ast"));
}

// A final vowel mark adds its vowel unless the option ignores marks; a final
// kasra marks the ezafe in the tag.
TEST_F(LexiconSearch, FinalVowelMarks) {
    Lexicon lex = PersianLexicon();
    lex.records.push_back({"ab", "ab", "Nc", 83});
    lex.records.push_back({"ba", "ba", "Af", 84});
    lex.records.push_back({"af", "af", "Af", 84});
    lex.records.push_back({"rr", "rr", "R", 85});
    lex.records.push_back({"vv", "vv", "Vx", 82});
    lex.records.push_back({"ne", "ne", "Nc", 83});
    Load(lex);
    struct Case {
        const char* text;
        int32_t diacritics;
        const char* phones;
        const char* tag;
    } cases[] = {
        {"ab\u064E", 0, "aba", "Nc"},     {"ab\u064E", 1, "ab", "Nc"},        {"ab\u064E", 2, "aba", "Nc"},
        {"ba\u064E", 0, "ba", "Af"},      {"ab\u064B", 0, "aban", "Nc"},      {"ab\u064C", 2, "abon", "Nc"},
        {"ab\u064F", 0, "abo", "Nc"},     {"a\u064Eb", 0, "ab", "Nc"},        {"ab\u0650", 0, "abe", "Nc--g"},
        {"af\u0650", 0, "afe", "Af---g"}, {"rr\u0650", 0, "rre", "R------g"}, {"vv\u0650", 0, "vve", "Vx"},
        {"ne\u0650", 0, "ne", "Nc"},      {"ab\u0650", 1, "ab", "Nc"},
    };
    for (const Case& c : cases) {
        settings.diacritics = c.diacritics;
        auto words = Run(c.text);
        ASSERT_EQ(words.size(), 1u);
        EXPECT_EQ(words[0]->GetPhones(0, 0), c.phones) << c.text << " " << c.diacritics;
        EXPECT_EQ(words[0]->GetMarkedTag(0, 0), c.tag) << c.text << " " << c.diacritics;
    }
}

// Particles, verb prefixes, words with joiners and the first-letter repairs.
TEST_F(LexiconSearch, ConversionAndGeneralSteps) {
    Load(PersianLexicon());
    struct Case {
        const char* sentence;
        const char* expected;
    } cases[] = {
        {"بخانه", "به@0=be به~خانه@1=xa:ne"},
        {"بکتابی", "بکتابی@0!"}, // the rest is unknown: never read as the particle alone
        {"می رفت", "می~رفت@0=miraft"},
        {"نمی رفت", "نمی~رفت@0=nemiraft"},
        {"میروم", "می~روم@0=miravam"},
        {"نمیخورد", "نمی~خورد@0=nemixord"},
        {"میخانه", "میخانه@0!"}, // no verb reading after the prefix
        {"بیخانه", "بیخانه@0!"}, // "ب" is tried first, and "یخانه" is unknown
        {"ناخانه", "نا@0=na: خانه@3=xa:ne"},
        {"نا~خانه", "نا@0=na: خانه@3=xa:ne"},
        {"خوب~خط", "خوب@0=xub خط@4=xat"},
        {"خوب~زز", "خوب~زز@0!"}, // all pieces or none
        {"امد", "آمد@0=?a:mad"},
        {"اَمد", "اَمد@0!"}, // an alef with fatha is no alef with madda
        {"وخوب", "و@0=va خوب@1=xub"},
        {"وخط", "وخط@0!"},        // too short to split off the waw
        {"خونه", "خانه@0=xa:ne"}, // a replacement is looked up
        {"کتاب خانه", "کتاب~خانه@0=keta:bxa:ne"},
    };
    for (const Case& c : cases) EXPECT_EQ(Search(c.sentence), c.expected) << c.sentence;

    const std::pair<const char*, const char*> verbs[] = {
        {"می رفت", "می~رفت/V/82/miraft/Vmis----------p"},
        {"نمی رفت", "نمی~رفت/V/82/nemiraft/Vmis----y-----p"},
        {"میروم", "می~روم/V/82/miravam/Vmip----------p"},
        {"نمیخورد", "نمی~خورد/V/82/nemixord/Vmip3s--y"},
    };
    for (const auto& [sentence, readings] : verbs) EXPECT_EQ(Readings(*Run(sentence)[0]), readings) << sentence;
}

// A word's text can be longer than the characters it came from (a ligature
// the tokeniser expanded): the pieces cut at its joiner still point inside it.
TEST_F(LexiconSearch, PiecesOfAnExpandedWordPointInsideItsSource) {
    Load(PersianLexicon());
    CProcessText::WordList words = Sentence("خوب~خط");
    words[0]->SetSourceEnd(3);
    stage->CompoundWordsSearcher(words);
    EXPECT_EQ(Brief(words), "خوب@0=xub خط@2=xat");
}

// A failure ends the search: the words before keep their readings, the
// failing word and the words after keep the tokeniser's, the exact-only flag
// is clear again, and the next sentence is searched as usual.
TEST_F(LexiconSearch, FailureEndsTheSentenceAndLeavesEveryWordAReading) {
    Lexicon lex = PersianLexicon();
    lex.records.push_back({"kk", "kkp", "Nc", 83});
    lex.records.push_back({"bad", "bad", "Nc", 13});
    lex.records.push_back({"q", "q", "Nc", 83});
    lex.records.push_back({"t", "t", "Nc", 83});
    Load(lex, 0, true);
    CProcessText::WordList words = Sentence("kk bad kk");
    words[1]->SetEnglishText(L"bad");
    words[1]->SetFlag(2);
    stage->CompoundWordsSearcher(words);
    EXPECT_EQ(Brief(words), "kk@0=kkp bad@3! kk@7!");
    EXPECT_EQ(Readings(*words[1]), "bad/!/-1//");
    EXPECT_NE(Log().find(L"] Error(CDynamicMatrix<Type>::Get): Out of range index.\r\n"), std::wstring::npos);
    EXPECT_EQ(service->engine->GetSearchFlag(), 0);
    EXPECT_EQ(Search("qt"), "qt@0=q+t");
}

// One sentence through the whole handle: the word results as the lexicon
// search leaves them for morphology.
TEST(LexiconSearchSentence, WordsAfterTheSearch) {
    dravik_test::DravikFolder folder("search-sentence");
    PersianLexicon().WriteTo(folder);
    WriteUserDictionary(folder, {"سلام#sala:m#Nc"});
    CTextAnalyzer* handle = Load(folder.settingsPath.c_str(), 0, 0, 1, 0);
    ASSERT_NE(handle, nullptr);

    std::vector<std::string> seen;
    class Seen : public IWordStage {
    public:
        explicit Seen(std::vector<std::string>& out) : out_(out) {}
        void Run(CProcessText& s) override {
            for (const auto& w : s.words) out_.push_back(Brief(*w) + "  " + Readings(*w));
        }

    private:
        std::vector<std::string>& out_;
    };
    handle->morphology = std::make_unique<Seen>(seen);

    const std::wstring text = W("کتاب خانه دانش~آموز می رفت کتاب~ها بخانه سلام وخوب");
    TextFragment fragment {};
    fragment.text = text.c_str();
    fragment.length = static_cast<int32_t>(text.size());
    fragment.sourceOffset = 10;
    TextFragment* first = &fragment;
    VeskWords(handle, &first);
    ClearWords(handle, &first);

    // A word the user adds is found once the dictionary is reloaded.
    WriteUserDictionary(folder, {"سلام#sala:m#Nc", "دنیا#donya:#Nc"});
    ReloadUserDictionary(handle);
    const std::wstring added = W("دنیا");
    TextFragment again {};
    again.text = added.c_str();
    again.length = static_cast<int32_t>(added.size());
    first = &again;
    VeskWords(handle, &first);
    ClearWords(handle, &first);
    Unload(handle);

    EXPECT_EQ(seen, (std::vector<std::string> {
                        "کتاب~خانه@10=keta:bxa:ne  کتاب~خانه/N/83/keta:bxa:ne/Nc-s",
                        "دانش~آموز@20=da:nes:?a:muz  دانش~آموز/N/83/da:nes:?a:muz/Nc-s",
                        "می~رفت@30=miraft  می~رفت/V/82/miraft/Vmis----------p",
                        "کتاب~ها@37=keta:b+ha:  کتاب/N/83/keta:b/Nc-s + ها/PL/1/ha:/!Nc-p",
                        "به@45=be  به/PREP/92/be/Sp",
                        "به~خانه@46=xa:ne  خانه/N/83/xa:ne/Nc-s",
                        "سلام@51=sala:m  سلام/N/83/sala:m/Nc",
                        "و@56=va  و/CONJ/93/va/Cc",
                        "خوب@57=xub  خوب/ADJ/84/xub/Af",
                        "دنیا@0=donya:  دنیا/N/83/donya:/Nc",
                    }));
}

} // namespace
