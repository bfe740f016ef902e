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
#include <new>
#include <string>
#include <vector>

#include "apps/speak/command_line.h"
#include "apps/speak/event_line.h"
#include "apps/speak/output_file.h"
#include "apps/speak/output_target.h"
#include "apps/speak/text_input.h"
#include "apps/speak/unfinished_files.h"
#include "apps/speak/voice_back_end.h"
#include "apps/speak/wave_writer.h"
#include "platform/sapi/engine_site.h"
#include "platform/sapi/fragment_builder.h"
#include "platform/sapi/voice_loader.h"
#include "platform/sapi/voice_token.h"
#include "platform/text/ascii_case.h"
#include "platform/text/byte_order_mark.h"
#include "platform/text/utf.h"
#include "platform/win/known_folders.h"
#include "platform/win/last_error.h"
#include "platform/win/registry.h"

namespace {

int Fail(const std::string& message, int code = 1) {
    std::fprintf(stderr, "speak: %s\n", message.c_str());
    return code;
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

// The exit status when the output holds no speech, whatever the cause.
constexpr int kNoSpeech = 3;

// What the fragments give a voice to say: more than blanks, and that at a
// volume above 0.
struct Sayable {
    bool words = false;
    bool audible = false;
};

Sayable SayableText(const kel::sapi::FragmentList& fragments) {
    Sayable sayable;
    for (const SPVTEXTFRAG* f = fragments.First(); f; f = f->pNext) {
        if (f->State.eAction != SPVA_Speak && f->State.eAction != SPVA_SpellOut) continue;
        for (ULONG i = 0; f->pTextStart && i < f->ulTextLen; ++i) {
            if (std::iswspace(static_cast<wint_t>(f->pTextStart[i]))) continue;
            sayable.words = true;
            sayable.audible = sayable.audible || f->State.Volume > 0;
            break;
        }
    }
    return sayable;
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

// The text as the command line gives it: false, with the reason in error,
// when it cannot be read.
bool ReadText(const speak::CommandLine& line, bool inputClosed, std::string& text, std::string& error) {
    if (!line.textFile.empty()) return speak::ReadTextFile(line.textFile, text, error, line.maxInput);
    if (line.words.empty() || (line.words.size() == 1 && line.words[0] == "-")) {
        if (inputClosed) {
            error = "standard input is closed; give the text as arguments or with -f";
            return false;
        }
        return speak::ReadTextFile("/dev/stdin", text, error, line.maxInput);
    }
    return speak::JoinTextArguments(line.words, text, error, line.maxInput);
}

// The voice --voice names, started: 0, or the exit status with its message said.
int StartVoice(const std::string& name, kel::sapi::Voice& voice) {
    std::wstring error;
    HRESULT hr = kel::sapi::CreateVoice(kel::text::Utf8ToWide(name), voice, error);
    // This system's voices may be named without their tokens' prefix ("ESpeak").
    if (hr == SPERR_NOT_FOUND) {
        std::wstring prefixedError;
        HRESULT prefixed = kel::sapi::CreateVoice(kTokenPrefix + kel::text::Utf8ToWide(name), voice, prefixedError);
        if (prefixed != SPERR_NOT_FOUND) {
            hr = prefixed;
            error = prefixedError;
        }
    }
    if (hr == SPERR_NOT_FOUND) return UnknownVoice(name);
    if (FAILED(hr)) return Fail(kel::text::WideToUtf8(error));
    if (hr != S_OK) return Fail("the voice " + name + " did not start (see the messages above)");
    return 0;
}

// Why a WAV holds no speech, for its message.
std::string NoSpeechCause(const speak::CommandLine& line, bool emptyText, const Sayable& sayable, bool aborted) {
    if (emptyText) return "the text is empty";
    if (!sayable.words) return "the text holds nothing to speak";
    if (line.volume == 0 || !sayable.audible) return "the volume is 0";
    if (aborted) return "the speech was aborted (--abort-after) before any of it was heard";
    return "the voice produced no speech for this text (nothing it can speak)";
}

// Speaks the fragments into the outputs the command line names: the exit
// status, with its message said.
int SpeakInto(const speak::CommandLine& line, kel::sapi::Voice& voice, const kel::sapi::FragmentList& fragments,
              bool emptyText) {
    GUID formatId {};
    WAVEFORMATEX* format = nullptr;
    if (FAILED(voice.engine->GetOutputFormat(&SPDFID_WaveFormatEx, nullptr, &formatId, &format)) || !format)
        return Fail("the voice gave no output format");
    WAVEFORMATEX waveFormat = *format;
    CoTaskMemFree(format);

    // The outputs are made before speaking: one that cannot be written is
    // known at once. The audio and the events go to them as they come; a
    // file takes the place of the one there only once the speech is whole.
    speak::RemoveUnfinishedFilesOnSignals();
    speak::WaveWriter wav;
    std::string writeError;
    if (!wav.Open(line.output, waveFormat, writeError)) return Fail(writeError);
    speak::OutputFile events;
    const bool withEvents = !line.eventsPath.empty();
    if (withEvents && !events.Open(line.eventsPath, writeError, kEventsBuffer)) return Fail(writeError);
    std::string audioError, eventsError;

    kel::sapi::CEngineSite site;
    // Each sink is called under the site's lock; false stops the speech.
    site.SetAudioSink([&](const uint8_t* data, size_t bytes) { return wav.Append(data, bytes, audioError); });
    site.SetEventSink([&](const kel::sapi::SiteEvent& e) {
        if (!withEvents) return true; // nothing kept
        const std::string text = speak::EventLine(e) + "\n";
        return events.Write(text.data(), text.size(), eventsError);
    });
    site.SetRate(static_cast<LONG>(line.rate));
    site.SetVolume(static_cast<USHORT>(line.volume));
    const auto started = std::chrono::steady_clock::now();
    if (line.abortAfter >= 0) site.AbortAfter(std::chrono::milliseconds(line.abortAfter));
    HRESULT spoken = S_OK;
    if (fragments.First()) spoken = voice.engine->Speak(0, formatId, &waveFormat, fragments.First(), &site);

    // A sink that failed has already stopped the speech.
    writeError = !audioError.empty() ? audioError : eventsError;
    // The voice's own message above says what failed.
    if (writeError.empty() && FAILED(spoken))
        writeError = std::string(spoken == E_OUTOFMEMORY ? "not enough memory to speak the whole text; "
                                                         : "the voice failed in the middle of the speech; ") +
                     (line.output == "-" ? std::string("the audio on standard output is incomplete")
                                         : line.output + " is not written");
    if (writeError.empty() && wav.Finish(writeError) && events.Close(writeError)) {
        // The two take their places together, whatever signal comes meanwhile.
        speak::EndingSignalsHeld held;
        if (held.Ended()) return Fail("stopped by a signal");
        if (wav.Commit(writeError) && events.Commit(writeError)) writeError.clear();
    }
    if (!writeError.empty()) {
        wav.Discard();
        events.Discard();
        return Fail(writeError);
    }
    if (!wav.HoldsSound()) {
        // A WAV without speech is never taken for speech, whatever the
        // cause; the message says which it was.
        const bool aborted = line.abortAfter >= 0 &&
                             std::chrono::steady_clock::now() - started >= std::chrono::milliseconds(line.abortAfter);
        return Fail(NoSpeechCause(line, emptyText, SayableText(fragments), aborted) + "; " +
                        (line.output == "-" ? "the output" : line.output) + " holds no speech",
                    kNoSpeech);
    }
    return 0;
}

} // namespace

int Run(int argc, char** argv) {
    const ClosedStreams closed = OpenClosedStandardStreams();
    speak::CommandLine line;
    std::string error;
    if (!speak::ReadCommandLine(argc, argv, line, error)) return Fail(error, speak::kUsageError);
    // A closed standard output is open on /dev/null now: what was asked for
    // there would vanish without a word.
    if (closed.output && (line.help || line.list || line.output == "-" || line.eventsPath == "-"))
        return Fail("standard output is closed; nothing can be written to it");
    if (line.help) {
        std::fputs(speak::kHelp, stdout);
        return std::fflush(stdout) == 0 ? 0 : Fail("cannot write the help to standard output");
    }
    if (line.list) {
        static const int anchor = 0;
        return ListVoices(kel::win::ModuleFolder(&anchor) + L"../lib/");
    }
    if (line.output == "-" && line.eventsPath == "-")
        return Fail("the audio and the events cannot both go to standard output", speak::kUsageError);
    if (!line.eventsPath.empty() && line.eventsPath != "-" && line.output != "-" &&
        speak::SameFile(line.output, line.eventsPath))
        return Fail("-o and --events name the same file, " + line.output + "; the events would overwrite the audio",
                    speak::kUsageError);

    // The text would be written over before it is read to the end.
    for (const std::string& out : {line.output, line.eventsPath})
        if (!line.textFile.empty() && out != "-" && !out.empty() && speak::SameFile(line.textFile, out))
            return Fail((out == line.output ? "-o " : "--events ") + out + " is the text file " + line.textFile +
                            "; writing it would destroy the text",
                        speak::kUsageError);

    std::string text;
    if (!ReadText(line, closed.input, text, error)) return Fail(error);
    const bool emptyText = text.empty();
    // Every voice reads the text as decoded here, a UTF-16 file by its mark.
    std::wstring wide = kel::text::MarkedTextToWide(text);
    text = std::string();

    std::unique_ptr<kel::sapi::FragmentList> fragments;
    if (line.xml) {
        std::wstring xmlError;
        fragments = kel::sapi::BuildXmlFragments(wide, xmlError);
        if (!fragments)
            return Fail("the SAPI XML cannot be read: " + kel::text::WideToUtf8(xmlError), speak::kUsageError);
    } else {
        fragments = kel::sapi::BuildTextFragments(wide);
    }
    wide = std::wstring(); // the fragments hold their own copy

    // The engine recognises its host program by the modules loaded in the process.
    if (!line.host.empty()) setenv("KELMORO_HOST_MODULES", line.host.c_str(), 1);

    kel::sapi::Voice voice;
    if (const int status = StartVoice(line.voiceName, voice)) return status;
    return SpeakInto(line, voice, *fragments, emptyText);
}

int main(int argc, char** argv) {
    // Nothing may end the program without a word.
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        return Fail("stopped: not enough memory");
    } catch (const std::exception& e) {
        return Fail(std::string("stopped: ") + e.what());
    } catch (...) {
        return Fail("stopped by an unknown error");
    }
}
