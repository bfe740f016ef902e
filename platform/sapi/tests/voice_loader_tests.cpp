#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sapi/engine_site.h"
#include "platform/sapi/fragment_builder.h"
#include "platform/sapi/host_modules.h"
#include "platform/sapi/server_registration.h"
#include "platform/sapi/voice_loader.h"
#include "platform/sapi/voice_token.h"
#include "platform/text/utf.h"
#include "platform/win/last_error.h"
#include "testing/scratch_dir.h"

using namespace kel::sapi;

namespace {

constexpr CLSID kTestClass {0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};

std::wstring TestServerPath() {
    auto exe = std::filesystem::read_symlink("/proc/self/exe");
    return kel::text::Utf8ToWide((exe.parent_path() / "libsapitestserver.so").string());
}

class VoiceLoader : public testing::Test {
protected:
    VoiceLoader() : dir("sapi-loader") { kel::win::SetRegistryFolder(dir.Folder()); }
    ~VoiceLoader() override { kel::win::SetRegistryFolder(L""); }

    void RegisterTestServer(const std::wstring& path) {
        ASSERT_EQ(RegisterServer({kTestClass, GUID_NULL, L"T.E.1", L"T.E", L"T", path, L"both"}), S_OK);
    }
    kel::testing::ScratchDir dir;
};

} // namespace

TEST_F(VoiceLoader, TokenClassModuleFactoryObjectAndStart) {
    RegisterTestServer(TestServerPath());
    ASSERT_EQ(RegisterVoiceToken({L"Up", L"Up", kTestClass, {{L"Start", L"yes"}}, {}}), S_OK);
    ASSERT_EQ(RegisterVoiceToken({L"Down", L"Down", kTestClass, {}, {}}), S_OK);

    Voice voice;
    std::wstring error;
    ASSERT_EQ(CreateVoice(L"up", voice, error), S_OK) << testing::PrintToString(error);
    CEngineSite site;
    auto fragments = BuildTextFragments(L"abc");
    ASSERT_EQ(voice.engine->Speak(0, SPDFID_WaveFormatEx, nullptr, fragments->First(), &site), S_OK);
    EXPECT_EQ(site.BytesWritten(), 3 * sizeof(wchar_t));

    Voice down;
    EXPECT_EQ(CreateVoice(L"Down", down, error), S_FALSE) << "the object exists but did not start";
    EXPECT_EQ(down.startResult, S_FALSE);
}

TEST_F(VoiceLoader, EachMissingLinkIsNamed) {
    Voice voice;
    std::wstring error;
    EXPECT_EQ(CreateVoice(L"Nobody", voice, error), SPERR_NOT_FOUND);
    EXPECT_NE(error.find(L"Nobody"), std::wstring::npos);

    ASSERT_EQ(RegisterVoiceToken({L"Orphan", L"Orphan", kTestClass, {}, {}}), S_OK);
    EXPECT_EQ(CreateVoice(L"Orphan", voice, error), REGDB_E_CLASSNOTREG);
    EXPECT_NE(error.find(L"not registered"), std::wstring::npos);

    RegisterTestServer(dir.Folder() + L"libmissing.so");
    EXPECT_EQ(CreateVoice(L"Orphan", voice, error), REGDB_E_CLASSNOTREG);
    EXPECT_NE(error.find(L"cannot load"), std::wstring::npos);
    EXPECT_FALSE(voice.engine);
}

// A store file that cannot be read is said to be so, not taken for a store
// without the voice.
TEST_F(VoiceLoader, AStoreThatCannotBeReadIsNamed) {
    ASSERT_EQ(RegisterVoiceToken({L"Up", L"Up", kTestClass, {}, {}}), S_OK);
    struct Row {
        const char* what;
        std::string bytes;
    } rows[] = {
        {"garbage", "garbage {{{"},
        {"binary", std::string("\0\x01\xff\xfe", 4)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        dir.Write("HKLM.reg", r.bytes);
        Voice voice;
        std::wstring error;
        EXPECT_EQ(CreateVoice(L"Up", voice, error), HRESULT_FROM_WIN32(ERROR_BADDB));
        EXPECT_NE(error.find(dir.Folder() + L"HKLM.reg cannot be read"), std::wstring::npos)
            << testing::PrintToString(error);
        EXPECT_EQ(error.find(L"no voice named"), std::wstring::npos);
    }
}

TEST(HostModules, TheRunningProgramAndEmulatedNamesCount) {
    auto exe = std::filesystem::read_symlink("/proc/self/exe").filename().string();
    for (char& c : exe)
        if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
    EXPECT_TRUE(IsModuleLoaded(kel::text::Utf8ToWide(exe).c_str()));
    EXPECT_FALSE(IsModuleLoaded(L"nvda.exe"));
    setenv("KELMORO_HOST_MODULES", "jfw.exe;NVDA.exe", 1);
    EXPECT_TRUE(IsModuleLoaded(L"nvda.exe"));
    EXPECT_TRUE(IsModuleLoaded(L"JFW.EXE"));
    EXPECT_FALSE(IsModuleLoaded(L"ttsapp.exe"));
    EXPECT_TRUE(IsAnyModuleLoaded({L"ttsapp.exe", L"JFW.exe"}));
    EXPECT_FALSE(IsAnyModuleLoaded({L"ttsapp.exe", L"fsSynth32.exe", L""}));
    unsetenv("KELMORO_HOST_MODULES");
    EXPECT_FALSE(IsModuleLoaded(L"jfw.exe"));
    // A shared object mapped into the process counts by its file name.
    EXPECT_TRUE(IsAnyModuleLoaded({L"nvda.exe", L"LIBC.SO.6"}));
    EXPECT_FALSE(IsAnyModuleLoaded({}));
}
