#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "dravik/dravik.h"
#include "dravik/driver/sentence_driver.h"
#include "dravik/driver/stage_runner.h"
#include "dravik/handle/text_analyzer.h"
#include "dravik/shared/error/error.h"
#include "dravik/shared/logger/logger.h"
#include "dravik/stages/prosody/driver/process_dsp.h"
#include "dravik/tests/dravik_fixture.h"
#include "dravik/tests/prosody_test_voice.h"
#include "dravik/tests/prosody_test_words.h"
#include "platform/text/utf.h"
#include "testing/scratch_dir.h"

namespace {

using namespace nsDSP;
using prosody_test::Flat;
using prosody_test::MakeWords;
using prosody_test::PhonesOf;

// Duration.dat with every mean m and deviation 10.
std::string DurationDat(int m) {
    std::string out;
    for (char c : std::string("_?aAbcdefgGhijkKlmnowpqrsStuvxyzZ"))
        out += std::string(1, c) + " " + std::to_string(m) + " 10\n";
    return out;
}

std::string GlobalDat(int f0, double speechrate = 1.0) {
    return "[general]\nbreak1_interword=30\nbreak2_intersentence=200\nbreak3_endofsentence=300\nf0mean=" +
           std::to_string(f0) + "\nspeechrate=" + std::to_string(speechrate) + "\n";
}

class ProcessDSPTest : public ::testing::Test {
protected:
    void SetUp() override { logger.InitLogger(); }
    std::vector<std::wstring> Folders() const {
        return {dir.Folder(), dir.Folder() + L"voices/v1", dir.Folder() + L"voices/v2"};
    }
    std::wstring LogText() {
        logger.Close();
        return kel::text::Utf16LeBytesToWide(dir.Read("log.txt"));
    }
    // The mode 4 lines of "ba" for the current voice.
    std::string LinesOfBa(CProcessDSP& dsp, int32_t mode = 4) {
        auto words = MakeWords({{L"با", "P", "ba"}});
        dsp.Process(words, mode);
        return words[0]->GetFirstPhones();
    }

    kel::testing::ScratchDir dir {"prosody-driver"};
    CLogger logger {dir.File("log.txt")};
};

TEST_F(ProcessDSPTest, ModelFilesComeFromTheVoiceOrElseSlotZero) {
    dir.Write("voices/v1/Duration.dat", DurationDat(50));
    dir.Write("voices/v1/Global.dat", GlobalDat(100));
    dir.Write("voices/v1/F01.mdl", "");
    dir.Write("voices/v2/Global.dat", GlobalDat(200));
    std::filesystem::create_directories(dir.Path() / "voices/v2/Duration.dat"); // a folder is no file
    CModelFiles files;
    std::vector<std::wstring> folders = Folders();
    for (int i = 0; i < 12; ++i) folders.push_back(dir.Folder() + L"voices/v1"); // past ten voices: ignored
    files.Fill(folders);
    const std::wstring v1 = dir.Folder() + L"voices/v1/";
    const std::wstring v2 = dir.Folder() + L"voices/v2/";
    EXPECT_EQ(files.baseFolder, dir.Folder());
    EXPECT_EQ(files.logPath, dir.Folder() + L"DSPLogger.txt");
    const struct {
        int32_t slot;
        size_t entry;
        std::wstring path;
    } cases[] = {
        {0, CModelFiles::kDurationData, v1 + L"Duration.dat"},
        {1, CModelFiles::kDurationData, v1 + L"Duration.dat"}, // slot 0's
        {1, CModelFiles::kGlobal, v2 + L"Global.dat"},
        {0, CModelFiles::kPitchFirst, v1 + L"F01.mdl"},
        {2, CModelFiles::kGlobal, v1 + L"Global.dat"}, // the eSpeak voice runs on slot 0
        {57, CModelFiles::kGlobal, v1 + L"Global.dat"},
        {-1, CModelFiles::kGlobal, v1 + L"Global.dat"},
        {1, CModelFiles::kDuration1, L""}, // nowhere
        {0, 99, L""},
    };
    for (const auto& c : cases) EXPECT_EQ(files.PathOf(c.slot, c.entry), c.path) << c.slot << "/" << c.entry;
    EXPECT_EQ(std::string(CModelFiles::kNames[15]), "Intesity.mdl");

    // What a voice lacks, and why: its own file, or slot 0's for a slot without a folder.
    const struct {
        int32_t slot;
        size_t entry;
        std::wstring path;
        std::string problem;
    } unread[] = {
        {1, CModelFiles::kDurationData, v2 + L"Duration.dat", "it is a folder"},
        {1, CModelFiles::kDuration1, v2 + L"Duration1.mdl", "No such file or directory"},
        {0, CModelFiles::kGlobal, L"", ""},
        {1, CModelFiles::kGlobal, L"", ""},
        {2, CModelFiles::kDuration2, v1 + L"Duration2.mdl", "No such file or directory"},
    };
    for (const auto& u : unread) {
        const CModelFiles::Unread got = files.UnreadOf(u.slot, u.entry);
        EXPECT_EQ(got.path, u.path) << u.slot << "/" << u.entry;
        EXPECT_EQ(got.problem, u.problem) << u.slot << "/" << u.entry;
    }
}

// A file of the voice's own that cannot be read stands aside for slot 0's,
// or for the defaults; each is named on stderr with its reason and what
// stands in.
TEST_F(ProcessDSPTest, AFileTheVoiceCannotReadIsNamedWithWhatStandsIn) {
    dir.Write("voices/v1/Duration.dat", DurationDat(50));
    dir.Write("voices/v1/Global.dat", "");
    std::filesystem::create_directories(dir.Path() / "voices/v2/Duration.dat");
    ASSERT_EQ(::mkfifo((dir.Path() / "voices/v2/Global.dat").c_str(), 0600), 0);
    const std::string v1 = (dir.Path() / "voices/v1/").string(), v2 = (dir.Path() / "voices/v2/").string();
    ::testing::internal::CaptureStderr();
    CProcessDSP dsp(Folders(), &logger, 1, false);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(LinesOfBa(dsp), Flat("_", 10) + Flat("b", 50) + Flat("a", 50) + Flat("_", 400));
    for (const std::string& line :
         {"dravik: " + v2 + "Duration.dat cannot be read: it is a folder; " + v1 + "Duration.dat is used instead.\n",
          "dravik: " + v2 + "Global.dat cannot be read: it is a FIFO, not a regular file; " + v1 +
              "Global.dat is used instead.\n",
          "dravik: " + v1 + "Global.dat cannot be read: it is empty; the default prosody settings are used.\n"}) {
        const size_t at = said.find(line);
        EXPECT_NE(at, std::string::npos) << line << "\nsaid:\n" << said;
        EXPECT_EQ(said.find(line, at + 1), std::string::npos) << "said once: " << line;
    }
    EXPECT_NE(LogText().find(kel::text::Utf8ToWide(v2 + "Duration.dat cannot be read: it is a folder")),
              std::wstring::npos);
}

TEST_F(ProcessDSPTest, AFolderWithoutVoiceDataStartsOnDefaultsAndSaysSo) {
    CProcessDSP dsp(Folders(), &logger, 0, false);
    EXPECT_EQ(dsp.GetVoiceIndex(), 0);
    // Built-in durations (b 60, a 85), default pitch and breaks.
    EXPECT_EQ(LinesOfBa(dsp), Flat("_", 10) + Flat("b", 60) + Flat("a", 85) + Flat("_", 400));
    // Predicted modes fall back to the plain forms while no prediction runs.
    EXPECT_EQ(LinesOfBa(dsp, 1), Flat("_", 10) + Flat("b", 60) + Flat("a", 85) + Flat("_", 400));
    EXPECT_EQ(LinesOfBa(dsp, 6), "ba");
    EXPECT_EQ(LinesOfBa(dsp, 5), "ba");
    // The handle's log stays open for the stages after the prosody.
    EXPECT_TRUE(logger.IsOpen());
    EXPECT_GT(logger.Log(L"after"), 0);
    const std::wstring log = LogText();
    EXPECT_NE(log.find(L"CProcessDSP: Duration.dat was not found; the built-in phone durations are used."),
              std::wstring::npos);
    EXPECT_NE(log.find(L"CProcessDSP: Global.dat was not found; the default prosody settings are used."),
              std::wstring::npos);
    EXPECT_NE(log.find(L"] after\r\n"), std::wstring::npos);
}

TEST_F(ProcessDSPTest, PredictedProsodyStartsOnlyWithEveryTree) {
    const char* const kCannotOpen = "Error(CDecisionTree::LoadTreeFromFile): I can't open the specified file";
    auto start = [&]() -> std::string {
        try {
            CProcessDSP dsp(Folders(), &logger, 0, true);
            return LinesOfBa(dsp, 1);
        } catch (const Dravik::CError& error) {
            return error.what();
        }
    };
    EXPECT_EQ(start(), kCannotOpen);
    prosody_test::WriteModelTrees(dir.Path() / "voices/v1");
    std::filesystem::remove(dir.Path() / "voices/v1/F07.mdl");
    EXPECT_EQ(start(), kCannotOpen);
    // The log names what is missing before the reader's text stops the start.
    const std::wstring log = LogText();
    EXPECT_NE(log.find(L"CProcessDSP: model files not found: Duration1.mdl Duration2.mdl F01.mdl F02.mdl F03.mdl "
                       L"F04.mdl F05.mdl F06.mdl F07.mdl F08.mdl F09.mdl F10.mdl\r\n"),
              std::wstring::npos);
    EXPECT_NE(log.find(L"CProcessDSP: model files not found: F07.mdl\r\n"), std::wstring::npos);

    prosody_test::WriteModelTrees(dir.Path() / "voices/v1");
    const std::string lines = start();
    // The neutral trees' accents: "b" and "a" at the built-in durations, each
    // with three pitch points.
    EXPECT_EQ(lines.rfind("b 60 15 ", 0), 0u) << lines;
    EXPECT_NE(lines.find("\r\na 85 15 "), std::string::npos) << lines;
}

TEST_F(ProcessDSPTest, ReloadSwitchesVoiceDataWithoutCompoundingAndKeepsItOnFailure) {
    dir.Write("voices/v1/Duration.dat", DurationDat(50));
    dir.Write("voices/v1/Global.dat", GlobalDat(100, 1.2));
    dir.Write("voices/v2/Duration.dat", DurationDat(80));
    dir.Write("voices/v2/Global.dat", GlobalDat(200));
    CProcessDSP dsp(Folders(), &logger, 0, false);
    const std::string voice0 = Flat("_", 10, 100) + Flat("b", 60, 100) + Flat("a", 60, 100) + Flat("_", 300, 100);
    const std::string voice1 = Flat("_", 10, 200) + Flat("b", 80, 200) + Flat("a", 80, 200) + Flat("_", 300, 200);
    EXPECT_EQ(LinesOfBa(dsp), voice0); // 50 ms scaled by 1.2
    dsp.Reload(1, false);
    EXPECT_EQ(dsp.GetVoiceIndex(), 1);
    EXPECT_EQ(LinesOfBa(dsp), voice1);
    dsp.Reload(0, false);
    dsp.Reload(0, false);
    EXPECT_EQ(LinesOfBa(dsp), voice0);

    // A damaged voice leaves the current one in place.
    dir.Write("voices/v2/Duration.dat", "_ 1 1\na 2 2\n");
    try {
        dsp.Reload(1, false);
        ADD_FAILURE() << "no error";
    } catch (const Dravik::CError& error) {
        const std::string text = error.what();
        EXPECT_EQ(text, "Error(CDurationPrediction::LoadModel): Data File corrupted. " +
                            (dir.Path() / "voices/v2/Duration.dat").string() +
                            ": record 2 is for 'a' where '?' belongs");
    }
    EXPECT_EQ(dsp.GetVoiceIndex(), 0);
    EXPECT_EQ(LinesOfBa(dsp), voice0);

    // A slot outside 0 to 9 is slot 0.
    dsp.Reload(57, false);
    EXPECT_EQ(dsp.GetVoiceIndex(), 0);
    EXPECT_EQ(LinesOfBa(dsp), voice0);
    EXPECT_NE(LogText().find(L"CProcessDSP: voice slot 57 is out of range; slot 0 is used."), std::wstring::npos);
}

TEST_F(ProcessDSPTest, AnUnreadableDurationTableStopsTheStart) {
    dir.Write("voices/v1/Duration.dat", "? 1 1\n");
    EXPECT_THROW(CProcessDSP(Folders(), &logger, 0, false), Dravik::CError);
}

// Stands in for the prediction steps.
class TestPrediction : public IProsodyPrediction {
public:
    enum class Kind { Fill, Throw, DropWord };
    explicit TestPrediction(Kind kind) : kind_(kind) {}
    void Predict(CDataTree& tree, bool pitch) override {
        CWordList& words = tree.words;
        pitchAsked.push_back(pitch);
        if (kind_ == Kind::Throw) throw Dravik::CError("Error(Test::Predict):no tree");
        if (kind_ == Kind::DropWord) {
            words.pop_back();
            return;
        }
        for (CWord& w : words)
            for (CPhoneme& p : w.phonemes) {
                p.duration = 77;
                p.pitch[0] = p.pitch[1] = p.pitch[2] = 130;
            }
        words.back().breakLevel = 3;
    }
    std::vector<bool> pitchAsked;

private:
    Kind kind_;
};

TEST_F(ProcessDSPTest, PredictedModesRunThePredictionOrFallBackToPlainForms) {
    CProcessDSP dsp(Folders(), &logger, 0, false);
    auto* fill = new TestPrediction(TestPrediction::Kind::Fill);
    dsp.Engine()->prediction.reset(fill);
    EXPECT_EQ(LinesOfBa(dsp, 1), "b 77 15 130 50 130 85 130 \r\na 77 15 130 50 130 85 130 \r\n" + Flat("_", 400));
    EXPECT_EQ(fill->pitchAsked, std::vector<bool> {true});

    const std::string plain = Flat("_", 10) + Flat("b", 60) + Flat("a", 85) + Flat("_", 400);
    dsp.Engine()->prediction = std::make_unique<TestPrediction>(TestPrediction::Kind::Throw);
    EXPECT_EQ(LinesOfBa(dsp, 1), plain);
    EXPECT_EQ(LinesOfBa(dsp, 6), "ba");
    dsp.Engine()->prediction = std::make_unique<TestPrediction>(TestPrediction::Kind::DropWord);
    EXPECT_EQ(LinesOfBa(dsp, 1), plain);
    EXPECT_EQ(LinesOfBa(dsp, 6), "ba");

    const std::wstring log = LogText();
    EXPECT_NE(log.find(L"] Error(Test::Predict):no tree\r\n"), std::wstring::npos);
    EXPECT_NE(log.find(L"] CProcessDSP::Prediction: unhandled exception.\r\n"), std::wstring::npos);
    EXPECT_NE(log.find(L"] COutputBuilder::BuildMBROLAFormat error:"), std::wstring::npos);
    EXPECT_NE(log.find(L"] CProcessDSP::BuildOutput: unhandled exception.\r\n"), std::wstring::npos);
}

TEST_F(ProcessDSPTest, WithoutAnEngineNothingIsTouched) {
    CProcessDSP dsp;
    auto words = MakeWords({{L"با", "P", "ba"}});
    dsp.Process(words, 4);
    dsp.Reload(1, false);
    EXPECT_EQ(PhonesOf(words), std::vector<std::string> {"ba"});
    EXPECT_EQ(dsp.GetVoiceIndex(), 0);
}

// The library as the engine loads it, with a settings folder that has no
// prosody data at all.
class ProsodyInHandleTest : public ::testing::Test {
protected:
    // The trees predicted prosody (pipeline flag 2) needs to start.
    void SetUp() override { prosody_test::WriteModelTrees(folder.dir.Path() / "install/voices/v1"); }
    void TearDown() override {
        if (handle) Unload(handle);
    }
    dravik_test::DravikFolder folder {"prosody-handle"};
    CTextAnalyzer* handle = nullptr;
};

TEST_F(ProsodyInHandleTest, LoadStartsWithTheRealProsodyAndSwitchesVoices) {
    // Predicted prosody needs every tree: a voice without F07.mdl does not
    // start, and the log holds the tree reader's text.
    std::filesystem::remove(folder.dir.Path() / "install/voices/v1/F07.mdl");
    EXPECT_EQ(Load(folder.settingsPath.c_str(), 0, 0, DRAVIK_PIPELINE_PROSODY, 0), nullptr);
    const std::wstring log = kel::text::Utf16LeBytesToWide(folder.LogBytes());
    EXPECT_NE(log.find(L"CProcessDSP: model files not found: F07.mdl\r\n"), std::wstring::npos);
    EXPECT_NE(log.find(L"Error(CDecisionTree::LoadTreeFromFile): I can't open the specified file"), std::wstring::npos)
        << kel::text::WideToUtf8(log);

    prosody_test::WriteModelTrees(folder.dir.Path() / "install/voices/v1");
    handle = Load(folder.settingsPath.c_str(), 0, 0, DRAVIK_PIPELINE_PROSODY, 0);
    ASSERT_NE(handle, nullptr);
    auto* dsp = dynamic_cast<CProcessDSP*>(handle->prosody.get());
    ASSERT_NE(dsp, nullptr);

    CStageRunner stages(*handle);
    CProcessText sentence;
    sentence.words = MakeWords({{L"کتاب", "Nc", "keta:b^"}});
    stages.DSPOperation(sentence, 1);
    // Built-in durations, each phone with its three pitch points.
    const std::string lines = sentence.words[0]->GetFirstPhones();
    std::vector<std::string> starts;
    for (size_t at = 0, end; (end = lines.find("\r\n", at)) != std::string::npos; at = end + 2) {
        const std::string line = lines.substr(at, end - at);
        starts.push_back(line.substr(0, std::min(line.find(" 15 "), line.size())));
    }
    EXPECT_EQ(starts, (std::vector<std::string> {"k 70", "e 80", "t 65", "a: 115", "b 60", "_ 400 1 120 100 120 "}))
        << lines;

    SetOptions(handle, DRAVIK_OPTION_VOICE_INDEX, 2);
    EXPECT_EQ(dsp->GetVoiceIndex(), 2);
    sentence.words = MakeWords({{L"کتاب", "Nc", "keta:b^"}});
    stages.DSPOperation(sentence, 6);
    EXPECT_EQ(sentence.words[0]->GetFirstPhones(), "ket'Ab");
    SetOptions(handle, DRAVIK_OPTION_VOICE_INDEX, 12345);
    EXPECT_EQ(dsp->GetVoiceIndex(), 0);
    EXPECT_TRUE(handle->logger->IsOpen());
}

TEST_F(ProsodyInHandleTest, AVoiceSwitchThatFailsKeepsTheVoiceAndItsTreesInUse) {
    // Voice 1's own F03.mdl has the duration trees' layout.
    folder.dir.Write("install/voices/v2/F03.mdl", prosody_test::TreeFile("0 0", 47, "r"));
    handle = Load(folder.settingsPath.c_str(), 0, 0, DRAVIK_PIPELINE_PROSODY, 0);
    ASSERT_NE(handle, nullptr);
    CStageRunner stages(*handle);
    auto lines = [&] {
        CProcessText sentence;
        sentence.words = MakeWords({{L"کتاب", "Nc", "keta:b^"}});
        stages.DSPOperation(sentence, 1);
        return sentence.words[0]->GetFirstPhones();
    };
    const std::string before = lines();
    ASSERT_NE(before.find(" 15 "), std::string::npos) << before;
    SetOptions(handle, DRAVIK_OPTION_VOICE_INDEX, 1);
    EXPECT_EQ(handle->prosody->GetVoiceIndex(), 0);
    EXPECT_EQ(lines(), before);
    Unload(handle);
    handle = nullptr;
    const std::wstring log = kel::text::Utf16LeBytesToWide(folder.LogBytes());
    EXPECT_NE(log.find(L"Error(CDecisionTree::LoadTreeFromFile) : Incorrect file format"), std::wstring::npos);
}

// Gives the words of "کتاب خوب" the lexicon's readings.
class TwoWordLexicon : public IWordStage {
public:
    void Run(CProcessText& s) override {
        for (auto& w : s.words) {
            // Found in the lexicon: a class tag, so later stages keep the phones.
            if (w->GetText() == L"کتاب") Found(*w, "keta:b^", "Nc-s");
            if (w->GetText() == L"خوب") Found(*w, "xu^b", "Aj");
        }
    }

private:
    static void Found(Dravik::CWordResult& w, const char* phones, const char* tag) {
        w.SetFirstPhones(phones);
        w.SetTag(0, 0, L"N");
        w.SetMarkedTag(0, 0, tag);
        w.SetCode(0, 0, 83);
    }
};

TEST_F(ProsodyInHandleTest, SentencesReachTheNodesAsLinesOfTheShippedVoice) {
    const char* env = std::getenv("KELMORO_SOURCE_DIR");
    const std::filesystem::path source =
        env ? std::filesystem::path(env) : std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    std::filesystem::create_directories(folder.dir.Path() / "install/voices/v1");
    for (const char* name : {"Duration.dat", "Global.dat"})
        std::filesystem::copy_file(source / "data/voices/dalo" / name, folder.dir.Path() / "install/voices/v1" / name,
                                   std::filesystem::copy_options::overwrite_existing);
    handle = Load(folder.settingsPath.c_str(), 0, 0, 0, 0);
    ASSERT_NE(handle, nullptr);
    handle->lexiconSearch = std::make_unique<TwoWordLexicon>();

    std::wstring text = L"کتاب خوب";
    FragmentState state {DRAVIK_ACTION_SPEAK};
    TextFragment fragment {};
    fragment.text = text.c_str();
    fragment.length = static_cast<int32_t>(text.size());
    fragment.state = &state;
    auto nodes = [&] {
        std::vector<std::string> out;
        for (WordNode* n = fragment.words; n; n = n->next) out.push_back(n->phones ? n->phones : "");
        TextFragment* first = &fragment;
        ClearWords(handle, &first);
        return out;
    };
    TextFragment* first = &fragment;
    VeskWords(handle, &first);
    // Dalo's Duration.dat and its mean pitch of 120 Hz.
    EXPECT_EQ(nodes(),
              (std::vector<std::string> {
                  Flat("_", 10) + Flat("k", 70) + Flat("e", 80) + Flat("t", 65) + Flat("a:", 115) + Flat("b", 60),
                  Flat("x", 90) + Flat("u", 110) + Flat("b", 60) + Flat("_", 400),
              }));

    SetOptions(handle, DRAVIK_OPTION_VOICE_INDEX, 2);
    VeskWords(handle, &first);
    EXPECT_EQ(nodes(), (std::vector<std::string> {"ket'Ab", "X'ub"}));
}

} // namespace
