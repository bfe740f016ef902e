#pragma once
// A settings folder for the library, written per test, with the user and
// temporary folders pointed into it so nothing outside is touched.
#include <cstdlib>
#include <string>

#include "platform/testing/scratch_dir.h"

namespace dravik_test {

inline const char* const kItems[] = {"charmap.bin", "letters.xml", "lexicon.dat", "UserDictionary.dict",
                                     "precedence.mat", "adjacency.mat", "tokens.xml", "ezafe.mdl",
                                     "pos.model", "lts.model", "voices/v1", "voices/v2"};

// Twelve items in a document indented as people write it, plus a comment.
inline std::string SettingsXml(size_t count = 12) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<settings>\n  <!-- resource paths -->\n  <paths>\n";
    for (size_t i = 0; i < count; ++i)
        xml += "    <item" + std::to_string(i) + ">" + (i < 12 ? kItems[i] : "extra.bin") + "</item" +
               std::to_string(i) + ">\n";
    return xml + "  </paths>\n</settings>\n";
}

class DravikFolder {
public:
    explicit DravikFolder(const char* name = "dravik", size_t items = 12) : dir(name) {
        settingsPath = dir.Write("install/settings.xml", SettingsXml(items));
        std::string user = dir.Path().string() + "/user";
        std::string temp = dir.Path().string() + "/temp";
        std::filesystem::create_directories(temp);
        setenv("KELMORO_USER_DIR", user.c_str(), 1);
        setenv("TMPDIR", temp.c_str(), 1);
    }

    std::wstring InstallFolder() const { return dir.Folder() + L"install/"; }
    std::string LogBytes() const { return dir.Read("temp/_DravikLogger.txt"); }

    kel::testing::ScratchDir dir;
    std::wstring settingsPath;
};

} // namespace dravik_test
