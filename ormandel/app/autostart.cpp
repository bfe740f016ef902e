#include "ormandel/app/autostart.h"

#include <cstdlib>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/text/utf.h"

namespace ormandel {
namespace {

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool IsProgramEntry(const std::filesystem::directory_entry& entry) {
    return Lower(entry.path().filename().string()) == Lower(XdgAutoStart::kEntryName);
}

} // namespace

std::string ExecArgument(const std::string& argument) {
    // The quoting: the whole argument in double quotes, with '"', '`', '$'
    // and '\' behind a backslash; '%' doubled, as field codes take it.
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';
    // The escapes of a string value.
    std::string value;
    for (char c : quoted) {
        switch (c) {
        case '\\': value += "\\\\"; break;
        case '\n': value += "\\n"; break;
        case '\t': value += "\\t"; break;
        case '\r': value += "\\r"; break;
        default: value += c; break;
        }
    }
    return value;
}

std::string AutoStartEntryText(const std::wstring& program) {
    return "[Desktop Entry]\nType=Application\nName=Ormandel\nExec=" + ExecArgument(kel::text::WideToUtf8(program)) +
           " -AutoStart\n";
}

XdgAutoStart::XdgAutoStart(std::filesystem::path folder, std::wstring program)
    : folder_(std::move(folder)), program_(std::move(program)) {}

std::filesystem::path XdgAutoStart::UserFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::filesystem::path(config) / "autostart";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::filesystem::path(home) / ".config" / "autostart";
    return {};
}

bool XdgAutoStart::Find() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error))
        if (IsProgramEntry(entry)) return true;
    return false;
}

bool XdgAutoStart::Write() {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) return false;
    // Written beside and renamed over, so a failed write leaves no half entry.
    const std::filesystem::path temporary = folder_ / (std::string(kEntryName) + ".tmp");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << AutoStartEntryText(program_);
        out.close();
        if (!out) {
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, EntryPath(), error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

bool XdgAutoStart::Remove() {
    std::error_code error;
    bool removed = true;
    std::vector<std::filesystem::path> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error))
        if (IsProgramEntry(entry)) entries.push_back(entry.path());
    for (const auto& path : entries) {
        std::error_code failed;
        if (!std::filesystem::remove(path, failed) || failed) removed = false;
    }
    return removed;
}

} // namespace ormandel
