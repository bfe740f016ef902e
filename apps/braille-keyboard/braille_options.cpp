#include "apps/braille-keyboard/braille_options.h"

namespace braille {

const char* Usage() {
    return "Usage: braille-keyboard [--on] [--language auto|en|fa]\n"
           "Types six-key braille (the keys S D F J K L) into the focused window of an X11 desktop.\n"
           "Ctrl+Alt+F12 switches braille mode on and off. SIGINT or SIGTERM (Ctrl+C) ends it.\n"
           "  --on                    start in braille mode\n"
           "  --language auto|en|fa   the braille of the chords: English, Persian, or (auto, the\n"
           "                          default) the keyboard layout's language, US English or Persian\n";
}

std::optional<BrailleOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    BrailleOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--on") {
            options.on = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--language" || arg.starts_with("--language=")) {
            std::string value;
            if (arg == "--language") {
                if (i + 1 == args.size()) {
                    error = "--language needs a value: auto, en or fa";
                    return std::nullopt;
                }
                value = args[++i];
            } else {
                value = arg.substr(arg.find('=') + 1);
            }
            if (value == "auto") {
                options.language = 0;
            } else if (value == "en") {
                options.language = 1;
            } else if (value == "fa") {
                options.language = 2;
            } else {
                error = "unknown language \"" + value + "\": auto, en or fa";
                return std::nullopt;
            }
        } else {
            error = "unknown option \"" + arg + "\"";
            return std::nullopt;
        }
    }
    return options;
}

} // namespace braille
