// The settings document: any file gives the twelve items or a thrown text,
// and the same settings object reads the shipped document afterwards as a
// fresh one does.
#include "dravik/shared/error/error.h"
#include "dravik/shared/settings/settings.h"
#include "fuzz/targets/fuzz_support.h"

namespace {

std::vector<std::wstring> Items(const Dravik::CSettings& s) {
    std::vector<std::wstring> items = {s.folder,          s.charMapPath,  s.lettersPath, s.lexiconPath,
                                       s.userLexiconPath, s.matrixPath1,  s.matrixPath2, s.delimiterTokensPath,
                                       s.ezafeTreePath,   s.posModelPath, s.ltsModelPath};
    items.insert(items.end(), s.prosodyFolders.begin(), s.prosodyFolders.end());
    return items;
}

std::wstring g_good;
std::vector<std::wstring> g_expected;
Dravik::CSettings* g_settings = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The shipped document, copied into the scratch folder where the inputs are written.
    g_good = fuzz::Wide(
        fuzz::WriteBytes(fuzz::Scratch() / "good" / "settings.xml", fuzz::ReadBytes(fuzz::Shipped("settings.xml"))));
    Dravik::CSettings fresh;
    fresh.Load(g_good);
    g_expected = Items(fresh);
    g_settings = new Dravik::CSettings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring path = fuzz::Wide(fuzz::WriteInput("settings.xml", data, size));
    bool refused = false;
    try {
        g_settings->Load(path);
        fuzz::Expect(g_settings->prosodyFolders.size() == 3, "a loaded document without three prosody folders");
    } catch (const Dravik::CError&) {
        refused = true;
    }
    if (refused || (size & 1)) {
        g_settings->Load(g_good);
        fuzz::Expect(Items(*g_settings) == g_expected, "the shipped document reads differently after another file");
    }
    return 0;
}
