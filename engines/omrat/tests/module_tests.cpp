// libomrat.so as a host meets it: its exports and registration, a voice made
// through its token, and the whole set-up: speak-setup registers the voice
// and its settings, and the host program speaks English with it.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <flite/flite.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "engines/omrat/eloquence_registry.h"
#include "engines/omrat/omrat_ids.h"
#include "platform/mbrola/tests/audio_measure.h"
#include "platform/sapi/engine_site.h"
#include "platform/sapi/fragment_builder.h"
#include "platform/sapi/registry_values.h"
#include "platform/sapi/server_registration.h"
#include "platform/sapi/voice_loader.h"
#include "platform/sapi/voice_token.h"
#include "platform/win/last_error.h"
#include "testing/scratch_dir.h"

extern "C" {
cst_voice* register_cmu_us_kal16(const char* voxdir);
extern cst_voice* cmu_us_kal16_diphone;
}

using namespace kel::sapi;

namespace {

// How long flite itself speaks a text with the American English voice, in seconds.
// How long flite's own output of text sounds, without its pauses at the edges.
double FliteSeconds(const char* text) {
    flite_init();
    cst_voice* voice = register_cmu_us_kal16(nullptr);
    cmu_us_kal16_diphone = nullptr;
    cst_wave* wave = flite_text_to_wave(text, voice);
    const std::vector<short> samples(wave->samples, wave->samples + wave->num_samples);
    double seconds = static_cast<double>(kel::testing::SpanOfSound(samples, 330).Length()) / wave->sample_rate;
    delete_wave(wave);
    delete_voice(voice);
    return seconds;
}

std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
    return out;
}

struct Wave {
    uint16_t channels = 0, bits = 0;
    uint32_t rate = 0;
    std::vector<int16_t> samples;
};

Wave ReadWave(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Wave wave;
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0) return wave;
    auto u16 = [&](size_t at) { return static_cast<uint16_t>(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8); };
    auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at) | uint32_t(u16(at + 2)) << 16); };
    for (size_t at = 12; at + 8 <= bytes.size();) {
        std::string id = bytes.substr(at, 4);
        uint32_t size = u32(at + 4);
        if (id == "fmt ") {
            wave.channels = u16(at + 10);
            wave.rate = u32(at + 12);
            wave.bits = u16(at + 22);
        } else if (id == "data") {
            for (size_t i = at + 8; i + 1 < at + 8 + size && i + 1 < bytes.size(); i += 2)
                wave.samples.push_back(static_cast<int16_t>(u16(i)));
        }
        at += 8 + size + (size & 1);
    }
    return wave;
}

int Peak(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

class OmratModule : public testing::Test {
protected:
    OmratModule() : dir("omrat-module") {
        // Both this program's registry layer and the engine's own copy read the store from here.
        setenv("KELMORO_REGISTRY_DIR", kel::text::WideToUtf8(dir.Folder() + L"registry").c_str(), 1);
        setenv("KELMORO_USER_DIR", kel::text::WideToUtf8(dir.Folder() + L"user/").c_str(), 1);
        unsetenv("KELMORO_ECI_CALL_LOG");
        kel::win::SetRegistryFolder(L"");
    }
    ~OmratModule() override {
        unsetenv("KELMORO_REGISTRY_DIR");
        unsetenv("KELMORO_USER_DIR");
    }

    std::optional<DWORD> ReadDword(const wchar_t* name) const {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, omrat::kEloquenceAttributesKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return std::nullopt;
        DWORD type = 0, value = 0, size = sizeof value;
        LSTATUS status = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
        RegCloseKey(key);
        if (status != ERROR_SUCCESS || type != REG_DWORD) return std::nullopt;
        return value;
    }

    kel::testing::ScratchDir dir;
};

TEST_F(OmratModule, ExportsOnlyTheServerEntryPointsAndRegistersItsClass) {
    std::set<std::string> exported;
    std::string listing = Output("nm -D --defined-only " OMRAT_LIBRARY);
    for (size_t at = 0; at < listing.size();) {
        size_t end = listing.find('\n', at);
        std::string line = listing.substr(at, end - at);
        if (size_t space = line.rfind(' '); space != std::string::npos) exported.insert(line.substr(space + 1));
        at = end == std::string::npos ? listing.size() : end + 1;
    }
    EXPECT_EQ(exported, (std::set<std::string> {"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer",
                                                "DllUnregisterServer"}));

    void* library = dlopen(OMRAT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto registerServer = reinterpret_cast<DllRegisterServerFn>(dlsym(library, "DllRegisterServer"));
    auto getClassObject = reinterpret_cast<DllGetClassObjectFn>(dlsym(library, "DllGetClassObject"));
    auto canUnload = reinterpret_cast<DllCanUnloadNowFn>(dlsym(library, "DllCanUnloadNow"));
    ASSERT_EQ(registerServer(), S_OK);

    char* real = realpath(OMRAT_LIBRARY, nullptr);
    EXPECT_EQ(RegisteredModulePath(CLSID_EloquenceTTSEngine), kel::text::Utf8ToWide(real));
    std::free(real);
    const std::wstring classKey = L"CLSID\\" + GuidToString(CLSID_EloquenceTTSEngine);
    EXPECT_EQ(ReadStringValue(HKEY_CLASSES_ROOT, classKey, L""), L"EloquenceTTSEngine Class");
    EXPECT_EQ(ReadStringValue(HKEY_CLASSES_ROOT, classKey + L"\\ProgID", L""), L"Omrat.EloquenceTTSEngine.1");
    EXPECT_EQ(ReadStringValue(HKEY_CLASSES_ROOT, classKey + L"\\VersionIndependentProgID", L""),
              L"Omrat.EloquenceTTSEngine");
    EXPECT_EQ(ReadStringValue(HKEY_CLASSES_ROOT, classKey + L"\\InprocServer32", L"ThreadingModel"), L"both");
    EXPECT_EQ(ReadStringValue(HKEY_CLASSES_ROOT, classKey + L"\\TypeLib", L""), GuidToString(LIBID_OmratLib));
    EXPECT_EQ(ReadStringValue(HKEY_CLASSES_ROOT, L"Omrat.EloquenceTTSEngine\\CurVer", L""),
              L"Omrat.EloquenceTTSEngine.1");
    EXPECT_EQ(ReadStringValue(HKEY_CLASSES_ROOT, L"Omrat.EloquenceTTSEngine.1\\CLSID", L""),
              GuidToString(CLSID_EloquenceTTSEngine));

    void* factory = nullptr;
    EXPECT_EQ(getClassObject(GUID_NULL, IID_IClassFactory, &factory), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(factory, nullptr);

    ASSERT_EQ(RegisterVoiceToken(
                  {L"Eloquence", L"Eloquence English", CLSID_EloquenceTTSEngine, {}, {{L"Name", L"Eloquence"}}}),
              S_OK);
    EXPECT_EQ(canUnload(), S_OK);
    {
        Voice voice;
        std::wstring error;
        ASSERT_EQ(CreateVoice(L"Eloquence", voice, error), S_OK) << kel::text::WideToUtf8(error);
        EXPECT_EQ(canUnload(), S_FALSE);
        CEngineSite site;
        auto fragments = BuildTextFragments(L"Hello world");
        EXPECT_EQ(voice.engine->Speak(0, SPDFID_WaveFormatEx, nullptr, fragments->First(), &site), S_OK);
        EXPECT_GT(site.BytesWritten(), 22050u / 2);
    }
    EXPECT_EQ(canUnload(), S_OK);
}

TEST_F(OmratModule, SetupRegistersTheVoiceAndTheHostSpeaksEnglishWithIt) {
    const std::string scratch = dir.Path().string();
    ASSERT_EQ(std::system(SPEAK_SETUP_PROGRAM " > /dev/null"), 0);
    EXPECT_EQ(ReadDword(omrat::kSpeakLanguageValue), 0u);
    EXPECT_EQ(ReadDword(omrat::kDefaultRateValue), 57u);

    const std::string wav = scratch + "/hello.wav";
    ASSERT_EQ(std::system((std::string(SPEAK_PROGRAM) + " --voice Eloquence \"Hello world\" -o " + wav).c_str()), 0);
    Wave hello = ReadWave(wav);
    EXPECT_EQ(hello.rate, 22050u);
    EXPECT_EQ(hello.channels, 1);
    EXPECT_EQ(hello.bits, 16);
    EXPECT_GT(Peak(hello.samples), 1000);
    // Rate 0 is Eloquence's speed 57, a little quicker than flite's own pace.
    double ratio = static_cast<double>(kel::testing::SpanOfSound(hello.samples, 330).Length()) / 22050.0 /
                   FliteSeconds("Hello world");
    EXPECT_GT(ratio, 0.75);
    EXPECT_LT(ratio, 1.15);

    const std::string events = scratch + "/events.tsv";
    ASSERT_EQ(
        std::system((std::string(SPEAK_PROGRAM) + " --voice Eloquence --xml 'Hello <bookmark mark=\"5\"/>world' " +
                     "-o " + scratch + "/marks.wav --events " + events)
                        .c_str()),
        0);
    std::ifstream in(events);
    std::string line, kind, offset, name;
    ASSERT_TRUE(std::getline(in, line));
    std::istringstream fields(line);
    std::getline(fields, kind, '\t');
    std::getline(fields, offset, '\t');
    std::getline(fields, name, '\t');
    EXPECT_EQ(kind, "bookmark");
    EXPECT_EQ(name, "5");
    const size_t bytes = ReadWave(scratch + "/marks.wav").samples.size() * 2;
    EXPECT_GT(std::stoul(offset), bytes / 5);
    EXPECT_LT(std::stoul(offset), bytes);
    EXPECT_EQ(std::stoul(offset) % 2, 0u);
    EXPECT_FALSE(std::getline(in, line)) << "one event per bookmark";

    // A value the user set survives the next set-up.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, omrat::kEloquenceAttributesKey, 0, KEY_WRITE, &key), ERROR_SUCCESS);
    DWORD british = 1;
    RegSetValueExW(key, omrat::kSpeakLanguageValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&british),
                   sizeof british);
    RegCloseKey(key);
    ASSERT_EQ(std::system(SPEAK_SETUP_PROGRAM " > /dev/null"), 0);
    EXPECT_EQ(ReadDword(omrat::kSpeakLanguageValue), 1u);
    EXPECT_EQ(ReadDword(omrat::kDefaultRateValue), 57u);
}

void SetSpeakLanguage(DWORD dialect) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, omrat::kEloquenceAttributesKey, 0, KEY_WRITE, &key), ERROR_SUCCESS);
    RegSetValueExW(key, omrat::kSpeakLanguageValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dialect),
                   sizeof dialect);
    RegCloseKey(key);
}

// The exit status of speak with the voice Eloquence on the text of a file.
int SpeakFile(const std::string& folder, const std::string& text) {
    std::ofstream(folder + "/text.txt", std::ios::binary) << text;
    int status = std::system((std::string(SPEAK_PROGRAM) + " --voice Eloquence -f " + folder + "/text.txt -o " +
                              folder + "/out.wav 2> /dev/null")
                                 .c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string Repeat(const std::string& unit, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i) text += unit;
    return text;
}

// Runs that once overflowed a buffer in flite's tokeniser and ended the host.
TEST_F(OmratModule, LongPunctuationAndPersianRunsEndOnEveryDialect) {
    const std::string scratch = dir.Path().string();
    ASSERT_EQ(std::system(SPEAK_SETUP_PROGRAM " > /dev/null"), 0);
    // Each ends with audio (0) or with speak saying the voice gave none (3):
    // Persian letters reach an English voice as "?", and marks alone, which
    // some dialects say and others leave silent. Never a crash.
    const struct {
        const char* name;
        std::string text;
        int status;
    } texts[] = {
        {"400 ?", std::string(400, '?'), -1},
        {"400 !", std::string(400, '!'), -1},
        {"1,000 .", std::string(1000, '.'), -1},
        {"1,000 Persian letters", Repeat("\u0628", 1000), -1},
    };
    for (DWORD dialect : {0u, 1u, 6u}) {
        SetSpeakLanguage(dialect);
        for (const auto& t : texts) {
            SCOPED_TRACE(std::string(t.name) + " on dialect " + std::to_string(dialect));
            const int status = SpeakFile(scratch, t.text);
            if (t.status < 0)
                EXPECT_TRUE(status == 0 || status == 3) << status;
            else
                EXPECT_EQ(status, t.status);
        }
    }
}

// flite's time grows with the square of what one of its calls gets, so the
// work is counted in the calls the stand-in's log shows: twice the text takes
// at most twice the calls, each within flite's bounds.
TEST_F(OmratModule, FlitesWorkGrowsLinearlyWithALongSentenceOrWord) {
    const std::string scratch = dir.Path().string();
    ASSERT_EQ(std::system(SPEAK_SETUP_PROGRAM " > /dev/null"), 0);
    const std::string log = scratch + "/calls.log";
    setenv("KELMORO_ECI_CALL_LOG", log.c_str(), 1);
    // A word of Persian letters reaches the stand-in as one token of "?".
    const std::pair<std::string, size_t> cases[] = {{"go ", 350}, {"\u0628", 1100}};
    for (const auto& [unit, times] : cases) {
        SCOPED_TRACE(unit);
        size_t calls[2] = {};
        for (int twice = 0; twice < 2; ++twice) {
            std::remove(log.c_str());
            // The Persian word leaves the English voice without audio (3).
            ASSERT_EQ(SpeakFile(scratch, Repeat(unit, times * (twice + 1))), unit == "go " ? 0 : 3);
            std::ifstream in(log);
            for (std::string line; std::getline(in, line);) {
                size_t quote = line.find(" \"");
                if (line.find(" speak flite ") == std::string::npos || quote == std::string::npos) continue;
                ++calls[twice];
                std::string spoken = line.substr(quote + 2, line.size() - quote - 3);
                EXPECT_LE(spoken.size(), 1000u);
                std::istringstream tokens(spoken);
                for (std::string token; tokens >> token;) EXPECT_LE(token.size(), 64u);
            }
        }
        EXPECT_GT(calls[0], 1u);
        EXPECT_LE(calls[1], 2 * calls[0] + 1);
    }
    unsetenv("KELMORO_ECI_CALL_LOG");
}

} // namespace
