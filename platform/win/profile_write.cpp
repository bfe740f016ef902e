// WritePrivateProfileStringW: read, edit and replace a profile file whole.
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/input_file.h"
#include "platform/files/temporary_file.h"
#include "platform/text/utf.h"
#include "platform/win/last_error.h"
#include "platform/win/profile.h"
#include "platform/win/profile_cache.h"
#include "platform/win/profile_file.h"

namespace {

enum class Encoding { Utf8, Utf8Bom, Utf16Le };

// Writers of this process take turns, so two edits never read the same old file.
std::mutex g_writeMutex;

bool Breaks(std::wstring_view s) { return s.find_first_of(L"\r\n") != std::wstring_view::npos; }

bool ValidSection(std::wstring_view s) { return !Breaks(s) && s.find(L']') == std::wstring_view::npos; }

bool ValidKey(std::wstring_view k) {
    size_t first = k.find_first_not_of(L" \t");
    if (first == std::wstring_view::npos) return false;
    return !Breaks(k) && k.find(L'=') == std::wstring_view::npos && k[first] != L'[' && k[first] != L';';
}

std::string Encode(const std::wstring& text, Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf16Le: return "\xFF\xFE" + kel::text::WideToUtf16LeBytes(text);
    case Encoding::Utf8Bom: return "\xEF\xBB\xBF" + kel::text::WideToUtf8(text);
    default: return kel::text::WideToUtf8(text);
    }
}

BOOL Fail(DWORD code) {
    SetLastError(code);
    return FALSE;
}

} // namespace

BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file) {
    if (!section) return key || value ? Fail(ERROR_INVALID_PARAMETER) : TRUE; // nothing is cached to flush
    if (!file || !*file) return Fail(ERROR_INVALID_PARAMETER);
    if (!ValidSection(section) || (key && !ValidKey(key)) || (value && Breaks(value)))
        return Fail(ERROR_INVALID_PARAMETER);

    std::lock_guard lock(g_writeMutex);
    kel::win::ForgetProfile(file);
    std::string path = kel::text::WideToUtf8(file);
    std::string bytes;
    mode_t mode = 0644;
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists) {
        // A file that may not be written (its mode says read-only, as the
        // read-only attribute does for every user, or the user lacks the
        // right) fails as on Windows: it is never replaced by a new one.
        if (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0)
            return Fail(ERROR_ACCESS_DENIED);
        // Only a file the readers read whole may be rewritten: a larger one
        // would lose what they never saw.
        kel::files::InputFile in = kel::files::ReadInputFile(path, kel::files::kProfileBound);
        if (!in.Read()) {
            if (in.error == EACCES || in.error == EPERM) return Fail(ERROR_ACCESS_DENIED);
            return Fail(in.tooLarge ? ERROR_FILE_TOO_LARGE : ERROR_READ_FAULT);
        }
        bytes = std::move(in.bytes);
        mode = st.st_mode & 07777;
    }
    if (!exists && (!key || !value)) return TRUE; // nothing to remove

    Encoding encoding = Encoding::Utf8;
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE')
        encoding = Encoding::Utf16Le;
    else if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        encoding = Encoding::Utf8Bom;
    std::wstring text = kel::win::DecodeProfileBytes(bytes);
    size_t lf = text.find(L'\n');
    std::wstring_view newline = lf != std::wstring::npos && (lf == 0 || text[lf - 1] != L'\r') ? L"\n" : L"\r\n";

    kel::win::ProfileFile profile = kel::win::ProfileFile::Parse(text);
    if (!key)
        profile.RemoveSection(section);
    else if (!value)
        profile.RemoveKey(section, key);
    else
        profile.SetValue(section, key, value);
    std::string out = Encode(profile.Serialize(newline), encoding);

    // A writer killed before its rename left its file behind.
    kel::files::RemoveStaleTemporaryFiles(path);
    std::string temp;
    int fd = kel::files::CreateTemporaryFile(path, 0600, temp);
    if (fd < 0) return Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED);
    bool ok = ::fchmod(fd, mode) == 0;
    ok = ::write(fd, out.data(), out.size()) == static_cast<ssize_t>(out.size()) && ok;
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return Fail(ERROR_WRITE_FAULT);
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
