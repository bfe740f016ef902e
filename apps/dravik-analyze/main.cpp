// dravik-analyze: shows what the text-analysis library makes of a text. It
// reads UTF-8 text from its arguments (or stdin), hands it to VeskWords as one
// fragment with the shipped resources, and prints one line per word node:
//   text <TAB> language id <TAB> source offset <TAB> length <TAB> phones
// with an empty line between sentences. Line breaks, tabs and backslashes in
// the phones are written as \n, \r, \t and \\.
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "dravik/dravik.h"
#include "platform/text/utf.h"
#include "platform/win/known_folders.h"

namespace {

// What a diphone voice gets at its start under the reading mode a fresh
// installation's voices.ini sets ("systemmode" 3): letter-to-sound, the
// predicted prosody, the tagger's search and the ezafe.
constexpr uint32_t kDiphoneVoicePipeline = DRAVIK_PIPELINE_LTS | DRAVIK_PIPELINE_PROSODY | DRAVIK_PIPELINE_GENITIVE;

const char* const kUsage = "usage: dravik-analyze [--settings PATH] [--voice N] [--pipeline N] [--puncs N] [TEXT...]\n"
                           "Analyses TEXT (or stdin when no TEXT is given) and prints one line per word:\n"
                           "text, language id, source offset, length and phones, tab-separated, with an\n"
                           "empty line between sentences.\n"
                           "  --settings PATH  the settings document (default: settings.xml beside libdravik.so)\n"
                           "  --voice N        the voice index: 0 and 1 the diphone voices, 2 eSpeak (default 0)\n"
                           "  --pipeline N     the pipeline flags of Load, 0 to 15: 1 letter-to-sound, 2 predicted\n"
                           "                   prosody, 4 tagger search and ezafe, 8 pronunciation rules (default 7,\n"
                           "                   what a diphone voice starts with on a fresh installation)\n"
                           "  --puncs N        punctuation read aloud: 0 the marks read by default (as a newly\n"
                           "                   installed voice reads them), 1 all, 2 none (default 0)\n";

std::string Escape(const char* phones) {
    std::string out;
    for (const char* p = phones ? phones : ""; *p; ++p) {
        switch (*p) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\\': out += "\\\\"; break;
        default: out += *p;
        }
    }
    return out;
}

// settings.xml beside the library that holds Load, else ../lib/ beside the program.
std::string DefaultSettings(const char* argv0) {
    std::wstring library = kel::win::ModuleFolder(reinterpret_cast<const void*>(&Load));
    if (!library.empty()) return kel::text::WideToUtf8(library) + "settings.xml";
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string program = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string(argv0);
    size_t slash = program.rfind('/');
    std::string folder = slash == std::string::npos ? std::string("./") : program.substr(0, slash + 1);
    return folder + "../lib/settings.xml";
}

struct Printer {
    int sentences = 0;
};

int32_t PrintSentence(CTextAnalyzer* handle, TextFragment* first, TextFragment* last, void* context) {
    auto* printer = static_cast<Printer*>(context);
    if (printer->sentences++ > 0) std::cout << '\n';
    for (TextFragment* f = first; f; f = f->next) {
        for (WordNode* w = f->words; w; w = w->next) {
            std::cout << kel::text::WideToUtf8(w->text ? w->text : L"") << '\t' << w->languageId << '\t'
                      << w->sourceOffset << '\t' << w->length << '\t' << Escape(w->phones) << '\n';
        }
        if (f == last) break;
    }
    TextFragment* head = first;
    ClearWords(handle, &head);
    return 0;
}

int Run(int argc, char** argv) {
    std::string settings;
    int32_t voice = 0;
    int32_t puncs = 0;
    uint32_t pipeline = kDiphoneVoicePipeline;
    std::vector<std::string> words;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (options && a == "--") {
            options = false;
        } else if (options && (a == "--help" || a == "-h")) {
            std::cout << kUsage;
            return 0;
        } else if (options && a == "--settings" && i + 1 < argc) {
            settings = argv[++i];
        } else if (options && a == "--voice" && i + 1 < argc) {
            char* end = nullptr;
            long v = std::strtol(argv[++i], &end, 10);
            if (!end || *end || v < 0 || v > 2) {
                std::cerr << "dravik-analyze: the voice index is 0, 1 or 2\n";
                return 2;
            }
            voice = static_cast<int32_t>(v);
        } else if (options && a == "--pipeline" && i + 1 < argc) {
            char* end = nullptr;
            long v = std::strtol(argv[++i], &end, 10);
            if (!end || *end || v < 0 || v > 15) {
                std::cerr << "dravik-analyze: the pipeline flags are 0 to 15\n";
                return 2;
            }
            pipeline = static_cast<uint32_t>(v);
        } else if (options && a == "--puncs" && i + 1 < argc) {
            char* end = nullptr;
            long v = std::strtol(argv[++i], &end, 10);
            if (!end || *end || v < 0 || v > 2) {
                std::cerr << "dravik-analyze: the punctuation mode is 0, 1 or 2\n";
                return 2;
            }
            puncs = static_cast<int32_t>(v);
        } else if (options && a.size() > 1 && a[0] == '-' && a.rfind("--", 0) == 0) {
            std::cerr << "dravik-analyze: unknown option " << a << "\n" << kUsage;
            return 2;
        } else {
            words.push_back(a);
        }
    }

    std::string utf8;
    if (words.empty()) {
        utf8.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        for (size_t i = 0; i < words.size(); ++i) utf8 += (i ? " " : "") + words[i];
    }
    if (settings.empty()) settings = DefaultSettings(argv[0]);

    const std::wstring path = kel::text::Utf8ToWide(settings);
    CTextAnalyzer* handle = Load(path.c_str(), 0, voice, pipeline, 0);
    if (!handle) {
        std::cerr << "dravik-analyze: the library could not load " << settings << "\n";
        return 1;
    }

    SetOptions(handle, DRAVIK_OPTION_PUNCTUATION_MODE, puncs);

    const std::wstring text = kel::text::Utf8ToWide(utf8);
    FragmentState speak {DRAVIK_ACTION_SPEAK};
    TextFragment fragment {};
    fragment.state = &speak;
    fragment.text = text.c_str();
    fragment.length = static_cast<int32_t>(text.size());
    fragment.sourceOffset = 0;
    Printer printer;
    RegisterCallback(handle, &PrintSentence, &printer);
    TextFragment* first = &fragment;
    VeskWords(handle, &first);
    const bool wholeText = errno != ENOMEM;
    ClearWords(handle, &first);
    Unload(handle);
    if (!wholeText) {
        std::cerr << "dravik-analyze: not enough memory: part of the text was not analysed\n";
        return 1;
    }
    return std::cout.good() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("dravik-analyze: not enough memory\n", stderr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dravik-analyze: stopped: %s\n", e.what());
    }
    return 1;
}
