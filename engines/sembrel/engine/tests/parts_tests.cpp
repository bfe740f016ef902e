// The engine's small parts: load flags, host mode, debug log, normalisation.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>

#include "dravik/dravik.h"
#include "engines/sembrel/engine/debug_log.h"
#include "engines/sembrel/engine/host_mode.h"
#include "engines/sembrel/engine/load_flags.h"
#include "engines/sembrel/engine/normalization.h"
#include "engines/settings/voice_table.h"
#include "platform/text/utf.h"
#include "testing/not_a_file.h"
#include "testing/scratch_dir.h"

using namespace sembrel;

TEST(LoadFlags, VoiceIndexIsExactAndCaseSensitive) {
    struct Case {
        const wchar_t* name;
        bool espeak;
        int32_t index;
    } cases[] = {{L"Dalo", false, 0},  {L"Feru", false, 1}, {L"ESpeak", true, 2}, {L"ESpeak", false, 0},
                 {L"espeak", true, 0}, {L"feru", false, 0}, {L"X", false, 0},     {L"", false, 0}};
    const auto voices = kel::voices::VoiceTable::Read(kel::text::Utf8ToWide(KELMORO_RUNTIME_DIR) + L"/");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)) + (c.espeak ? " espeak" : ""));
        EXPECT_EQ(VoiceIndexFor(voices, c.name, c.espeak), c.index);
    }
}

TEST(LoadFlags, PipelineFlagsBySystemMode) {
    // The same at the voice's start and after a reload, so letter-to-sound
    // runs from the start in the normal modes.
    struct Case {
        int32_t mode, index;
        uint32_t flags;
    } cases[] = {{0, 0, 0}, {1, 1, 4}, {2, 0, 5}, {2, 1, 5},   {2, 2, 6}, {3, 0, 7},
                 {3, 1, 7}, {3, 2, 7}, {4, 0, 12}, {5, 0, 0}, {-1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "systemmode " << c.mode << " index " << c.index);
        EXPECT_EQ(PipelineFlagsFor(c.mode, c.index), c.flags);
    }
}

TEST(HostMode, ScreenReaderProgramsDecideIt) {
    struct Case {
        const char* modules;
        HostMode mode;
    } cases[] = {{"", HostMode::Other},         {"nvda.exe", HostMode::Nvda},      {"TTSApp.exe", HostMode::Nvda},
                 {"jfw.exe", HostMode::Jaws},   {"fssynth32.exe", HostMode::Jaws}, {"nvda.exe;jfw.exe", HostMode::Jaws},
                 {"other.exe", HostMode::Other}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modules);
        setenv("KELMORO_HOST_MODULES", c.modules, 1);
        EXPECT_EQ(DecideHostMode(), c.mode);
    }
    unsetenv("KELMORO_HOST_MODULES");
}

namespace {

class DebugLog : public testing::Test {
protected:
    DebugLog() : dir("sembrel-log") { setenv("XDG_STATE_HOME", (dir.Path() / "state").c_str(), 1); }
    std::string TodaysFile() const {
        std::time_t now = std::time(nullptr);
        std::tm t {};
        localtime_r(&now, &t);
        char name[32];
        std::snprintf(name, sizeof name, "log_%02d%02d%02d.txt", t.tm_year % 100, t.tm_mon + 1, t.tm_mday);
        return (dir.Path() / "state" / "kelmoro_log" / name).string();
    }
    kel::testing::ScratchDir dir;
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST_F(DebugLog, DayFileWithHeaderInAPrivateFolderOpenedOnce) {
    CDebugLog log;
    ASSERT_TRUE(log.Open());
    ASSERT_TRUE(log.Open());
    log.Write("Bad voice db!\r\n");
    log.Close();
    std::string text = ReadAll(TodaysFile());
    ASSERT_EQ(text.size(), 47u + 15u) << text;
    EXPECT_EQ(text.substr(0, 4), "*** ");
    EXPECT_EQ(text[6], ':');
    EXPECT_EQ(text.substr(12, 35), " ********************************\r\n");
    EXPECT_EQ(text.substr(47), "Bad voice db!\r\n");

    struct stat st {};
    ASSERT_EQ(stat((dir.Path() / "state" / "kelmoro_log").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(TodaysFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);

    CDebugLog second;
    ASSERT_TRUE(second.Open());
    second.Write("x\r\n");
    second.Close();
    EXPECT_EQ(ReadAll(TodaysFile()).substr(text.size() + 47), "x\r\n") << "a second voice object appends";
}

TEST_F(DebugLog, LinksAreNotFollowed) {
    std::filesystem::create_directories(dir.Path() / "state" / "kelmoro_log");
    std::string target = (dir.Path() / "victim").string();
    dir.Write("victim", "keep");
    ASSERT_EQ(symlink(target.c_str(), TodaysFile().c_str()), 0);
    CDebugLog log;
    EXPECT_FALSE(log.Open());
    EXPECT_EQ(ReadAll(target), "keep");

    std::filesystem::remove_all(dir.Path() / "state");
    std::filesystem::create_directories(dir.Path() / "state");
    std::filesystem::create_directories(dir.Path() / "elsewhere");
    ASSERT_EQ(symlink((dir.Path() / "elsewhere").c_str(), (dir.Path() / "state" / "kelmoro_log").c_str()), 0);
    CDebugLog viaLinkedFolder;
    EXPECT_FALSE(viaLinkedFolder.Open());
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "elsewhere"));
}

TEST_F(DebugLog, AFifoInTheLogsPlaceIsNoLogAndNeverWaited) {
    std::filesystem::create_directories(dir.Path() / "state" / "kelmoro_log");
    std::filesystem::permissions(dir.Path() / "state" / "kelmoro_log", std::filesystem::perms::owner_all);
    ASSERT_TRUE(kel::testing::MakeNotAFile(TodaysFile(), kel::testing::NotAFile::Fifo));
    const kel::testing::BlockingGuard guard;
    CDebugLog log;
    EXPECT_FALSE(log.Open());
    log.Write("nothing\r\n");
}

TEST_F(DebugLog, AFolderOpenToOthersIsClosedFirst) {
    std::filesystem::create_directories(dir.Path() / "state" / "kelmoro_log");
    chmod((dir.Path() / "state" / "kelmoro_log").c_str(), 0777);
    CDebugLog log;
    ASSERT_TRUE(log.Open());
    struct stat st {};
    ASSERT_EQ(stat((dir.Path() / "state" / "kelmoro_log").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(Normalization, BindsTheLibraryAndNormalisesOnlyWhatNeedsIt) {
    CNormalization missing;
    EXPECT_FALSE(missing.Load(L"/nonexistent/normaliz.dll"));
    EXPECT_FALSE(missing.Load(L""));
    EXPECT_FALSE(missing.Load(nullptr));
    // A library without the two functions is refused.
    CNormalization wrong;
    EXPECT_FALSE(wrong.Load(kel::text::Utf8ToWide(MBROLA_LIBRARY).c_str()));

    CNormalization n;
    ASSERT_TRUE(n.Load(kel::text::Utf8ToWide(NORMALIZ_LIBRARY).c_str()));
    EXPECT_EQ(n.Normalize(NormalizationKC, L"\u0633\u0644\u0627\u0645", -1), nullptr);
    wchar_t* out = n.Normalize(NormalizationKC, L"\uFDFA \uFEFB", -1);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::wcslen(out), 18u + 1 + 2) << "the size it first guessed was too small";
    EXPECT_EQ(std::wstring(out).substr(19), L"\u0644\u0627");
    delete[] out;
    const wchar_t bad[] = {0xFEFB, static_cast<wchar_t>(0xD800), 0};
    EXPECT_EQ(n.Normalize(NormalizationKC, bad, 2), nullptr) << "a failed normalisation gives nothing";
}
