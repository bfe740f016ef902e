#include "apps/speak/command_line.h"

#include "platform/text/numbers.h"

namespace speak {

const char* const kHelp =
    "Usage: speak [options] [--] [TEXT...]\n"
    "Speaks Persian text (mixed with English) through a Sembrel voice and writes a WAV file.\n"
    "Without TEXT, or with TEXT \"-\", the text is read from standard input (UTF-8).\n"
    "\n"
    "  -o, --output FILE     the WAV file to write (default: speak.wav; \"-\": standard output); a file\n"
    "                        that is there is replaced only once the new one is whole\n"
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
    "  --                    the end of the options: what follows is the text, even when it\n"
    "                        begins with \"-\"\n"
    "\n"
    "Exit status: 0 when the speech was written; 1 when it could not be (the message says why);\n"
    "2 for a wrong command line or an unknown voice; 3 when the WAV holds no speech: the text\n"
    "was empty, held nothing to speak or nothing the voice speaks, or the speech was aborted\n"
    "before its first word (the message says which; the WAV is written all the same).\n";

namespace {

bool Number(const std::string& text, long long low, long long high, long long& value) {
    auto parsed = kel::text::ToInteger(text);
    if (!parsed || *parsed < low || *parsed > high) return false;
    value = *parsed;
    return true;
}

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

} // namespace

bool ReadCommandLine(int argc, const char* const* argv, CommandLine& line, std::string& error) {
    auto fail = [&](const std::string& message) {
        error = message;
        return false;
    };
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (optionsEnded || a == "-" || a.empty() || a[0] != '-') {
            line.words.push_back(a);
            continue;
        }
        auto next = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--") {
            optionsEnded = true;
        } else if (a == "-h" || a == "--help") {
            line.help = true;
            return true;
        } else if (a == "-o" || a == "--output") {
            if (!next(line.output) || line.output.empty()) return fail(a + " needs a file name");
        } else if (a == "--voice") {
            if (!next(line.voiceName)) return fail("--voice needs a name");
        } else if (a == "--rate") {
            if (!next(v) || !Number(v, -10, 10, line.rate)) return fail("--rate needs a number from -10 to 10");
        } else if (a == "--volume") {
            if (!next(v) || !Number(v, 0, 100, line.volume)) return fail("--volume needs a number from 0 to 100");
        } else if (a == "--abort-after") {
            if (!next(v) || !Number(v, 0, 86400000, line.abortAfter)) return fail("--abort-after needs milliseconds");
        } else if (a == "--events") {
            if (!next(line.eventsPath) || line.eventsPath.empty()) return fail("--events needs a file name");
        } else if (a == "-f" || a == "--file") {
            // An empty name would read standard input, where no one may be typing.
            if (!next(line.textFile) || line.textFile.empty()) return fail(a + " needs a file name");
        } else if (a == "--max-input") {
            if (!next(v) || !Size(v, line.maxInput)) return fail("--max-input needs a size in bytes, such as 64M");
        } else if (a == "--host") {
            if (!next(line.host)) return fail("--host needs a program name");
        } else if (a == "--xml") {
            line.xml = true;
        } else if (a == "--list-voices") {
            line.list = true;
        } else {
            return fail("unknown option " + a + " (see speak --help; \"--\" before a text that begins with \"-\")");
        }
    }
    // Which of the two to speak would be a guess.
    if (!line.textFile.empty() && !line.words.empty())
        return fail("the text is given both with -f and on the command line; give it one way");
    return true;
}

} // namespace speak
