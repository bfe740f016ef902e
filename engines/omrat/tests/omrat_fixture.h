#pragma once
// An Omrat voice object in this process with its own registry store, an
// Eloquence call log and a site, per test. The voice token is the one an
// installation registers, "Eloquence".
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engines/omrat/omrat_ids.h"
#include "engines/omrat/tts_eng_obj.h"
#include "platform/sapi/com_object.h"
#include "platform/sapi/engine_site.h"
#include "platform/sapi/fragment_builder.h"
#include "platform/sapi/voice_token.h"
#include "platform/win/last_error.h"
#include "platform/win/registry.h"
#include "testing/scratch_dir.h"

namespace omrat_test {

class Voice {
public:
    Voice() { EXPECT_EQ(kel::sapi::ComObject<omrat::CTTSEngObj>::Create(&object), S_OK); }
    ~Voice() {
        if (object) object->Release();
    }
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    // Given the installed token, as SAPI does before the first Speak.
    void Start() {
        ISpObjectToken* token = nullptr;
        ASSERT_EQ(kel::sapi::OpenVoiceToken(L"Eloquence", &token), S_OK);
        EXPECT_EQ(object->SetObjectToken(token), S_OK);
        token->Release();
    }
    HRESULT Speak(const SPVTEXTFRAG* first, ISpTTSEngineSite* site) {
        return object->Speak(0, SPDFID_WaveFormatEx, nullptr, first, site);
    }
    HRESULT SpeakText(const std::wstring& text, ISpTTSEngineSite* site) {
        auto fragments = kel::sapi::BuildTextFragments(text);
        return Speak(fragments->First(), site);
    }
    HRESULT SpeakXml(const std::wstring& xml, ISpTTSEngineSite* site) {
        std::wstring error;
        auto fragments = kel::sapi::BuildXmlFragments(xml, error);
        EXPECT_TRUE(fragments) << kel::text::WideToUtf8(error);
        return fragments ? Speak(fragments->First(), site) : E_INVALIDARG;
    }

    kel::sapi::ComObject<omrat::CTTSEngObj>* object = nullptr;
};

class OmratTest : public testing::Test {
protected:
    OmratTest() : dir("omrat") {
        kel::win::SetRegistryFolder(dir.Folder() + L"registry/");
        kel::win::SetRegistryUnprivileged(false);
        callLog = (dir.Path() / "eci-calls.txt").string();
        setenv("KELMORO_ECI_CALL_LOG", callLog.c_str(), 1);
        unsetenv("KELMORO_ECI_FAIL_NEW");
        unsetenv("KELMORO_ECI_DIALECTS");
        unsetenv("KELMORO_HOST_MODULES");
        kel::sapi::VoiceTokenInfo token {L"Eloquence",
                                         L"Eloquence English",
                                         CLSID_EloquenceTTSEngine,
                                         {},
                                         {{L"Name", L"Eloquence"}, {L"Language", L"409"}}};
        EXPECT_EQ(kel::sapi::RegisterVoiceToken(token), S_OK);
    }
    ~OmratTest() override {
        unsetenv("KELMORO_ECI_CALL_LOG");
        unsetenv("KELMORO_ECI_FAIL_NEW");
        unsetenv("KELMORO_HOST_MODULES");
        kel::win::SetRegistryUnprivileged(false);
        kel::win::SetRegistryFolder(L"");
    }

    // The value under the fixed key the engine reads at every Speak.
    void SetValue(const wchar_t* name, DWORD type, const void* data, DWORD size) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE,
                                  L"SOFTWARE\\Microsoft\\Speech\\Voices\\Tokens\\Eloquence\\Attributes", 0, nullptr,
                                  REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
        RegCloseKey(key);
    }
    void SetDword(const wchar_t* name, int32_t value) { SetValue(name, REG_DWORD, &value, sizeof value); }
    void RemoveValues() {
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Speech\\Voices\\Tokens\\Eloquence\\Attributes");
    }

    // The call log's lines that hold `part`, without the instance number.
    std::vector<std::string> Calls(const std::string& part) const {
        std::vector<std::string> lines;
        std::ifstream in(callLog);
        for (std::string line; std::getline(in, line);) {
            if (line.find(part) == std::string::npos) continue;
            size_t space = line.find(' ');
            lines.push_back(space == std::string::npos ? line : line.substr(space + 1));
        }
        return lines;
    }
    std::string LastCall(const std::string& part) const {
        auto lines = Calls(part);
        return lines.empty() ? std::string() : lines.back();
    }
    // The value the engine last sent for a voice parameter of the active voice.
    int Sent(int parameter) const {
        const std::string prefix = "eciSetVoiceParam 0 " + std::to_string(parameter) + " ";
        const std::string line = LastCall(prefix);
        return line.empty() ? INT32_MIN : std::stoi(line.substr(prefix.size()));
    }
    void ClearLog() const { std::ofstream(callLog, std::ios::trunc); }

    kel::testing::ScratchDir dir;
    std::string callLog;
};

inline int Peak(const std::vector<uint8_t>& audio) {
    int peak = 0;
    for (size_t i = 0; i + 1 < audio.size(); i += 2) {
        int s = static_cast<int16_t>(audio[i] | (audio[i + 1] << 8));
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

} // namespace omrat_test
