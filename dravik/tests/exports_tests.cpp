#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "dravik/dravik.h"
#include "dravik/handle/text_analyzer.h"
#include "dravik/shared/error/error.h"
#include "dravik/shared/pipeline/process_text.h"
#include "dravik/tests/dravik_fixture.h"
#include "dravik/tests/prosody_test_voice.h"
#include "platform/text/utf.h"

namespace {

// Splits at blanks and ends a sentence after a '.'.
class SentenceTokens : public ITokenStage {
public:
    void Begin(bool) override {}
    void Finish(CProcessText&) override {}
    TokenDetectionResult Detect(CProcessText& s, const wchar_t* text, int32_t length, int32_t fragment,
                                int32_t offset) override {
        int32_t i = 0;
        while (i < length) {
            while (i < length && text[i] == L' ') ++i;
            int32_t start = i;
            while (i < length && text[i] != L' ' && text[i] != L'.') ++i;
            if (i > start) {
                std::wstring word(text + start, text + i);
                auto w = std::make_unique<Dravik::CWordResult>(word, fragment, offset + start, 1065);
                Dravik::CAnalysisValue v;
                v.text = word;
                v.tag = L"!";
                w->AddGroup(v);
                s.words.push_back(std::move(w));
            }
            if (i < length && text[i] == L'.') return {i + 1, true};
        }
        return {length, false};
    }
};

// Runs a function as a word stage and counts its runs.
class FunctionStage : public IWordStage {
public:
    explicit FunctionStage(std::function<void(CProcessText&)> f) : f_(std::move(f)) {}
    void Run(CProcessText& s) override {
        ++runs;
        f_(s);
    }
    int runs = 0;

private:
    std::function<void(CProcessText&)> f_;
};

class RecordingProsody : public IProsodyStage {
public:
    explicit RecordingProsody(int32_t voice) : voice_(voice) {}
    void Process(CProcessText&, int32_t mode) override { modes.push_back(mode); }
    int32_t GetVoiceIndex() const override { return voice_; }
    void Reload(int32_t voice, bool predicted) override {
        voice_ = voice;
        reloads.push_back(predicted);
    }
    std::vector<int32_t> modes;
    std::vector<bool> reloads;

private:
    int32_t voice_;
};

class RecordingTemplates : public ITemplateStage {
public:
    void Run(CProcessText&, bool) override {}
    void SwitchPunctuation(const Dravik::CSettings& s) override {
        switches.push_back(
            {static_cast<uint32_t>(s.punctuationMode), s.punctuationMask1, s.punctuationMask2, s.punctuationMask3});
    }
    std::vector<std::vector<uint32_t>> switches;
};

class OneLetter : public ILetterStage {
public:
    std::optional<std::string> Lines(uint32_t letter) const override {
        if (letter == 0x0628) return std::string("b 60\ne 80\n");
        return std::nullopt;
    }
};

class NoTemplates : public ITemplateStage {
public:
    void Run(CProcessText&, bool) override {}
    void SwitchPunctuation(const Dravik::CSettings&) override {}
};

// These tests are about the driver: every stage after the tokeniser leaves
// the words as they are, unless a test puts its own stage in.
void OnlyTheDriver(CTextAnalyzer* handle) {
    auto keep = [] { return std::make_unique<FunctionStage>([](CProcessText&) {}); };
    handle->templates = std::make_unique<NoTemplates>();
    handle->lexiconSearch = keep();
    handle->morphology = keep();
    handle->correction = keep();
    handle->genitive = keep();
    handle->prosody = std::make_unique<RecordingProsody>(handle->prosody->GetVoiceIndex());
}

struct Fragments {
    explicit Fragments(std::vector<std::pair<std::wstring, int32_t>> parts) {
        int32_t offset = 0;
        texts.reserve(parts.size());
        for (auto& [text, action] : parts) {
            texts.push_back(text);
            states.push_back({action});
        }
        list.resize(parts.size());
        for (size_t i = 0; i < parts.size(); ++i) {
            list[i].text = texts[i].c_str();
            list[i].length = static_cast<int32_t>(texts[i].size());
            list[i].sourceOffset = offset;
            list[i].state = &states[i];
            list[i].next = i + 1 < list.size() ? &list[i + 1] : nullptr;
            list[i].previous = i ? &list[i - 1] : nullptr;
            offset += list[i].length;
        }
        first = list.empty() ? nullptr : &list[0];
    }
    // "text@offset" for each node of fragment i, then "/length" when the
    // node covers more or less of the caller's text than its own text.
    std::vector<std::string> Nodes(size_t i) const {
        std::vector<std::string> out;
        for (WordNode* n = list[i].words; n; n = n->next) {
            std::string s = kel::text::WideToUtf8(n->text) + "@" + std::to_string(n->sourceOffset);
            if (n->length != static_cast<int32_t>(std::wcslen(n->text))) s += "/" + std::to_string(n->length);
            if (n->phones) s += "=" + std::string(n->phones);
            out.push_back(s);
        }
        return out;
    }
    std::vector<std::wstring> texts;
    std::vector<FragmentState> states;
    std::vector<TextFragment> list;
    TextFragment* first = nullptr;
};

struct Calls {
    struct Call {
        TextFragment* first;
        TextFragment* last;
        std::vector<std::string> words;
    };
    std::vector<Call> calls;
    int32_t stopAfter = 0; // return 1 on this call (1-based); 0 never
    Fragments* fragments = nullptr;
};

int32_t Record(CTextAnalyzer* handle, TextFragment* first, TextFragment* last, void* context) {
    auto* calls = static_cast<Calls*>(context);
    Calls::Call call {first, last, {}};
    for (size_t i = 0; i < calls->fragments->list.size(); ++i)
        for (const auto& n : calls->fragments->Nodes(i)) call.words.push_back(n);
    calls->calls.push_back(call);
    TextFragment* head = calls->fragments->first;
    ClearWords(handle, &head); // as the engine does after each sentence
    return calls->stopAfter == static_cast<int32_t>(calls->calls.size()) ? 1 : 0;
}

class ExportsTest : public ::testing::Test {
protected:
    // The trees predicted prosody (pipeline flag 2) needs to start.
    void SetUp() override { prosody_test::WriteModelTrees(folder.dir.Path() / "install/voices/v1"); }
    CTextAnalyzer* LoadGood(int32_t voice = 0, uint32_t pipeline = 1) {
        return Load(folder.settingsPath.c_str(), 0, voice, pipeline, 0);
    }
    void TearDown() override {
        while (handle) {
            // Unload until the library lets the handle go.
            Unload(handle);
            if (--loads == 0) handle = nullptr;
        }
    }
    void Hold(CTextAnalyzer* h) {
        ASSERT_NE(h, nullptr);
        handle = h;
        ++loads;
        OnlyTheDriver(handle);
    }

    dravik_test::DravikFolder folder {"exports"};
    CTextAnalyzer* handle = nullptr;
    int loads = 0;
};

TEST_F(ExportsTest, LoadCountsAndRebuildsAfterTheLastUnload) {
    Hold(LoadGood(0, 3));
    handle->prosody = std::make_unique<RecordingProsody>(0);
    auto* prosody = static_cast<RecordingProsody*>(handle->prosody.get());
    // Later loads return the same handle; only a new voice index has an effect,
    // with the prosody variant of the first Load.
    EXPECT_EQ(Load(L"/elsewhere/settings.xml", 3, 0, 0, 1), handle);
    EXPECT_EQ(Load(nullptr, 0, 1, 0, 0), handle);
    loads += 2;
    EXPECT_EQ(prosody->GetVoiceIndex(), 1);
    EXPECT_EQ(prosody->reloads, std::vector<bool> {true});
    EXPECT_EQ(handle->settings->pipelineFlags, 3u);

    Unload(handle);
    Unload(handle);
    EXPECT_EQ(handle->settings->pipelineFlags, 3u); // still alive: one Load is left
    Unload(handle);
    handle = nullptr;
    loads = 0;

    // The next Load reads the settings document again.
    folder.dir.Write("install/settings.xml", "<settings/>");
    EXPECT_EQ(LoadGood(), nullptr);
    folder.dir.Write("install/settings.xml", dravik_test::SettingsXml());
    Hold(LoadGood(1));
    EXPECT_EQ(handle->prosody->GetVoiceIndex(), 1);
}

TEST_F(ExportsTest, FailedLoadLeavesNothingBehind) {
    std::wstring missing = folder.dir.File("nowhere/settings.xml");
    EXPECT_EQ(Load(missing.c_str(), 0, 0, 1, 0), nullptr);
    EXPECT_EQ(Load(nullptr, 0, 0, 1, 0), nullptr);
    // The reason is in the log, since nothing can be thrown to the caller.
    std::wstring log = kel::text::Utf16LeBytesToWide(folder.LogBytes());
    EXPECT_NE(log.find(L"Load: Error(CSettings::Load): can not load settings document"), std::wstring::npos);

    Unload(nullptr); // stray calls are harmless
    int foreign = 0;
    Unload(reinterpret_cast<CTextAnalyzer*>(&foreign));
    Hold(LoadGood());
    Unload(reinterpret_cast<CTextAnalyzer*>(&foreign));
    EXPECT_EQ(handle->settings->digits, 0);
    SetOptions(handle, DRAVIK_OPTION_DIGITS, 2);
    EXPECT_EQ(handle->settings->digits, 2);
}

TEST_F(ExportsTest, AFailedLoadThatCannotOpenTheLogSaysBothOnStderr) {
    // The fixture puts TMPDIR back when it ends.
    setenv("TMPDIR", (folder.dir.Path() / "no-such-folder").c_str(), 1);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Load(nullptr, 0, 0, 1, 0), nullptr);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("dravik: Load: Error(CSettings::Load): no settings document was named.\n"), std::string::npos)
        << said;
    EXPECT_NE(said.find("dravik: (CLogger::InitLogger): can not create log file. " +
                        (folder.dir.Path() / "no-such-folder" / "_DravikLogger.txt").string() +
                        ": No such file or directory\n"),
              std::string::npos)
        << said;
}

// A log that cannot be had never stops the library, and never lands in the
// current folder.
TEST_F(ExportsTest, ALogThatCannotBeHadNeverStopsTheLoad) {
    namespace fs = std::filesystem;
    const fs::path temp = folder.dir.Path() / "temp";
    struct Row {
        const char* what;
        std::function<void()> arrange;
        const char* tmpdir;
    } rows[] = {
        {"the temporary folder is missing", [] {}, "no-such-folder"},
        {"a dangling link at the log's name", [&] { fs::create_symlink(temp / "nowhere", temp / "_DravikLogger.txt"); },
         "temp"},
        {"a folder at the log's name", [&] { fs::create_directories(temp / "_DravikLogger.txt"); }, "temp"},
    };
    const fs::path cwd = folder.dir.Path() / "cwd";
    fs::create_directories(cwd);
    const fs::path before = fs::current_path();
    fs::current_path(cwd);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        fs::remove_all(temp / "_DravikLogger.txt");
        r.arrange();
        const std::string tmpdir = (folder.dir.Path() / r.tmpdir).string();
        setenv("TMPDIR", tmpdir.c_str(), 1);
        ::testing::internal::CaptureStderr();
        CTextAnalyzer* loaded = LoadGood();
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(loaded, nullptr) << said;
        if (loaded) Unload(loaded);
        EXPECT_TRUE(fs::is_empty(cwd)) << "nothing in the current folder";
    }
    fs::current_path(before);
}

TEST_F(ExportsTest, OptionsReachTheirSettings) {
    Hold(LoadGood(0, 3));
    handle->templates = std::make_unique<RecordingTemplates>();
    handle->prosody = std::make_unique<RecordingProsody>(0);
    auto* templates = static_cast<RecordingTemplates*>(handle->templates.get());
    const Dravik::CSettings& s = *handle->settings;
    struct Case {
        uint32_t id;
        int32_t value;
        std::function<int64_t()> field;
    } cases[] = {
        {0, 2, [&] { return s.digits; }},           {1, 3, [&] { return s.punctuationMode; }},
        {2, 5, [&] { return s.punctuationMask1; }}, {3, 6, [&] { return s.punctuationMask2; }},
        {4, 7, [&] { return s.punctuationMask3; }}, {5, 0, [&] { return s.templateActive; }},
        {9, 1, [&] { return s.templateActive; }}, // the same setting as id 5
        {6, 2, [&] { return s.diacritics; }},       {8, 0, [&] { return s.he2noqte; }},
        {10, 1, [&] { return s.hostMode; }},        {7, 1, [&] { return handle->prosody->GetVoiceIndex(); }},
    };
    for (const auto& c : cases) {
        SetOptions(handle, c.id, c.value);
        EXPECT_EQ(c.field(), c.value) << "id " << c.id;
    }
    // Each punctuation option re-switches the table with the new values.
    ASSERT_EQ(templates->switches.size(), 4u);
    EXPECT_EQ(templates->switches.back(), (std::vector<uint32_t> {3, 5, 6, 7}));

    Dravik::CSettings before = s;
    SetOptions(handle, 11, 9);
    SetOptions(handle, 0xFFFFFFFFu, 9);
    EXPECT_EQ(s.digits, before.digits);
    EXPECT_EQ(s.templateActive, before.templateActive);
    EXPECT_EQ(s.hostMode, before.hostMode);
    EXPECT_EQ(templates->switches.size(), 4u);
}

TEST_F(ExportsTest, VeskLetterNeverWritesPastTheBuffer) {
    Hold(LoadGood());
    handle->letters = std::make_unique<OneLetter>();
    struct Case {
        uint32_t letter;
        int32_t size;
        std::string expect;
    } cases[] = {
        {0x0628, 16, std::string("b 60\ne 80\n\0\0\0\0\0\0", 16)},   // padded with zeros
        {0x0628, 6, std::string("b 60\n\0", 6)},                     // cut, still terminated
        {0x0635, 16, std::string("_ 100 \r\n\0\0\0\0\0\0\0\0", 16)}, // unknown: a short pause
        {0x0635, 4, std::string("_ 1\0", 4)},
        {0x0635, 1, std::string("\0", 1)},
    };
    for (const auto& c : cases) {
        char buffer[32];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(VeskLetter(handle, c.letter, buffer, c.size), 0);
        EXPECT_EQ(std::string(buffer, c.expect.size()), c.expect) << c.letter << "/" << c.size;
        EXPECT_EQ(buffer[c.size], '#') << "wrote past " << c.size;
    }
    char buffer[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(VeskLetter(handle, 0x0628, buffer, 0), 0);
    EXPECT_EQ(VeskLetter(handle, 0x0628, buffer, -5), 0);
    EXPECT_EQ(VeskLetter(handle, 0x0628, nullptr, 10), 0);
    EXPECT_EQ(std::string(buffer, 4), "####");
}

TEST_F(ExportsTest, SentencesAcrossFragments) {
    Hold(LoadGood());
    // The middle fragment is not to be spoken: it gets no nodes and does not end the sentence.
    Fragments f({{L"سلام دنیا", 0}, {L"<bookmark>", 3}, {L" hello جهان", 0}});
    Calls calls;
    calls.fragments = &f;
    RegisterCallback(handle, &Record, &calls);
    TextFragment* first = f.first;
    VeskWords(handle, &first);
    ASSERT_EQ(calls.calls.size(), 1u);
    EXPECT_EQ(calls.calls[0].first, &f.list[0]);
    EXPECT_EQ(calls.calls[0].last, nullptr); // the sentence ran to the end of the list
    EXPECT_EQ(calls.calls[0].words, (std::vector<std::string> {"سلام@0", "دنیا@5", "hello@20", "جهان@26"}));
    for (const auto& fragment : f.list) EXPECT_EQ(fragment.words, nullptr); // the callback cleared them

    // With no callback the nodes stay on their fragments until ClearWords.
    RegisterCallback(handle, nullptr, nullptr);
    VeskWords(handle, &first);
    EXPECT_EQ(f.Nodes(0), (std::vector<std::string> {"سلام@0", "دنیا@5"}));
    EXPECT_TRUE(f.Nodes(1).empty());
    EXPECT_EQ(f.Nodes(2), (std::vector<std::string> {"hello@20", "جهان@26"}));
    EXPECT_EQ(f.list[2].words->languageId, 1033);
    EXPECT_EQ(f.list[0].words->languageId, 1065);
    ClearWords(handle, &first);
    ClearWords(handle, &first);
    EXPECT_EQ(f.list[0].words, nullptr);

    // Nothing to speak: the callback still runs once, with no last fragment.
    Fragments silent({{L"x", 1}, {L"y", 2}});
    calls = Calls {};
    calls.fragments = &silent;
    RegisterCallback(handle, &Record, &calls);
    TextFragment* quiet = silent.first;
    VeskWords(handle, &quiet);
    ASSERT_EQ(calls.calls.size(), 1u);
    EXPECT_TRUE(calls.calls[0].words.empty());
    EXPECT_EQ(calls.calls[0].last, nullptr);
    TextFragment* none = nullptr;
    VeskWords(handle, &none);
    EXPECT_EQ(calls.calls.size(), 1u);
}

TEST_F(ExportsTest, CallbackPerSentenceAndStop) {
    Hold(LoadGood());
    handle->tokens = std::make_unique<SentenceTokens>();
    Fragments f({{L"یک دو. سه", 0}, {L" چهار. پنج", 0}});
    Calls calls;
    calls.fragments = &f;
    RegisterCallback(handle, &Record, &calls);
    TextFragment* first = f.first;
    VeskWords(handle, &first);
    ASSERT_EQ(calls.calls.size(), 3u);
    EXPECT_EQ(calls.calls[0].words, (std::vector<std::string> {"یک@0", "دو@3"}));
    EXPECT_EQ(calls.calls[0].last, &f.list[0]);
    EXPECT_EQ(calls.calls[1].words, (std::vector<std::string> {"سه@7", "چهار@10"}));
    EXPECT_EQ(calls.calls[1].first, &f.list[0]);
    EXPECT_EQ(calls.calls[1].last, &f.list[1]);
    EXPECT_EQ(calls.calls[2].words, (std::vector<std::string> {"پنج@16"}));
    EXPECT_EQ(calls.calls[2].last, nullptr);

    calls = Calls {};
    calls.fragments = &f;
    calls.stopAfter = 1; // returning 1 ends the request
    VeskWords(handle, &first);
    EXPECT_EQ(calls.calls.size(), 1u);
    EXPECT_EQ(f.list[1].words, nullptr);
}

TEST_F(ExportsTest, BoundPartsJoinTheWordBefore) {
    Hold(LoadGood());
    // The driver's own join, on phones the prosody leaves as they are.
    handle->prosody = std::make_unique<RecordingProsody>(0);
    auto search = std::make_unique<FunctionStage>([](CProcessText& s) {
        const char* phones[] = {"ketA:b", "ha:", "yas:", "xub"};
        const char* marks[] = {"Nc", "!Nc", "!Pr", "Aj"};
        for (size_t i = 0; i < s.words.size() && i < 4; ++i) {
            s.words[i]->SetFirstPhones(phones[i]);
            s.words[i]->SetMarkedTag(0, 0, marks[i]);
        }
    });
    handle->lexiconSearch = std::move(search);
    Fragments f({{L"کتاب ها یش خوب", 0}});
    TextFragment* first = f.first;
    VeskWords(handle, &first);
    EXPECT_EQ(f.Nodes(0), (std::vector<std::string> {"کتاب@0/10=ketA:bha:yas:", "خوب@11=xub"}));
    ClearWords(handle, &first);
}

TEST_F(ExportsTest, EnglishWordsCarryTheirEnglishText) {
    Hold(LoadGood());
    handle->lexiconSearch = std::make_unique<FunctionStage>([](CProcessText& s) {
        s.words[0]->SetTag(0, 0, L"$");
        s.words[0]->SetLanguage(1033);
        s.words[0]->SetEnglishText(L"twelve");
        s.words[1]->SetTag(0, 0, L"$"); // Persian: keeps its own text
        s.words[1]->SetEnglishText(L"ignored");
    });
    Fragments f({{L"دوازده ساعت", 0}});
    TextFragment* first = f.first;
    VeskWords(handle, &first);
    EXPECT_EQ(f.Nodes(0), (std::vector<std::string> {"twelve@0", "ساعت@7"}));
    ClearWords(handle, &first);
}

TEST_F(ExportsTest, AFailingStageIsLoggedAndTheRestRuns) {
    Hold(LoadGood());
    handle->tokens = std::make_unique<SentenceTokens>();
    handle->morphology = std::make_unique<FunctionStage>(
        [](CProcessText&) { throw Dravik::CError("Error(CMorphology::Run):boom"); });
    auto correction = std::make_unique<FunctionStage>([](CProcessText& s) { s.words[0]->SetFirstPhones("ok"); });
    auto* corrections = correction.get();
    handle->correction = std::move(correction);
    handle->lexiconSearch = std::make_unique<FunctionStage>([](CProcessText& s) {
        s.words[0]->RemoveGroup(0); // leaves a word with no reading at all
        s.words[0]->RemoveGroup(0);
    });
    Fragments f({{L"الف. ب", 0}});
    TextFragment* first = f.first;
    VeskWords(handle, &first);
    EXPECT_EQ(corrections->runs, 2); // both sentences, after the failures
    EXPECT_EQ(f.Nodes(0), (std::vector<std::string> {"الف@0", "ب@5"}));
    ClearWords(handle, &first);
    handle->logger->Close();
    std::wstring log = kel::text::Utf16LeBytesToWide(folder.LogBytes());
    EXPECT_NE(log.find(L"] Error(CMorphology::Run):boom\r\n"), std::wstring::npos);
    EXPECT_NE(log.find(L"] CProcessText::MorphologyDetection: unhandled exception.\r\n"), std::wstring::npos);
    EXPECT_NE(log.find(L"] CProcessText::LexiconSearch: unhandled exception.\r\n"), std::wstring::npos);
}

TEST_F(ExportsTest, OutputModeAndEzafeFollowVoiceAndFlags) {
    struct Case {
        int32_t voice;
        uint32_t flags;
        int32_t mode;
        bool genitive;
    } cases[] = {
        {0, 0, 4, false}, {1, 2, 1, false}, {2, 0, 5, false}, {2, 2, 6, false}, {0, 4, 4, true},
    };
    for (const auto& c : cases) {
        Hold(LoadGood(c.voice, c.flags));
        auto prosody = std::make_unique<RecordingProsody>(c.voice);
        auto* modes = prosody.get();
        handle->prosody = std::move(prosody);
        auto genitive = std::make_unique<FunctionStage>([](CProcessText&) {});
        auto* ezafe = genitive.get();
        handle->genitive = std::move(genitive);
        Fragments f({{L"متن", 0}});
        TextFragment* first = f.first;
        VeskWords(handle, &first);
        ClearWords(handle, &first);
        EXPECT_EQ(modes->modes, std::vector<int32_t> {c.mode}) << c.voice << "/" << c.flags;
        EXPECT_EQ(ezafe->runs, c.genitive ? 1 : 0);
        // The check path always runs ezafe detection, and never the voice's eSpeak forms.
        VeskWordsDebug(handle, L"یک\nدو");
        EXPECT_EQ(ezafe->runs, (c.genitive ? 1 : 0) + 2);
        EXPECT_EQ(modes->modes.back(), (c.flags & 2) ? 1 : 4);
        TearDown();
    }
}

TEST_F(ExportsTest, ReloadWhileAnotherVoiceSpeaks) {
    Hold(LoadGood());
    handle->tokens = std::make_unique<SentenceTokens>();
    Fragments f({{L"یک. دو. سه. چهار. پنج.", 0}});
    Calls calls;
    calls.fragments = &f;
    RegisterCallback(handle, &Record, &calls);
    std::thread watcher([&] {
        for (int i = 0; i < 200; ++i) {
            ReloadUserDictionary(handle);
            SetOptions(handle, DRAVIK_OPTION_PUNCTUATION_MODE, i % 4);
        }
    });
    for (int i = 0; i < 200; ++i) {
        TextFragment* first = f.first;
        VeskWords(handle, &first);
        ClearWords(handle, &first);
    }
    watcher.join();
    // Every sentence of every request arrived whole while the options changed.
    ASSERT_EQ(calls.calls.size(), 200u * 5);
    for (const auto& call : calls.calls) EXPECT_EQ(call.words.size(), 1u);
}

} // namespace
