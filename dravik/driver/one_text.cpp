#include "dravik/driver/one_text.h"

void AnalyseOneText(CTextAnalyzer* handle, const std::wstring& text,
                    const std::function<void(const TextFragment&)>& look) {
    FragmentState state {DRAVIK_ACTION_SPEAK};
    TextFragment fragment {};
    fragment.text = text.c_str();
    fragment.length = static_cast<int32_t>(text.size());
    fragment.state = &state;
    TextFragment* first = &fragment;
    VeskWords(handle, &first);
    if (look) look(fragment);
    ClearWords(handle, &first);
}
