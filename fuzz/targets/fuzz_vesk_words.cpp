// Feeds random text through the library's exported interface: a request of
// several fragments (some not to be spoken), read with random options and
// predicted prosody (the first diphone voice, or the eSpeak voice for an input
// of odd length), with a callback that clears the words as the engine does, asks for letters and may
// stop the request. Characters above U+FFFF, surrogates and values past the
// last code point all reach the tokeniser.
//
// Input: one byte of options, then the text, UTF-8 or (options bit 0) raw
// 24-bit character values. U+001E separates fragments; a fragment that starts
// with U+001F is not to be spoken.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "dravik/dravik.h"
#include "fuzz/targets/fuzz_support.h"
#include "platform/text/utf.h"

namespace {

CTextAnalyzer* g_handle = nullptr;

struct Request {
    std::vector<std::wstring> texts;
    std::vector<FragmentState> states;
    std::vector<TextFragment> fragments;
    int sentences = 0;
    int stopAfter = 0;
};

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "fuzz_vesk_words: %s\n", what);
    std::abort();
}

// Every node hangs on the fragment where its word starts; an English node's
// length is its text's, any other's the letters it was read from, which end
// inside the caller's text.
void CheckNodes(const Request& r) {
    const TextFragment& last = r.fragments.back();
    const int32_t end = last.sourceOffset + last.length;
    for (const TextFragment& f : r.fragments) {
        for (const WordNode* w = f.words; w; w = w->next) {
            if (!w->text) Broken("a node without text");
            if (w->languageId == DRAVIK_LANGUAGE_ENGLISH) {
                if (w->length != static_cast<int32_t>(std::wcslen(w->text))) Broken("an English node's length is not its text's");
            } else if (w->length < 1 || w->length > end - w->sourceOffset) {
                Broken("a node's letters run past the caller's text");
            }
            if (w->sourceOffset < f.sourceOffset || w->sourceOffset >= f.sourceOffset + f.length)
                Broken("a node points outside its fragment");
        }
    }
}

int32_t OnSentence(CTextAnalyzer* handle, TextFragment* first, TextFragment*, void* context) {
    auto* r = static_cast<Request*>(context);
    CheckNodes(*r);
    if (first && first->text && first->length > 0) {
        char lines[1024];
        VeskLetter(handle, static_cast<uint32_t>(first->text[0]), lines, sizeof lines);
        if (std::memchr(lines, 0, sizeof lines) == nullptr) Broken("letter lines without a terminator");
    }
    TextFragment* head = r->fragments.empty() ? nullptr : &r->fragments[0];
    ClearWords(handle, &head);
    return ++r->sentences == r->stopAfter ? 1 : 0;
}

std::wstring Decode(std::string_view bytes, bool raw) {
    if (!raw) return kel::text::Utf8ToWide(bytes);
    std::wstring out;
    for (size_t i = 0; i + 3 <= bytes.size(); i += 3) {
        uint32_t c = static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8 |
                     static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 2])) << 16;
        out.push_back(static_cast<wchar_t>(c));
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::wstring path = fuzz::Wide(fuzz::Shipped("settings.xml"));
    g_handle = Load(path.c_str(), 0, 0, DRAVIK_PIPELINE_LTS | DRAVIK_PIPELINE_PROSODY, 0);
    if (!g_handle) Broken("the library did not load");
    std::atexit([] { Unload(g_handle); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t options = data[0];
    const std::wstring text = Decode(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), options & 1);

    SetOptions(g_handle, DRAVIK_OPTION_DIGITS, (options >> 1) & 3);
    SetOptions(g_handle, DRAVIK_OPTION_HE2NOQTE, (options >> 3) & 1);
    SetOptions(g_handle, DRAVIK_OPTION_PUNCTUATION_MODE, (options >> 4) & 3);
    SetOptions(g_handle, DRAVIK_OPTION_VOICE_INDEX, (size & 1) ? DRAVIK_VOICE_ESPEAK : 0);

    Request r;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(L'\x1e', start);
        if (end == std::wstring::npos) end = text.size();
        r.texts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    r.states.resize(r.texts.size());
    r.fragments.resize(r.texts.size());
    int32_t offset = 0;
    for (size_t i = 0; i < r.texts.size(); ++i) {
        const bool skipped = !r.texts[i].empty() && r.texts[i][0] == L'\x1f';
        r.states[i].eAction = skipped ? 3 : DRAVIK_ACTION_SPEAK;
        TextFragment& f = r.fragments[i];
        f.text = r.texts[i].c_str();
        f.length = static_cast<int32_t>(r.texts[i].size());
        f.sourceOffset = offset;
        f.state = &r.states[i];
        f.next = i + 1 < r.texts.size() ? &r.fragments[i + 1] : nullptr;
        f.previous = i ? &r.fragments[i - 1] : nullptr;
        offset += f.length + 1;
    }
    r.stopAfter = (options & 0x40) ? 2 : 0;

    RegisterCallback(g_handle, (options & 0x80) ? nullptr : &OnSentence, &r);
    TextFragment* first = &r.fragments[0];
    VeskWords(g_handle, &first);
    CheckNodes(r);
    ClearWords(g_handle, &first);
    if (options & 0x40) VeskWordsDebug(g_handle, text.c_str());
    return 0;
}
