// A ".dict" dictionary (the user dictionary; expert dictionaries share the
// reader): any file is read line by line into the user tree of an engine that
// holds the test lexicon, its own words are found or not without harm, and
// the engine's user tree reads again as a fresh one once the file is gone.
#include <filesystem>

#include "dravik/shared/error/error.h"
#include "dravik/shared/lexicon/lexicon_engine.h"
#include "fuzz/targets/fuzz_support.h"
#include "fuzz/targets/lexicon_probe.h"

namespace {

std::wstring g_noUser;
std::string g_expected;
CLexiconEngine* g_engine = nullptr;

// The first words of the file's lines, as the loader would key them.
std::vector<std::wstring> Keys(const uint8_t* data, size_t size) {
    const std::wstring text = kel::text::Utf16LeBytesToWide(
        std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<std::wstring> keys;
    size_t pos = 0;
    while (pos < text.size() && keys.size() < 8) {
        size_t lf = text.find(L'\n', pos);
        if (lf == std::wstring::npos) lf = text.size();
        const size_t mark = text.find(L'#', pos);
        if (mark != std::wstring::npos && mark < lf) keys.push_back(text.substr(pos, mark - pos));
        pos = lf + 1;
    }
    return keys;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_noUser = fuzz::Wide(fuzz::Scratch() / "no-such-user.dict");
    g_engine = fuzz::NewFixtureEngine(g_noUser);
    g_expected = fuzz::Probe(*g_engine);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring path = fuzz::Wide(fuzz::WriteInput("UserDictionary.dict", data, size));
    g_engine->ReloadUser(path, size & 1);
    fuzz::Probe(*g_engine);
    for (const std::wstring& key : Keys(data, size)) {
        for (int tree = 0; tree < 2; ++tree) {
            CSegmentationList list;
            try {
                if (tree == 0)
                    g_engine->SearchUserTree(key, list);
                else
                    g_engine->SearchLexicon(key, list);
            } catch (const Dravik::CError&) {}
        }
    }
    g_engine->ReloadUser(g_noUser, false);
    fuzz::Expect(fuzz::Probe(*g_engine) == g_expected, "the user tree reads differently once the file is gone");
    return 0;
}
