#pragma once
// Which files "Insert Dictionary" accepts: a ".dict" file in the per-user
// folder, other than the user dictionary the library loads by itself.
#include <string>

namespace ormandel {

enum class DictionaryFileCheck {
    Accepted,
    OutsideFolder,  // its folder is not the per-user folder
    NotDictionary,  // its name does not end in ".dict"
    UserDictionary, // its name ends in "userdictionary.dict"
};

struct CheckedDictionaryFile {
    DictionaryFileCheck result = DictionaryFileCheck::OutsideFolder;
    // The accepted file's full path, its folder resolved as the per-user
    // folder's is (links, "." and "..").
    std::wstring path;
};

// The folders are compared as canonical paths, letter case included, since
// the library looks for the file by that exact path; the name endings are
// compared in any letter case.
CheckedDictionaryFile CheckDictionaryFile(const std::wstring& chosen, const std::wstring& perUserFolder);

} // namespace ormandel
