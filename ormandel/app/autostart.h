#pragma once
// The start at logon, for the user running the program: an XDG autostart
// entry in the user's autostart folder whose Exec line runs the program
// with "-AutoStart".
#include <filesystem>
#include <string>

namespace ormandel {

class AutoStart {
public:
    virtual ~AutoStart() = default;
    // False when the user has no autostart folder at all (no home).
    virtual bool Open() = 0;
    // An entry of the program is there (its name compared without case).
    virtual bool Find() = 0;
    // Writes the program's entry; false when it could not be written.
    virtual bool Write() = 0;
    // Removes every entry of the program; false when one stays.
    virtual bool Remove() = 0;
};

class XdgAutoStart : public AutoStart {
public:
    // folder: the autostart folder; program: the program's full path.
    XdgAutoStart(std::filesystem::path folder, std::wstring program);

    // $XDG_CONFIG_HOME/autostart, else ~/.config/autostart; empty without
    // either.
    static std::filesystem::path UserFolder();

    bool Open() override { return !folder_.empty(); }
    bool Find() override;
    bool Write() override;
    bool Remove() override;

    std::filesystem::path EntryPath() const { return folder_ / kEntryName; }
    static constexpr const char* kEntryName = "Kelmoro.desktop";

private:
    std::filesystem::path folder_;
    std::wstring program_;
};

// The desktop entry that starts the program hidden.
std::string AutoStartEntryText(const std::wstring& program);

// One argument of an Exec line, quoted by the desktop-entry rules and
// escaped as a string value: the reader unescapes the value, then the
// quoting, and gets the argument back.
std::string ExecArgument(const std::string& argument);

} // namespace ormandel
