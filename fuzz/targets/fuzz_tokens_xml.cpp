// The delimiter-tokens document: any file is refused with the document's
// text or gives its three lists, and the same reader loads the shipped
// document afterwards.
#include "dravik/shared/error/error.h"
#include "dravik/shared/resources/base_wrapper.h"
#include "dravik/shared/resources/delimiter_tokens_wrapper.h"
#include "fuzz/targets/fuzz_support.h"

namespace {
std::string g_good;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_good = fuzz::ReadBytes(fuzz::Shipped("tokens.xml"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path path = fuzz::WriteInput("tokens.xml", data, size);
    Dravik::CDelimiterTokensWrapper tokens(fuzz::Wide(path));
    try {
        tokens.Load();
        fuzz::Expect(tokens.ListCount() == 3, "a loaded document without its three lists");
    } catch (const Dravik::CError& e) {
        fuzz::Expect(std::string(e.what()) == Dravik::kCanNotLoadXml, "the document was refused with another text");
        fuzz::WriteBytes(path, g_good);
        tokens.Load();
        fuzz::Expect(tokens.ListCount() == 3, "the shipped document does not load after another file");
    }
    tokens.Release();
    return 0;
}
