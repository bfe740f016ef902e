// The host program's SAPI XML input (and its plain text): any text gives a
// fragment list or an error text, every fragment's characters can be read
// (the sanitizer checks where), and each starts inside the caller's text.
#include <cwchar>

#include "fuzz/targets/fuzz_support.h"
#include "platform/sapi/fragment_builder.h"

namespace {

void Check(const kel::sapi::FragmentList& list, const std::wstring& source) {
    size_t count = 0;
    volatile wchar_t sink = 0;
    for (const SPVTEXTFRAG* f = list.First(); f; f = f->pNext) {
        fuzz::Expect(++count <= list.Count(), "the fragment chain is longer than the list");
        fuzz::Expect(f->ulTextLen == 0 || f->pTextStart, "a fragment with characters and no text");
        for (ULONG i = 0; i < f->ulTextLen; ++i) sink = sink + f->pTextStart[i];
        fuzz::Expect(f->ulTextSrcOffset <= source.size(), "a fragment that starts past the caller's text");
    }
    fuzz::Expect(count == list.Count(), "the fragment chain is shorter than the list");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring text = kel::text::Utf8ToWide(std::string_view(reinterpret_cast<const char*>(data), size));
    std::wstring error;
    std::unique_ptr<kel::sapi::FragmentList> xml = kel::sapi::BuildXmlFragments(text, error);
    if (xml)
        Check(*xml, text);
    else
        fuzz::Expect(!error.empty(), "SAPI XML refused without a reason");
    std::unique_ptr<kel::sapi::FragmentList> plain = kel::sapi::BuildTextFragments(text);
    fuzz::Expect(plain != nullptr, "plain text gave no fragment list");
    Check(*plain, text);
    return 0;
}
