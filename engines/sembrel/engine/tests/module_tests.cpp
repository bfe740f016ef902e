// libsembrel.so as a host uses it: registered, created through its voice
// token, started, released. This program defines a function named Load of its
// own, visible to the dynamic linker, which must never be called in place of
// the text-analysis library's.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <fstream>

#include "dravik/dravik.h"
#include "engines/sembrel/engine/sembrel_ids.h"
#include "engines/sembrel/engine/tests/install_fixture.h"
#include "platform/sapi/engine_site.h"
#include "platform/sapi/fragment_builder.h"
#include "platform/sapi/registry_values.h"
#include "platform/sapi/server_registration.h"
#include "platform/sapi/voice_loader.h"
#include "platform/sapi/voice_token.h"

using namespace kel::sapi;
using sembrel_test::InstallFolder;

namespace {
int g_hostLoadCalls = 0;
} // namespace

extern "C" __attribute__((visibility("default"), used)) CTextAnalyzer* Load(const wchar_t*, uint32_t, int32_t, uint32_t,
                                                                            int32_t) {
    ++g_hostLoadCalls;
    return nullptr;
}

namespace {

class Module : public testing::Test {
protected:
    explicit Module(bool fakeDravik = true) : install("sembrel-module", fakeDravik) {
        install.Copy(SEMBREL_LIBRARY, "libsembrel.so");
        registry = install.folder.dir.Folder() + L"registry/";
        SetRegistryFolderForAll();
        library_ = dlopen((install.install / "libsembrel.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(library_, nullptr) << dlerror();
        auto reg = reinterpret_cast<DllRegisterServerFn>(dlsym(library_, "DllRegisterServer"));
        EXPECT_EQ(reg(), S_OK);
        canUnload = reinterpret_cast<DllCanUnloadNowFn>(dlsym(library_, "DllCanUnloadNow"));
    }
    ~Module() override { kel::win::SetRegistryFolder(L""); }

    // The engine's copy of the registry layer finds registry/ beside its folder.
    void SetRegistryFolderForAll() { kel::win::SetRegistryFolder(registry); }

    void AddToken(const std::wstring& name, StringValues values) {
        ASSERT_EQ(RegisterVoiceToken({name, name, CLSID_BrovaTTSEngine, values, {{L"Name", name}}}), S_OK);
    }

    InstallFolder install;
    std::wstring registry;
    DllCanUnloadNowFn canUnload = nullptr;

private:
    void* library_ = nullptr;
};

class ModuleWithDravik : public Module {
protected:
    ModuleWithDravik() : Module(false) {}
};

std::string ReadLog(const std::string& folder) {
    std::string all;
    if (!std::filesystem::exists(folder)) return all;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        all += std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return all;
}

} // namespace

TEST_F(Module, ExportsOnlyTheFourEntryPoints) {
    void* library = dlopen((install.install / "libsembrel.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    for (const char* name : {"DllGetClassObject", "DllCanUnloadNow", "DllRegisterServer", "DllUnregisterServer"})
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    for (const char* name : {"Load", "GetLastError", "RegOpenKeyExW", "MessageBoxW", "CoTaskMemAlloc"})
        EXPECT_EQ(dlsym(library, name), nullptr) << name;
    dlclose(library);
}

TEST_F(Module, RegistrationNamesThisModule) {
    std::wstring module = RegisteredModulePath(CLSID_BrovaTTSEngine);
    EXPECT_EQ(module, kel::text::Utf8ToWide(std::filesystem::canonical(install.install / "libsembrel.so").string()));
    EXPECT_EQ(ReadStringValue(HKEY_CLASSES_ROOT, L"Sembrel.BrovaTTSEngine\\CurVer", L""), L"Sembrel.BrovaTTSEngine.2");
    EXPECT_EQ(ReadStringValue(HKEY_CLASSES_ROOT, L"Sembrel.BrovaTTSEngine.2", L""), L"BrovaTTSEngine Class");
    EXPECT_EQ(ReadStringValue(HKEY_CLASSES_ROOT, L"CLSID\\" + GuidToString(CLSID_BrovaTTSEngine) + L"\\InprocServer32",
                              L"ThreadingModel"),
              L"both");
}

TEST_F(Module, AVoiceStartsOnceAndLogsWhenAskedTo) {
    install.WriteVoicesIni("[voice0]\ntoken-id=Kelmoro3-Dalo\nen-name=Dalo\n");
    AddToken(L"Kelmoro3-Dalo", {{L"Voice", L"ir1"}, {L"DebugMode", L"1"}});
    Voice voice;
    std::wstring error;
    ASSERT_EQ(CreateVoice(L"Kelmoro3-Dalo", voice, error), S_OK) << testing::PrintToString(error);
    ComPtr<ISpObjectWithToken> withToken;
    ASSERT_EQ(voice.engine->QueryInterface(IID_ISpObjectWithToken, withToken.PutVoid()), S_OK);
    EXPECT_EQ(withToken->SetObjectToken(voice.token.Get()), S_OK) << "a second token changes nothing";
    ComPtr<ISpObjectToken> token;
    ASSERT_EQ(withToken->GetObjectToken(token.Put()), S_OK);
    EXPECT_EQ(token.Get(), voice.token.Get());

    CEngineSite site;
    auto fragments = BuildTextFragments(L"سلام دنیا");
    EXPECT_EQ(voice.engine->Speak(0, SPDFID_WaveFormatEx, nullptr, fragments->First(), &site), S_OK);
    EXPECT_EQ(voice.engine->Speak(0, SPDFID_WaveFormatEx, nullptr, fragments->First(), nullptr), S_OK);
    std::string log = ReadLog(install.LogFolder());
    EXPECT_EQ(log.find("Dalo loaded correctly!\r\n"), log.find("\r\n") + 2) << log;
    EXPECT_NE(log.find("Set object token call again in same thread!\r\n"), std::string::npos);
    EXPECT_NE(log.find(";سلام دنیا\r\n"), std::string::npos);
    EXPECT_EQ(install.DravikCalls().find("Load"), 0u) << "one start only";
    EXPECT_EQ(install.DravikCalls().rfind("Load"), 0u);
    EXPECT_EQ(g_hostLoadCalls, 0);
    EXPECT_EQ(dlopen("libespeak-ng.so.1", RTLD_NOW | RTLD_NOLOAD), nullptr)
        << "a diphone voice loads no eSpeak, nor the audio and X11 libraries it brings";
    EXPECT_EQ(dlopen("libflite.so.1", RTLD_NOW | RTLD_NOLOAD), nullptr) << "nor flite, before any English";
}

TEST_F(Module, WithoutDebugModeNothingIsLoggedAndAMissingVoiceUsesIr1) {
    AddToken(L"Plain", {{L"DebugMode", L"0"}});
    Voice voice;
    std::wstring error;
    EXPECT_EQ(CreateVoice(L"Plain", voice, error), S_OK) << "the default database ir1 is there";
    EXPECT_EQ(ReadLog(install.LogFolder()), "");
}

TEST_F(Module, AFailedStartAnswersEverySpeakAtOnce) {
    AddToken(L"Broken", {{L"Voice", L"no-such-db"}, {L"DebugMode", L"1"}});
    Voice voice;
    std::wstring error;
    EXPECT_EQ(CreateVoice(L"Broken", voice, error), S_FALSE);
    CEngineSite site;
    auto fragments = BuildTextFragments(L"x");
    EXPECT_EQ(voice.engine->Speak(0, SPDFID_WaveFormatEx, nullptr, fragments->First(), &site), S_FALSE);
    EXPECT_NE(ReadLog(install.LogFolder()).find("cannot open the MBROLA voice database"), std::string::npos);
}

TEST_F(Module, CreatedAndReleasedManyTimes) {
    install.WriteVoicesIni("[voice0]\ntoken-id=Kelmoro3-Dalo\nen-name=Dalo\n");
    AddToken(L"Kelmoro3-Dalo", {{L"Voice", L"ir1"}, {L"DebugMode", L"1"}});
    AddToken(L"Broken", {{L"Voice", L"no-such-db"}});
    for (int i = 0; i < 25; ++i) {
        Voice good, bad;
        std::wstring error;
        ASSERT_EQ(CreateVoice(L"Kelmoro3-Dalo", good, error), S_OK);
        ASSERT_EQ(CreateVoice(L"Broken", bad, error), S_FALSE);
        CEngineSite site;
        auto fragments = BuildTextFragments(L"متن");
        good.engine->Speak(0, SPDFID_WaveFormatEx, nullptr, fragments->First(), &site);
        EXPECT_EQ(canUnload(), S_FALSE);
    }
    EXPECT_EQ(canUnload(), S_OK) << "every object was released";
    std::string calls = install.DravikCalls();
    size_t loads = 0, unloads = 0;
    for (size_t at = 0; (at = calls.find("Load ", at)) != std::string::npos; ++at) ++loads;
    for (size_t at = 0; (at = calls.find("Unload", at)) != std::string::npos; ++at) ++unloads;
    EXPECT_EQ(loads, 50u);
    EXPECT_EQ(unloads, loads) << "every handle, of good and failed starts, was given back";
}

TEST_F(ModuleWithDravik, TheLibrarysLoadAnswersNotTheHostsAndMissingSettingsFail) {
    // The fixture's data has no prosody models: the reading without them.
    install.WriteVoicesIni("[general]\nsystemmode=2\n[voice0]\ntoken-id=Kelmoro3-Dalo\nen-name=Dalo\n");
    AddToken(L"Kelmoro3-Dalo", {{L"Voice", L"ir1"}});
    {
        Voice voice;
        std::wstring error;
        EXPECT_EQ(CreateVoice(L"Kelmoro3-Dalo", voice, error), S_OK);
    }
    EXPECT_EQ(g_hostLoadCalls, 0);

    install.Remove("settings.xml");
    Voice voice;
    std::wstring error;
    EXPECT_EQ(CreateVoice(L"Kelmoro3-Dalo", voice, error), S_FALSE) << "no settings document, no voice";
    EXPECT_EQ(g_hostLoadCalls, 0);
}
