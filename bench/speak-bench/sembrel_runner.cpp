#include "bench/speak-bench/sembrel_runner.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/speak-bench/audio_receiver.h"
#include "bench/speak-bench/bench_site.h"
#include "platform/sapi/fragment_builder.h"
#include "platform/sapi/voice_loader.h"
#include "platform/text/utf.h"

namespace bench {
namespace {

// Whether this process runs the MBROLA program (a voice started it).
bool RunsMbrolaProgram() {
    const std::string self = std::to_string(getpid());
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        std::ifstream stat(entry.path() / "stat");
        std::string pid, command, state, parent;
        if (stat >> pid >> command >> state >> parent && parent == self && command == "(mbrola)") return true;
    }
    return false;
}

} // namespace

VoiceSample RunSembrel(const wchar_t* name, const char* backEnd, const std::vector<BenchText>& texts) {
    VoiceSample result;
    const Clock::time_point t0 = Clock::now();
    kel::sapi::Voice voice;
    std::wstring error;
    HRESULT hr = kel::sapi::CreateVoice(name, voice, error);
    result.startMs = Ms(Clock::now() - t0);
    if (hr != S_OK) {
        result.error = "the voice " + kel::text::WideToUtf8(name) + " did not start (" + kel::text::WideToUtf8(error) +
                       "); register it with build/bin/speak-setup";
        return result;
    }
    GUID formatId {};
    WAVEFORMATEX* format = nullptr;
    if (FAILED(voice.engine->GetOutputFormat(&SPDFID_WaveFormatEx, nullptr, &formatId, &format)) || !format) {
        result.error = "the voice gave no output format";
        return result;
    }
    WAVEFORMATEX wave = *format;
    CoTaskMemFree(format);
    result.backEnd = RunsMbrolaProgram() ? "MBROLA program" : backEnd;
    result.texts = MeasureTexts(texts, wave.nAvgBytesPerSec, [&](const std::string& text, uint64_t abortAtByte) {
        auto fragments = kel::sapi::BuildTextFragments(kel::text::Utf8ToWide(text));
        AudioReceiver receiver(abortAtByte);
        BenchSite site(receiver);
        const Clock::time_point requested = Clock::now();
        voice.engine->Speak(0, formatId, &wave, fragments->First(), &site);
        return receiver.Finish(requested, Clock::now());
    });
    result.ok = true;
    return result;
}

} // namespace bench
