// speak: the host program. It creates a voice the way a SAPI client does
// (voice token -> engine class -> module -> class factory), speaks text or
// SAPI XML through it and writes a 22,050 Hz 16-bit mono WAV as the audio
// comes (to a file, or to standard output), and on request the events the
// engine sent. Nothing of the audio is kept, so memory stays flat however long
// the text.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/speak/event_line.h"
#include "apps/speak/output_file.h"
#include "apps/speak/text_input.h"
#include "apps/speak/unfinished_files.h"
#include "apps/speak/voice_back_end.h"
#include "apps/speak/wave_writer.h"
#include "platform/sapi/engine_site.h"
#include "platform/sapi/fragment_builder.h"
#include "platform/sapi/voice_loader.h"
#include "platform/sapi/voice_token.h"
#include "platform/text/ascii_case.h"
#include "platform/text/numbers.h"
#include "platform/text/utf.h"
#include "platform/win/known_folders.h"
#include "platform/win/last_error.h"
#include "platform/win/registry.h"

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
    "  --max-input SIZE      refuse a text longer than SIZE bytes, from arguments, a file or standard\n"
    "                        input (K, M or G may follow the number; default: 64M)\n"
    "  --events FILE         write the events as tab-separated lines to FILE (\"-\": standard output):\n"
    "                        word, audio byte offset, source offset, length; or\n"
    "                        bookmark, audio byte offset, bookmark name (a tab, line break or\n"
    "                        backslash in it written as \\t, \\n, \\r or \\\\, any other control\n"
    "                        character as \\u and four hex digits, such as \\u001b)\n"
    "  --abort-after MS      abort the speech after MS milliseconds\n"
    "  --host NAME           behave as if running inside the program NAME (nvda.exe, ttsapp.exe,\n"
    "                        jfw.exe, fsSynth32.exe), as screen readers load the engine\n"
    "  --list-voices         list the registered voices, one a line, tab-separated: the name --voice\n"
    "                        takes, the token's attributes, the token, its description and what the\n"
    "                        voice speaks through (\"MBROLA 3.3, ir1\", \"formant fallback\", ...)\n"
    "  -h, --help            show this help\n"
    "\n"
    "Exit status: 0 when the speech was written; 1 when it could not be (the message says why);\n"
    "2 for a wrong command line or an unknown voice; 3 when the WAV holds no samples: the text\n"
    "was empty, held nothing to speak or nothing the voice speaks, or the speech was aborted\n"
    "before its first audio (the message says which; the WAV is written, without samples).\n";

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

// The text speak reads at most, unless --max-input says otherwise: far more
// than any document a screen reader hands over, far less than the memory the
// widened text and its analysis would take for input without end.
constexpr uint64_t kDefaultMaxInput = 64ull << 20;

// A size in bytes with an optional K, M or G (powers of 1,024) after it.
bool Size(const std::string& text, uint64_t& bytes) {
    std::string digits = text;
    int shift = 0;
    if (!digits.empty()) {
        switch (digits.back()) {
        case 'K':
        case 'k': shift = 10; break;
        case 'M':
        case 'm': shift = 20; break;
        case 'G':
        case 'g': shift = 30; break;
        }
        if (shift) digits.pop_back();
    }
    long long value = 0;
    if (!Number(digits, 1, (1ll << 40) >> shift, value)) return false;
    bytes = static_cast<uint64_t>(value) << shift;
    return true;
}

// Which of the standard streams were closed when the program started. Each
// is open on /dev/null from then on, so no file the program or a voice opens
// (a lock file, an event) takes descriptor 1 and receives the audio.
struct ClosedStreams {
    bool input = false;
    bool output = false;
};

ClosedStreams OpenClosedStandardStreams() {
    bool closed[3] = {};
    for (int fd = 0; fd < 3; ++fd) closed[fd] = fcntl(fd, F_GETFD) < 0 && errno == EBADF;
    for (int fd = 0; fd < 3; ++fd) {
        if (!closed[fd]) continue;
        const int null = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) {
            dup2(null, fd);
            close(null);
        }
    }
    return {closed[0], closed[1]};
}

// Whether two names given for outputs are one file (the second would
// overwrite the first).
bool SameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code ec1, ec2;
    if (fs::exists(a, ec1) && fs::exists(b, ec2)) return fs::equivalent(a, b, ec1);
    const fs::path ca = fs::weakly_canonical(fs::absolute(a, ec1), ec1),
                   cb = fs::weakly_canonical(fs::absolute(b, ec2), ec2);
    return !ec1 && !ec2 ? ca == cb : a == b;
}

// The exit status when the output holds no samples, whatever the cause.
constexpr int kNoSamples = 3;

// Whether a fragment to speak holds more than blanks.
bool HasWords(const kel::sapi::FragmentList& fragments) {
    for (const SPVTEXTFRAG* f = fragments.First(); f; f = f->pNext) {
        if (f->State.eAction != SPVA_Speak && f->State.eAction != SPVA_SpellOut) continue;
        for (ULONG i = 0; f->pTextStart && i < f->ulTextLen; ++i)
            if (!std::iswspace(static_cast<wint_t>(f->pTextStart[i]))) return true;
    }
    return false;
}

// The events go out in pieces of this size as they come.
constexpr size_t kEventsBuffer = 1 << 12;

// This system's voice tokens are named with this prefix, which --voice may leave out.
constexpr const wchar_t* kTokenPrefix = L"Kelmoro3-";

// The name --voice takes for a token: its key name without the prefix.
std::wstring VoiceName(const std::wstring& token) {
    const std::wstring prefix = kTokenPrefix;
    return token.size() > prefix.size() && kel::text::EqualsAsciiNoCase(token.substr(0, prefix.size()), prefix)
               ? token.substr(prefix.size())
               : token;
}

// The columns of one voice in the list, separated by tabs.
std::vector<std::wstring> VoiceColumns(const kel::sapi::VoiceTokenEntry& t) {
    std::wstring attributes;
    for (const auto& [name, value] : t.attributes)
        attributes += (attributes.empty() ? L"" : L";") + name + L"=" + value;
    return {VoiceName(t.name), attributes, t.name, t.displayName};
}

// The names --voice takes, as a list in a sentence ("A, B and C").
std::string VoiceNames(const std::vector<kel::sapi::VoiceTokenEntry>& tokens) {
    std::string names;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (i > 0) names += i + 1 == tokens.size() ? " and " : ", ";
        names += kel::text::WideToUtf8(VoiceName(tokens[i].name));
    }
    return names;
}

// A voice name that no token has: a mistake of the command line when there
// are voices to choose from, a set-up not done when there are none.
int UnknownVoice(const std::string& name) {
    const auto tokens = kel::sapi::ListVoiceTokens();
    if (tokens.empty())
        return Fail("no voices are registered (--voice " + name + "); ./speak registers them when it sets up");
    return Fail("no voice named \"" + name + "\" is registered; the voices are " + VoiceNames(tokens) +
                    " (speak --list-voices says more of each)",
                2);
}

// One line a voice: the name --voice takes, the token's attributes, the token, its
// description and what the voice speaks through.
int ListVoices(const std::wstring& libFolder) {
    auto tokens = kel::sapi::ListVoiceTokens();
    if (tokens.empty()) {
        // An unreadable store lists nothing too; opening a token tells the two apart.
        kel::sapi::ComPtr<ISpObjectToken> token;
        if (kel::sapi::OpenVoiceToken(L"", token.Put()) == HRESULT_FROM_WIN32(ERROR_BADDB))
            return Fail(kel::text::WideToUtf8(kel::sapi::UnreadRegistryStore(L"no voice can be listed")));
        return Fail("no voices are registered; ./speak registers them when it sets up", 1);
    }
    const kel::voices::VoiceTable voices = kel::voices::VoiceTable::Read(libFolder);
    std::string lines;
    for (const auto& t : tokens) {
        std::string backEnd = "Eloquence stand-in";
        for (const kel::voices::VoiceFolder& v : voices.Voices())
            if (v.token == t.name) backEnd = speak::VoiceBackEnd(libFolder, v);
        std::wstring line;
        for (const std::wstring& column : VoiceColumns(t)) line += (line.empty() ? L"" : L"\t") + column;
        lines += kel::text::WideToUtf8(line) + "\t" + backEnd + "\n";
    }
    if (std::fwrite(lines.data(), 1, lines.size(), stdout) != lines.size() || std::fflush(stdout) != 0)
        return Fail("cannot write the list to standard output");
    return 0;
}

} // namespace

int Run(int argc, char** argv) {
    const ClosedStreams closed = OpenClosedStandardStreams();
    std::string output = "speak.wav", voiceName = "Dalo", eventsPath, textFile, host;
    long long rate = 0, volume = 100, abortAfter = -1;
    uint64_t maxInput = kDefaultMaxInput;
    bool xml = false, list = false, help = false;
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
            help = true;
            break;
        } else if (a == "-o" || a == "--output") {
            if (!next(output) || output.empty()) return Fail(a + " needs a file name", 2);
        } else if (a == "--voice") {
            if (!next(voiceName)) return Fail("--voice needs a name", 2);
        } else if (a == "--rate") {
            if (!next(v) || !Number(v, -10, 10, rate)) return Fail("--rate needs a number from -10 to 10", 2);
        } else if (a == "--volume") {
            if (!next(v) || !Number(v, 0, 100, volume)) return Fail("--volume needs a number from 0 to 100", 2);
        } else if (a == "--abort-after") {
            if (!next(v) || !Number(v, 0, 86400000, abortAfter)) return Fail("--abort-after needs milliseconds", 2);
        } else if (a == "--events") {
            if (!next(eventsPath) || eventsPath.empty()) return Fail("--events needs a file name", 2);
        } else if (a == "-f" || a == "--file") {
            // An empty name would read standard input, where no one may be typing.
            if (!next(textFile) || textFile.empty()) return Fail(a + " needs a file name", 2);
        } else if (a == "--max-input") {
            if (!next(v) || !Size(v, maxInput)) return Fail("--max-input needs a size in bytes, such as 64M", 2);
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
    // A closed standard output is open on /dev/null now: what was asked for
    // there would vanish without a word.
    if (closed.output && (help || list || output == "-" || eventsPath == "-"))
        return Fail("standard output is closed; nothing can be written to it");
    if (help) {
        std::fputs(kHelp, stdout);
        return std::fflush(stdout) == 0 ? 0 : Fail("cannot write the help to standard output");
    }
    if (list) {
        static const int anchor = 0;
        return ListVoices(kel::win::ModuleFolder(&anchor) + L"../lib/");
    }
    if (output == "-" && eventsPath == "-")
        return Fail("the audio and the events cannot both go to standard output", 2);
    if (!eventsPath.empty() && eventsPath != "-" && output != "-" && SameFile(output, eventsPath))
        return Fail("-o and --events name the same file, " + output + "; the events would overwrite the audio", 2);

    // The text would be written over before it is read to the end.
    for (const std::string& out : {output, eventsPath})
        if (!textFile.empty() && out != "-" && !out.empty() && SameFile(textFile, out))
            return Fail((out == output ? "-o " : "--events ") + out + " is the text file " + textFile +
                            "; writing it would destroy the text",
                        2);

    std::string text, readError;
    if (!textFile.empty()) {
        if (!speak::ReadTextFile(textFile, text, readError, maxInput)) return Fail(readError);
    } else if (words.empty() || (words.size() == 1 && words[0] == "-")) {
        if (closed.input) return Fail("standard input is closed; give the text as arguments or with -f");
        if (!speak::ReadTextFile("/dev/stdin", text, readError, maxInput)) return Fail(readError);
    } else if (!speak::JoinTextArguments(words, text, readError, maxInput)) {
        return Fail(readError);
    }
    const bool emptyText = text.empty();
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
    wide = std::wstring(); // the fragments hold their own copy

    // The engine recognises its host program by the modules loaded in the process.
    if (!host.empty()) setenv("KELMORO_HOST_MODULES", host.c_str(), 1);

    kel::sapi::Voice voice;
    std::wstring error;
    HRESULT hr = kel::sapi::CreateVoice(kel::text::Utf8ToWide(voiceName), voice, error);
    // This system's voices may be named without their tokens' prefix ("ESpeak").
    if (hr == SPERR_NOT_FOUND) {
        std::wstring prefixedError;
        HRESULT prefixed = kel::sapi::CreateVoice(kTokenPrefix + kel::text::Utf8ToWide(voiceName), voice,
                                                  prefixedError);
        if (prefixed != SPERR_NOT_FOUND) {
            hr = prefixed;
            error = prefixedError;
        }
    }
    if (hr == SPERR_NOT_FOUND) return UnknownVoice(voiceName);
    if (FAILED(hr)) return Fail(kel::text::WideToUtf8(error));
    if (hr != S_OK) return Fail("the voice " + voiceName + " did not start (see the messages above)");

    GUID formatId {};
    WAVEFORMATEX* format = nullptr;
    if (FAILED(voice.engine->GetOutputFormat(&SPDFID_WaveFormatEx, nullptr, &formatId, &format)) || !format)
        return Fail("the voice gave no output format");
    WAVEFORMATEX waveFormat = *format;
    CoTaskMemFree(format);

    // The outputs are made before speaking: one that cannot be written is
    // known at once. The audio and the events go to them as they come, and a
    // failure stops the speech and removes them.
    speak::RemoveUnfinishedFilesOnSignals();
    speak::WaveWriter wav;
    std::string writeError;
    if (!wav.Open(output, waveFormat, writeError)) return Fail(writeError);
    speak::OutputFile events;
    if (!eventsPath.empty() && !events.Open(eventsPath, writeError, kEventsBuffer)) {
        wav.Discard();
        return Fail(writeError);
    }
    std::string audioError, eventsError;

    kel::sapi::CEngineSite site;
    // Each sink is called under the site's lock; false stops the speech.
    site.SetAudioSink([&](const uint8_t* data, size_t bytes) { return wav.Append(data, bytes, audioError); });
    site.SetEventSink([&](const kel::sapi::SiteEvent& e) {
        if (eventsPath.empty()) return true; // nothing kept
        const std::string line = speak::EventLine(e) + "\n";
        return events.Write(line.data(), line.size(), eventsError);
    });
    site.SetRate(static_cast<LONG>(rate));
    site.SetVolume(static_cast<USHORT>(volume));
    const auto started = std::chrono::steady_clock::now();
    if (abortAfter >= 0) site.AbortAfter(std::chrono::milliseconds(abortAfter));
    HRESULT spoken = S_OK;
    if (fragments->First()) spoken = voice.engine->Speak(0, formatId, &waveFormat, fragments->First(), &site);

    // A sink that failed has already stopped the speech.
    writeError = !audioError.empty() ? audioError : eventsError;
    // The voice's own message above says what failed.
    if (writeError.empty() && FAILED(spoken))
        writeError = "the voice failed in the middle of the speech; " +
                     (output == "-" ? std::string("the audio on standard output is incomplete")
                                    : output + " is not written");
    if (writeError.empty() && !eventsPath.empty() && !events.Close(writeError)) wav.Discard();
    if (!writeError.empty()) {
        wav.Discard();
        events.Discard();
        return Fail(writeError);
    }
    if (!wav.Finish(writeError)) return Fail(writeError);
    if (wav.DataBytes() == 0) {
        // A WAV without samples is never taken for speech, whatever the
        // cause; the message says which it was.
        const bool aborted = abortAfter >= 0 &&
                             std::chrono::steady_clock::now() - started >= std::chrono::milliseconds(abortAfter);
        const char* why = emptyText               ? "the text is empty"
                          : !HasWords(*fragments) ? "the text holds nothing to speak"
                          : aborted               ? "the speech was aborted (--abort-after) before its first audio"
                                                  : "the voice produced no audio for this text (nothing it can speak)";
        return Fail(std::string(why) + "; " + (output == "-" ? "the output" : output) + " holds no samples",
                    kNoSamples);
    }
    return 0;
}

int main(int argc, char** argv) {
    // Nothing may end the program without a word.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        return Fail(std::string("stopped: ") + e.what());
    } catch (...) {
        return Fail("stopped by an unknown error");
    }
}
