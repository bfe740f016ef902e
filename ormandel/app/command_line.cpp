#include "ormandel/app/command_line.h"

#include "platform/text/ascii_case.h"
#include "platform/text/utf.h"

namespace ormandel {

std::wstring CommandLineText(int argc, char** argv) {
    std::wstring text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) text += L' ';
        text += kel::text::Utf8ToWide(argv[i]);
    }
    return text;
}

bool IsAutoStartCommandLine(const std::wstring& commandLine) {
    return kel::text::AsciiLower(commandLine) == L"-autostart";
}

} // namespace ormandel
