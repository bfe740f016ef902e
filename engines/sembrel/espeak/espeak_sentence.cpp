#include "engines/sembrel/espeak/espeak_sentence.h"

#include "platform/sapi/sapi_types.h"
#include "platform/text/utf.h"
#include "platform/win/language_ids.h"

namespace sembrel {
namespace {

int32_t ActionOf(const TextFragment* fragment) { return fragment->state ? fragment->state->eAction : SPVA_Speak; }

// An English word is read as text: a "[[" in it would switch eSpeak to
// phoneme input for the rest of the sentence.
void AppendText(std::wstring& out, const wchar_t* text) {
    for (; text && *text; ++text) {
        if (*text == L'[' && text[1] == L'[') {
            out += L"[ ";
            continue;
        }
        out += *text;
    }
}

} // namespace

EspeakSentence BuildEspeakSentence(TextFragment* first, TextFragment* last) {
    EspeakSentence sentence;
    for (TextFragment* f = first; f; f = f->next) {
        const int32_t action = ActionOf(f);
        if (action == SPVA_Speak) {
            for (const WordNode* word = f->words; word; word = word->next) {
                if (word->languageId == kel::win::kLanguageEnglish) {
                    AppendText(sentence.text, word->text);
                    sentence.text += L' ';
                } else if (word->phones && *word->phones) {
                    sentence.text += L"[[";
                    sentence.text += kel::text::Utf8ToWide(word->phones);
                    sentence.text += L"]] ";
                }
            }
            if (f->words) sentence.stateFragment = f;
        } else if (action == SPVA_SpellOut && f->text && f->length > 0) {
            sentence.spelled.push_back(f->text[0]);
        }
        if (f == last) break;
    }
    return sentence;
}

} // namespace sembrel
