// ExpertDictionaryList.xml: any list file in the per-user folder is read (or
// passed over) while the user dictionaries reload, the dictionaries it names
// load or are reported missing through the message sink, and once the list is
// gone the user tree reads again as a fresh one.
#include <filesystem>

#include "dravik/shared/error/error.h"
#include "dravik/shared/lexicon/lexicon_engine.h"
#include "fuzz/targets/fuzz_support.h"
#include "fuzz/targets/lexicon_probe.h"
#include "platform/win/message_box.h"

namespace {

std::wstring g_noUser;
std::filesystem::path g_list;
std::string g_expected;
CLexiconEngine* g_engine = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Messages are counted, not printed: a missing dictionary is an expected outcome here.
    kel::win::SetMessageSink([](const kel::win::ShownMessage&) {});
    const std::filesystem::path user = fuzz::Env("KELMORO_USER_DIR");
    g_list = user / "ExpertDictionaryList.xml";
    std::filesystem::remove(g_list);
    // Two dictionaries the seeds name, one with a byte-order mark.
    fuzz::WriteBytes(user / "medical.dict",
                     kel::text::WideToUtf16LeBytes(L"\uFEFFسرم#serom#Nc-s\r\nقرص#qors#Nc-s\r\n"));
    fuzz::WriteBytes(user / "names.dict", kel::text::WideToUtf16LeBytes(L"; names\r\nدارا#da:ra:#Np\r\n"));
    g_noUser = fuzz::Wide(fuzz::Scratch() / "no-such-user.dict");
    g_engine = fuzz::NewFixtureEngine(g_noUser);
    g_expected = fuzz::Probe(*g_engine);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteBytes(g_list, std::string_view(reinterpret_cast<const char*>(data), size));
    g_engine->ReloadUser(g_noUser, false);
    fuzz::Probe(*g_engine);
    for (const wchar_t* word : {L"سرم", L"قرص", L"دارا"}) {
        CSegmentationList list;
        try {
            g_engine->SearchUserTree(word, list);
        } catch (const Dravik::CError&) {}
    }
    std::filesystem::remove(g_list);
    g_engine->ReloadUser(g_noUser, false);
    fuzz::Expect(fuzz::Probe(*g_engine) == g_expected, "the user tree reads differently once the list is gone");
    return 0;
}
