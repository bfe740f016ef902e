#include "dravik/shared/settings/settings.h"

#include "dravik/shared/settings/settings_document.h"
#include "platform/win/known_folders.h"

namespace Dravik {

void CSettings::Load(const std::wstring& path) {
    SettingsDocument doc = SettingsDocument::Read(path, kItemCount, "CSettings::Load");
    folder = doc.folder;
    prosodyFolders.clear();
    prosodyFolders.push_back(folder);
    // Without a temporary folder there is no log (a bare name would put it
    // in the current folder).
    const std::wstring temp = kel::win::TempFolder();
    logPath = temp.empty() ? std::wstring() : temp + kLogFileName;

    const auto& item = doc.items;
    charMapPath = folder + item[0];
    lettersPath = folder + item[1];
    lexiconPath = folder + item[2];
    matrixPath1 = folder + item[4];
    matrixPath2 = folder + item[5];
    delimiterTokensPath = folder + item[6];
    ezafeTreePath = folder + item[7];
    posModelPath = folder + item[8];
    ltsModelPath = folder + item[9];
    // The user dictionary lives with the user's other files, wherever the
    // installation is; without a per-user folder the bare name is kept.
    userLexiconPath = kel::win::PerUserFolder() + item[3];
    prosodyFolders.push_back(folder + item[10]);
    prosodyFolders.push_back(folder + item[11]);
}

} // namespace Dravik
