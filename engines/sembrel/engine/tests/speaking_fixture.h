#pragma once
// One started voice for the speaking tests: its engine (in an installed
// folder with the recording analysis library, scripted to analyse, and the
// MBROLA stand-in), a voice object as the owner whose audio callback writes
// to a host site and whose lock the engine's folder watcher takes, and a
// request spoken as the voice object speaks it, under that lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engines/sembrel/engine/speak_engine.h"
#include "engines/sembrel/engine/tests/install_fixture.h"
#include "engines/sembrel/engine/tts_eng_obj.h"
#include "platform/sapi/com_object.h"
#include "platform/sapi/engine_site.h"
#include "platform/sapi/fragment_builder.h"
#include "platform/text/utf.h"

namespace sembrel_test {

inline const wchar_t* const kDaloToken =
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\Voices\\Tokens\\Kelmoro3-Dalo";
inline const wchar_t* const kFeruToken =
    L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\Voices\\Tokens\\Kelmoro3-Feru";

struct Spoken {
    std::vector<int16_t> samples;
    std::vector<kel::sapi::SiteEvent> events;
    std::vector<kel::sapi::SiteEvent> Words() const {
        std::vector<kel::sapi::SiteEvent> out;
        for (const auto& e : events)
            if (e.kind == SPEI_WORD_BOUNDARY) out.push_back(e);
        return out;
    }
};

struct Request {
    int rate = 0;     // SAPI rate
    int volume = 100; // SAPI volume
    uint64_t abortAfterBytes = UINT64_MAX;
};

class Speaker {
public:
    Speaker(const InstallFolder& install, const wchar_t* token = kDaloToken, const wchar_t* database = L"ir1",
            sembrel::HostMode hostMode = sembrel::HostMode::Other)
        : Speaker(install.Folder(), token, database, hostMode) {}
    // A voice of the engine folder given (ending in '/').
    Speaker(const std::wstring& folder, const wchar_t* token, const wchar_t* database, sembrel::HostMode hostMode) {
        EXPECT_EQ(kel::sapi::ComObject<sembrel::CTTSEngObj>::Create(&object_), S_OK);
        sembrel::EngineEnvironment env = sembrel::EngineEnvironment::Default();
        env.moduleFolder = folder;
        engine = std::make_unique<CSpeakEngine>(env);
        engine->SetObjectLock(object_->Lock());
        std::lock_guard lock(*object_->Lock()); // as SetObjectToken holds it
        engine->SetHostMode(hostMode);
        started = engine->Init(&format_, CoTaskMemStrDup(token), database);
        engine->SetCallbacks(&sembrel::CTTSEngObj::OnAudio, &sembrel::CTTSEngObj::OnEnglishFragments);
        engine->RegisterSentenceCallback();
    }
    ~Speaker() {
        engine.reset();
        if (object_) object_->Release();
    }

    // Speaks SAPI's fragments as the voice object does.
    Spoken Speak(const SPVTEXTFRAG* first, const Request& request = {}) {
        std::lock_guard lock(*object_->Lock());
        kel::sapi::CEngineSite site;
        site.AbortAfterBytes(request.abortAfterBytes);
        object_->SetSiteForTesting(&site);
        engine->SetOwner(object_);
        engine->RegisterSentenceCallback();
        engine->SetOutputSite(&site);
        engine->SetSapiVolume(static_cast<uint32_t>(request.volume));
        engine->SetSapiRate(request.rate);
        engine->SetSapiPitch(std::min(engine->Settings().pitch / 5 - 10, 100));
        engine->SpeakFragments(first);
        engine->SetOutputSite(nullptr);
        object_->SetSiteForTesting(nullptr);
        Spoken out;
        std::vector<uint8_t> bytes = site.Audio();
        out.samples.resize(bytes.size() / 2);
        for (size_t i = 0; i < out.samples.size(); ++i)
            out.samples[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        out.events = site.Events();
        return out;
    }
    Spoken SpeakText(const std::wstring& text, const Request& request = {}) {
        auto list = kel::sapi::BuildTextFragments(text);
        return Speak(list->First(), request);
    }
    Spoken SpeakXml(const std::wstring& xml, const Request& request = {}) {
        std::wstring error;
        auto list = kel::sapi::BuildXmlFragments(xml, error);
        EXPECT_TRUE(list) << kel::text::WideToUtf8(error);
        return list ? Speak(list->First(), request) : Spoken {};
    }

    // Output bytes of lines lasting ms at the normal rate, as MBROLA times
    // them at this voice's time ratio and the resampler stretches them.
    int64_t BytesFor(double ms) const {
        const double voiceSamples = std::llround(ms * engine->TimeRatioValue() * 16000 / 1000.0);
        return std::llround(voiceSamples * 22050 / 16000) * 2;
    }

    bool started = false;
    std::unique_ptr<CSpeakEngine> engine;

private:
    kel::sapi::ComObject<sembrel::CTTSEngObj>* object_ = nullptr;
    WAVEFORMATEX format_ {WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
};

} // namespace sembrel_test
