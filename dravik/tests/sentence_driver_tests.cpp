#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "dravik/dravik.h"
#include "dravik/handle/text_analyzer.h"
#include "dravik/shared/charmap/char_map_table.h"
#include "dravik/shared/pipeline/process_text.h"
#include "dravik/shared/resources/letters_wrapper.h"
#include "dravik/tests/dravik_fixture.h"
#include "platform/text/utf.h"

namespace {

// A request as the engine hands it over: fragments with their actions and
// offsets in the caller's whole text.
struct Request {
    explicit Request(std::vector<std::pair<std::wstring, int32_t>> parts) : texts(parts.size()), states(parts.size()) {
        list.resize(parts.size());
        int32_t offset = 0;
        for (size_t i = 0; i < parts.size(); ++i) {
            texts[i] = parts[i].first;
            states[i].eAction = parts[i].second;
            list[i].text = texts[i].c_str();
            list[i].length = static_cast<int32_t>(texts[i].size());
            list[i].sourceOffset = offset;
            list[i].state = &states[i];
            list[i].next = i + 1 < parts.size() ? &list[i + 1] : nullptr;
            offset += list[i].length;
        }
    }
    TextFragment* First() { return list.empty() ? nullptr : &list[0]; }
    int Index(const TextFragment* f) const { return f ? static_cast<int>(f - list.data()) : -1; }

    std::vector<std::wstring> texts;
    std::vector<FragmentState> states;
    std::vector<TextFragment> list;
};

// Each sentence as the callback sees it: "text@offset:language" per node, with
// the index of the fragment the node hangs on, and the last fragment's index.
struct Sentence {
    std::vector<std::string> words;
    int last;
    bool operator==(const Sentence&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Sentence& s) {
    os << "{";
    for (const auto& w : s.words) os << w << " ";
    return os << "| last " << s.last << "}";
}

struct Recorder {
    Request* request = nullptr;
    std::vector<Sentence> sentences;
    size_t stopAt = 0;
};

int32_t Record(CTextAnalyzer* handle, TextFragment* first, TextFragment* last, void* context) {
    auto* r = static_cast<Recorder*>(context);
    Sentence s {{}, r->request->Index(last)};
    for (TextFragment* f = first; f; f = f->next) {
        for (WordNode* w = f->words; w; w = w->next) {
            EXPECT_EQ(w->length, static_cast<int32_t>(std::wcslen(w->text)));
            s.words.push_back(std::to_string(r->request->Index(f)) + ":" + kel::text::WideToUtf8(w->text) + "@" +
                              std::to_string(w->sourceOffset) + ":" + std::to_string(w->languageId));
        }
        if (f == last) break;
    }
    r->sentences.push_back(s);
    TextFragment* head = r->request->First();
    ClearWords(handle, &head);
    return r->sentences.size() == r->stopAt ? 1 : 0;
}

// The stages after the tokeniser leave the words as they are, so these tests
// see what the tokeniser and the driver make of a request.
class KeepTemplates : public ITemplateStage {
public:
    void Run(CProcessText&, bool) override {}
    void SwitchPunctuation(const Dravik::CSettings&) override {}
};

class KeepWords : public IWordStage {
public:
    void Run(CProcessText&) override {}
};

class SentenceDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        handle = Load(folder.settingsPath.c_str(), 0, 0, 1, 0);
        ASSERT_NE(handle, nullptr);
        handle->templates = std::make_unique<KeepTemplates>();
        handle->lexiconSearch = std::make_unique<KeepWords>();
        handle->morphology = std::make_unique<KeepWords>();
        handle->correction = std::make_unique<KeepWords>();
        handle->genitive = std::make_unique<KeepWords>();
    }
    void TearDown() override {
        if (handle) Unload(handle);
    }
    std::vector<Sentence> Speak(Request& request, size_t stopAt = 0) {
        Recorder recorder;
        recorder.request = &request;
        recorder.stopAt = stopAt;
        RegisterCallback(handle, &Record, &recorder);
        TextFragment* first = request.First();
        VeskWords(handle, &first);
        RegisterCallback(handle, nullptr, nullptr);
        for (const auto& f : request.list) EXPECT_EQ(f.words, nullptr);
        return recorder.sentences;
    }

    dravik_test::DravikFolder folder {"driver"};
    CTextAnalyzer* handle = nullptr;
};

// A sentence end followed by one more character keeps that character: it
// starts the next sentence, in the same fragment or the next one.
TEST_F(SentenceDriverTest, SentenceEndsAcrossFragmentsLoseNothing) {
    struct Case {
        std::vector<std::pair<std::wstring, int32_t>> fragments;
        std::vector<Sentence> expect;
    } cases[] = {
        {{{L"چرا؟»", 0}, {L" بله", 0}}, {{{"0:چرا@0:1065", "0:؟@3:1065"}, 0}, {{"0:»@4:1065", "1:بله@6:1065"}, -1}}},
        {{{L"abc?x", 0}}, {{{"0:abc@0:1033", "0:?@3:1033"}, 0}, {{"0:x@4:1033"}, -1}}},
        {{{L"abc?", 0}, {L"def", 0}}, {{{"0:abc@0:1033", "0:?@3:1033"}, 0}, {{"1:def@4:1033"}, -1}}},
        {{{L"الف؟", 0}}, {{{"0:الف@0:1065", "0:؟@3:1065"}, 0}}},
        {{{L"x.", 0}, {L"y", 0}}, {{{"0:x@0:1033", "0:.@1:1033"}, 0}, {{"1:y@2:1033"}, -1}}},
        // The three sentences the sentence rules give, with each word's own place and language.
        {{{L"سلام دنیا. چرا؟» Hello 123", 0}},
         {{{"0:سلام@0:1065", "0:دنیا@5:1065", "0:.@9:1065"}, 0},
          {{"0:چرا@11:1065", "0:؟@14:1065"}, 0},
          {{"0:»@15:1033", "0:Hello@17:1033", "0:123@23:1033"}, -1}}},
        // A sentence over three spoken fragments and one that is not spoken:
        // each word hangs on the fragment where it starts.
        {{{L"یک", 0}, {L"<b/>", 3}, {L" دو", 0}, {L" سه. چهار", 0}},
         {{{"0:یک@0:1065", "2:دو@7:1065", "3:سه@10:1065", "3:.@12:1065"}, 3}, {{"3:چهار@14:1065"}, -1}}},
        // Nothing to speak: one call, no words, no last fragment.
        {{{L"x", 1}, {L"y", 2}}, {{{}, -1}}},
    };
    for (auto& c : cases) {
        Request request(c.fragments);
        EXPECT_EQ(Speak(request), c.expect) << kel::text::WideToUtf8(c.fragments[0].first);
    }
}

TEST_F(SentenceDriverTest, StopAnswerEndsTheRequest) {
    Request request({{L"یک. دو. سه.", 0}, {L"چهار", 0}});
    std::vector<Sentence> spoken = Speak(request, 2);
    ASSERT_EQ(spoken.size(), 2u);
    EXPECT_EQ(spoken[1].words, (std::vector<std::string> {"0:دو@4:1065", "0:.@6:1065"}));
}

TEST_F(SentenceDriverTest, CheckPathCutsLinesIntoSentencesToo) {
    std::vector<std::vector<std::wstring>> seen;
    class Seen : public IWordStage {
    public:
        explicit Seen(std::vector<std::vector<std::wstring>>& out) : out_(out) {}
        void Run(CProcessText& s) override {
            std::vector<std::wstring> words;
            for (const auto& w : s.words) words.push_back(w->GetText());
            out_.push_back(words);
        }

    private:
        std::vector<std::vector<std::wstring>>& out_;
    };
    handle->lexiconSearch = std::make_unique<Seen>(seen);
    VeskWordsDebug(handle, L"الف؟»\nب. ج");
    EXPECT_EQ(seen, (std::vector<std::vector<std::wstring>> {{L"الف", L"؟"}, {L"»"}, {L"ب", L"."}, {L"ج"}}));
}

TEST_F(SentenceDriverTest, VeskLetterReadsTheLettersDocument) {
    struct Case {
        uint32_t letter;
        int32_t size;
        std::string expect;
    } cases[] = {
        {0x0634, 24, std::string("s: 90\ni 120\nn 80\n\0\0\0\0\0\0\0", 24)}, // padded with zeros
        {0x0628, 12, std::string("b 60\ne 110\n\0", 12)},                    // exactly fits with its terminator
        {0x0628, 11, std::string("b 60\ne 110\0", 11)},                      // cut, still terminated
        {0x0628, 2, std::string("b\0", 2)},
        {0x0635, 16, std::string("_ 100 \r\n\0\0\0\0\0\0\0\0", 16)}, // not in the document: a pause
        {0x1F600, 9, std::string("_ 100 \r\n\0", 9)},
        {0x0635, 3, std::string("_ \0", 3)},
    };
    for (const auto& c : cases) {
        char buffer[40];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(VeskLetter(handle, c.letter, buffer, c.size), 0);
        EXPECT_EQ(std::string(buffer, c.expect.size()), c.expect) << std::hex << c.letter << " in " << c.size;
        EXPECT_EQ(buffer[c.size], '#') << "wrote past " << c.size;
    }
}

// The files built into the run-time folder beside the library.
class ShippedData : public ::testing::Test {
protected:
    static std::filesystem::path RuntimeFolder() {
        char exe[4096];
        ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        if (n <= 0) return {};
        return std::filesystem::path(std::string(exe, static_cast<size_t>(n))).parent_path().parent_path() / "lib";
    }
    dravik_test::DravikFolder folder {"shipped"}; // for its temporary and user folders
    std::filesystem::path lib = RuntimeFolder();
};

TEST_F(ShippedData, SettingsNameEveryResource) {
    Dravik::CSettings s;
    s.Load(kel::text::Utf8ToWide((lib / "settings.xml").string()));
    const std::wstring folder = kel::text::Utf8ToWide(lib.string()) + L"/";
    EXPECT_EQ(s.charMapPath, folder + L"charmap.bin");
    EXPECT_EQ(s.lettersPath, folder + L"letters.xml");
    EXPECT_EQ(s.lexiconPath, folder + L"lexicon.dat");
    EXPECT_EQ(s.userLexiconPath.substr(s.userLexiconPath.size() - 19), L"UserDictionary.dict");
    EXPECT_EQ(s.matrixPath1, folder + L"precedence.mat");
    EXPECT_EQ(s.matrixPath2, folder + L"adjacency.mat");
    EXPECT_EQ(s.delimiterTokensPath, folder + L"tokens.xml");
    EXPECT_EQ(s.ezafeTreePath, folder + L"ezafe.mdl");
    EXPECT_EQ(s.posModelPath, folder + L"pos.model");
    EXPECT_EQ(s.ltsModelPath, folder + L"lts.model");
    EXPECT_EQ(s.prosodyFolders, (std::vector<std::wstring> {folder, folder + L"voices/dalo", folder + L"voices/feru"}));
}

TEST_F(ShippedData, EveryLetterIsReadAndEveryMarkHasItsReadings) {
    const std::wstring settings = kel::text::Utf8ToWide((lib / "settings.xml").string());
    CTextAnalyzer* handle = Load(settings.c_str(), 0, 0, 1, 0);
    ASSERT_NE(handle, nullptr);
    // The letters' names go to the synthesizer as they stand: MBROLA symbols
    // of the lexicon notation, each with a whole duration.
    const std::set<std::string> symbols = {"_", "?",  "a",  "a:", "e",  "i", "o", "u", "b", "p", "t",
                                           "d", "k",  "c",  "g",  "g:", "q", "x", "h", "f", "v", "s",
                                           "z", "s:", "z:", "c:", "j:", "m", "n", "l", "r", "y"};
    const std::wstring letters = L"ابپتثجچحخدذرزژسشصضطظعغفقکگلمنوهیآءأإؤئةۀكيى";
    for (wchar_t letter : letters) {
        char buffer[1024];
        VeskLetter(handle, static_cast<uint32_t>(letter), buffer, sizeof buffer);
        const std::string lines = buffer;
        EXPECT_NE(lines, "_ 100 \r\n") << kel::text::WideToUtf8(std::wstring(1, letter));
        size_t at = 0;
        while (at < lines.size()) {
            size_t end = lines.find('\n', at);
            ASSERT_NE(end, std::string::npos);
            const std::string line = lines.substr(at, end - at);
            const size_t blank = line.find(' ');
            ASSERT_NE(blank, std::string::npos) << line;
            EXPECT_TRUE(symbols.count(line.substr(0, blank))) << line;
            const int ms = std::atoi(line.c_str() + blank + 1);
            EXPECT_TRUE(ms >= 30 && ms <= 300) << line;
            at = end + 1;
        }
    }
    // Letters told apart when spelled: ح and ه, and the letters of one sound.
    char h1[64], h2[64];
    VeskLetter(handle, 0x062D, h1, sizeof h1);
    VeskLetter(handle, 0x0647, h2, sizeof h2);
    EXPECT_STRNE(h1, h2);
    Unload(handle);

    // Every character the map makes punctuation has its readings, and the
    // settings program can tell every mark apart by its id and its bit.
    Dravik::CCharMapTable map;
    std::string why;
    ASSERT_TRUE(map.Load(kel::text::Utf8ToWide((lib / "charmap.bin").string()), why)) << why;
    Dravik::CLettersWrapper document(kel::text::Utf8ToWide((lib / "letters.xml").string()));
    document.InitializeDocument();
    Dravik::PunctuationTable table = Dravik::BuildPunctuationTable(document);
    for (uint32_t code = 1; code <= 0xFFFF; ++code) {
        uint32_t mapped = 0;
        if (map.Lookup(code, mapped) != '$') continue;
        const Dravik::PunctuationMark* mark = table.Find(static_cast<wchar_t>(mapped));
        ASSERT_NE(mark, nullptr) << std::hex << "U+" << code;
        EXPECT_FALSE(mark->persianReading.empty()) << std::hex << "U+" << code;
        EXPECT_FALSE(mark->englishReading.empty()) << std::hex << "U+" << code;
    }
    std::set<std::string> ids;
    std::set<std::pair<int32_t, uint32_t>> bits;
    for (size_t i = 0; i < document.GetPunctuationCount(); ++i) {
        const Dravik::PunctuationMark mark = document.GetPunctuation(i);
        EXPECT_TRUE(ids.insert(document.GetPunctuationId(i)).second) << document.GetPunctuationId(i);
        EXPECT_TRUE(mark.group >= 0 && mark.group <= 2);
        EXPECT_EQ(mark.bit & (mark.bit - 1), 0u) << "one bit per mark";
        EXPECT_TRUE(bits.insert({mark.group, mark.bit}).second) << document.GetPunctuationId(i);
        EXPECT_FALSE(document.GetPunctuationName(i).empty());
    }
}

} // namespace
