// speak: the host program. It creates a voice the way a SAPI client does
// (voice token -> engine class -> module -> class factory), speaks text or
// SAPI XML through it and writes a 22,050 Hz 16-bit mono WAV as the audio
// comes (to a file, or to standard output), and on request the events the
// engine sent. Nothing of the audio is kept, so memory stays flat however long
// the text.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "apps/speak/voice_back_end.h"
#include "apps/speak/wave_writer.h"
#include "platform/sapi/engine_site.h"
#include "platform/sapi/fragment_builder.h"
#include "platform/sapi/voice_loader.h"
#include "platform/sapi/voice_token.h"
#include "platform/text/numbers.h"
#include "platform/text/utf.h"
#include "platform/win/known_folders.h"

namespace {

const char* const kHelp =
    "Usage: speak [options] [TEXT...]\n"
    "Speaks Persian text (mixed with English) through a Sembrel voice and writes a WAV file.\n"
    "Without TEXT, or with TEXT \"-\", the text is read from standard input (UTF-8).\n"
    "\n"
    "  -o, --output FILE     the WAV file to write (default: speak.wav; \"-\": standard output),\n"
    "                        written as the audio comes\n"
    "  --voice NAME          the voice: Dalo or Feru, ESpeak (Persian and English through eSpeak),\n"
    "                        Eloquence (English), or a voice token's name (default: Dalo)\n"
    "  --rate N              speaking rate from -10 to 10 (default: 0)\n"
    "  --volume N            volume from 0 to 100 (default: 100)\n"
    "  --xml                 the text is SAPI XML: bookmark, silence, spell, rate, volume, pitch\n"
    "  -f, --file FILE       read the text from FILE (UTF-8)\n"
    "  --events FILE         write the events as tab-separated lines to FILE (\"-\": standard output):\n"
    "                        word, audio byte offset, source offset, length; or\n"
    "                        bookmark, audio byte offset, bookmark name\n"
    "  --abort-after MS      abort the speech after MS milliseconds\n"
    "  --host NAME           behave as if running inside the program NAME (nvda.exe, ttsapp.exe,\n"
    "                        jfw.exe, fsSynth32.exe), as screen readers load the engine\n"
    "  --list-voices         list the registered voices: name, token, display name and what the\n"
    "                        voice speaks through (\"MBROLA 3.3, ir1\", \"formant fallback\", ...)\n"
    "  -h, --help            show this help\n";

int Fail(const std::string& message, int code = 1) {
    std::fprintf(stderr, "speak: %s\n", message.c_str());
    return code;
}

bool Number(const std::string& text, long long low, long long high, long long& value) {
    auto parsed = kel::text::ToInteger(text);
    if (!parsed || *parsed < low || *parsed > high) return false;
    value = *parsed;
    return true;
}

std::string ReadStream(std::istream& in) {
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Name, token, display name and what the voice speaks through.
int ListVoices(const std::wstring& libFolder) {
    auto tokens = kel::sapi::ListVoiceTokens();
    if (tokens.empty()) return Fail("no voices are registered; ./speak registers them when it sets up", 1);
    const kel::voices::VoiceTable voices = kel::voices::VoiceTable::Read(libFolder);
    for (const auto& t : tokens) {
        std::string backEnd = "Eloquence stand-in";
        for (const kel::voices::VoiceFolder& v : voices.Voices())
            if (v.token == t.name) backEnd = speak::VoiceBackEnd(libFolder, v);
        std::printf("%s\t%s\t%s\t%s\n", kel::text::WideToUtf8(t.attributeName.empty() ? t.name : t.attributeName).c_str(),
                    kel::text::WideToUtf8(t.name).c_str(), kel::text::WideToUtf8(t.displayName).c_str(),
                    backEnd.c_str());
    }
    return 0;
}

std::string EventLine(const kel::sapi::SiteEvent& e) {
    if (e.kind == SPEI_TTS_BOOKMARK)
        return "bookmark\t" + std::to_string(e.audioOffset) + "\t" + kel::text::WideToUtf8(e.text);
    if (e.kind == SPEI_WORD_BOUNDARY)
        return "word\t" + std::to_string(e.audioOffset) + "\t" + std::to_string(e.lParam) + "\t" +
               std::to_string(e.wParam);
    return "event" + std::to_string(e.kind) + "\t" + std::to_string(e.audioOffset);
}

} // namespace

int main(int argc, char** argv) {
    std::string output = "speak.wav", voiceName = "Dalo", eventsPath, textFile, host;
    long long rate = 0, volume = 100, abortAfter = -1;
    bool xml = false, list = false;
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        std::string v;
        if (a == "-h" || a == "--help") {
            std::fputs(kHelp, stdout);
            return 0;
        } else if (a == "-o" || a == "--output") {
            if (!next(output)) return Fail(a + " needs a file name", 2);
        } else if (a == "--voice") {
            if (!next(voiceName)) return Fail("--voice needs a name", 2);
        } else if (a == "--rate") {
            if (!next(v) || !Number(v, -10, 10, rate)) return Fail("--rate needs a number from -10 to 10", 2);
        } else if (a == "--volume") {
            if (!next(v) || !Number(v, 0, 100, volume)) return Fail("--volume needs a number from 0 to 100", 2);
        } else if (a == "--abort-after") {
            if (!next(v) || !Number(v, 0, 86400000, abortAfter)) return Fail("--abort-after needs milliseconds", 2);
        } else if (a == "--events") {
            if (!next(eventsPath)) return Fail("--events needs a file name", 2);
        } else if (a == "-f" || a == "--file") {
            if (!next(textFile)) return Fail(a + " needs a file name", 2);
        } else if (a == "--host") {
            if (!next(host)) return Fail("--host needs a program name", 2);
        } else if (a == "--xml") {
            xml = true;
        } else if (a == "--list-voices") {
            list = true;
        } else if (a.size() > 1 && a[0] == '-' && a != "-") {
            return Fail("unknown option " + a + " (see speak --help)", 2);
        } else {
            words.push_back(a);
        }
    }
    if (output == "-" && eventsPath == "-")
        return Fail("the audio and the events cannot both go to standard output", 2);
    if (list) {
        static const int anchor = 0;
        return ListVoices(kel::win::ModuleFolder(&anchor) + L"../lib/");
    }

    std::string text;
    if (!textFile.empty()) {
        std::ifstream in(textFile, std::ios::binary);
        if (!in) return Fail("cannot read " + textFile);
        text = ReadStream(in);
    } else if (words.empty() || (words.size() == 1 && words[0] == "-")) {
        text = ReadStream(std::cin);
    } else {
        for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
    }
    std::wstring wide = kel::text::Utf8ToWide(text);
    text = std::string();

    std::unique_ptr<kel::sapi::FragmentList> fragments;
    if (xml) {
        std::wstring error;
        fragments = kel::sapi::BuildXmlFragments(wide, error);
        if (!fragments) return Fail("the SAPI XML cannot be read: " + kel::text::WideToUtf8(error), 2);
    } else {
        fragments = kel::sapi::BuildTextFragments(wide);
    }

    // The engine recognises its host program by the modules loaded in the process.
    if (!host.empty()) setenv("KELMORO_HOST_MODULES", host.c_str(), 1);

    kel::sapi::Voice voice;
    std::wstring error;
    HRESULT hr = kel::sapi::CreateVoice(kel::text::Utf8ToWide(voiceName), voice, error);
    // This system's voices may be named without their tokens' prefix ("ESpeak").
    if (hr == SPERR_NOT_FOUND) {
        std::wstring prefixedError;
        HRESULT prefixed =
            kel::sapi::CreateVoice(L"Kelmoro3-" + kel::text::Utf8ToWide(voiceName), voice, prefixedError);
        if (prefixed != SPERR_NOT_FOUND) {
            hr = prefixed;
            error = prefixedError;
        }
    }
    if (FAILED(hr)) return Fail(kel::text::WideToUtf8(error));
    if (hr != S_OK) return Fail("the voice " + voiceName + " did not start (see the messages above)");

    GUID formatId {};
    WAVEFORMATEX* format = nullptr;
    if (FAILED(voice.engine->GetOutputFormat(&SPDFID_WaveFormatEx, nullptr, &formatId, &format)) || !format)
        return Fail("the voice gave no output format");
    WAVEFORMATEX waveFormat = *format;
    CoTaskMemFree(format);

    // The audio goes to the file as it comes, and so do the events.
    speak::WaveStream wave;
    std::string writeError;
    if (!wave.Open(output, waveFormat, writeError)) return Fail(writeError);
    std::FILE* events = nullptr;
    if (eventsPath == "-")
        events = stdout;
    else if (!eventsPath.empty() && !(events = std::fopen(eventsPath.c_str(), "wb")))
        return Fail("cannot write " + eventsPath + ": " + std::strerror(errno));
    bool eventsFailed = false;

    kel::sapi::CEngineSite site;
    site.SetAudioSink([&wave](const uint8_t* data, size_t bytes) { return wave.Append(data, bytes); });
    site.SetEventSink([&](const kel::sapi::SiteEvent& e) {
        if (!events) return true;
        const std::string line = EventLine(e) + "\n";
        eventsFailed = eventsFailed || std::fwrite(line.data(), 1, line.size(), events) != line.size();
        return !eventsFailed;
    });
    site.SetRate(static_cast<LONG>(rate));
    site.SetVolume(static_cast<USHORT>(volume));
    if (abortAfter >= 0) site.AbortAfter(std::chrono::milliseconds(abortAfter));
    if (fragments->First()) voice.engine->Speak(0, formatId, &waveFormat, fragments->First(), &site);

    if (!wave.Finish(writeError)) return Fail(writeError);
    if (events) {
        eventsFailed = std::fflush(events) != 0 || eventsFailed;
        if (events != stdout) eventsFailed = std::fclose(events) != 0 || eventsFailed;
        if (eventsFailed) return Fail("cannot write " + eventsPath);
    }
    if (site.BytesWritten() == 0 && fragments->First())
        std::fprintf(stderr,
                     "speak: the voice produced no audio for this text (nothing speakable, or aborted); "
                     "%s holds no samples.\n",
                     output == "-" ? "the output" : output.c_str());
    return 0;
}
