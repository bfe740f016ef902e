#include "engines/sembrel/espeak/espeak_sentence.h"

#include "platform/sapi/sapi_types.h"
#include "platform/text/latin_fold.h"
#include "platform/text/utf.h"
#include "platform/win/language_ids.h"

namespace sembrel {
namespace {

int32_t ActionOf(const TextFragment* fragment) { return fragment->state ? fragment->state->eAction : SPVA_Speak; }

// An English word is read as text: a "[[" in it would switch eSpeak to
// phoneme input for the rest of the sentence. What is not Latin text (a
// letter of another script, an emoji) is left out, as the English voice of
// the diphone voices leaves it out: for a letter of some scripts the Persian
// voice switches to another language's dictionary and reads memory it has
// freed.
void AppendText(std::wstring& out, const wchar_t* text) {
    for (; text && *text; ++text) {
        if (*text == L'[' && text[1] == L'[') {
            out += L"[ ";
            continue;
        }
        // eSpeak reads Latin-1's letters; other Latin letters would be
        // spelled by their code ("letter one e a one"): their base letters.
        if (static_cast<uint32_t>(*text) <= 0xFF)
            out += *text;
        else if (const std::string_view letters = kel::text::AsciiLetters(*text); !letters.empty())
            out.append(letters.begin(), letters.end());
    }
}

// A character that belongs to the phoneme before it: the second letter of
// the two-letter names "tS", "dZ" and "ow", and the length mark.
bool ContinuesPhoneme(std::wstring_view phones, size_t at) {
    const wchar_t c = phones[at], before = phones[at - 1];
    if (c == L':' || before == L'\'') return true; // a stress mark belongs to the vowel after it
    if (c == L'w') return before == L'o' || (before == L':' && at >= 2 && phones[at - 2] == L'o');
    return (c == L'S' && before == L't') || (c == L'Z' && before == L'd');
}

// Phoneme input of one word, "[[" phones "]] ". espeak-ng 1.51 writes a word
// of phoneme input into fixed buffers without a bound: somewhat over 200
// characters it goes silent, a little further it writes past them. A longer
// word is cut between phonemes into words eSpeak can take.
void AppendPhonemes(std::wstring& out, std::wstring_view phones) {
    while (!phones.empty()) {
        size_t cut = phones.size();
        if (cut > kLongestPhonemeWord) {
            cut = kLongestPhonemeWord;
            while (cut > kLongestPhonemeWord / 2 && ContinuesPhoneme(phones, cut)) --cut;
        }
        out += L"[[";
        out += phones.substr(0, cut);
        out += L"]] ";
        phones.remove_prefix(cut);
    }
}

bool IsSentenceMark(wchar_t c) { return c == L'.' || c == L'!' || c == L'?' || c == L'\u061F' || c == L'\u2026'; }

// What eSpeak is given for a mark the analysis left silent; empty for one
// that is not a pause. Sentence marks in a row ("?!", "...") are one mark,
// a question when one of them asks.
const wchar_t* PauseFor(const wchar_t* text) {
    if (!text || !text[0]) return L"";
    if (!text[1]) {
        switch (text[0]) {
        case L',':
        case L'\u060C':
        case L':':
        case L';':
        case L'\u061B': return L", ";
        default: break;
        }
    }
    bool question = false, stop = false;
    for (const wchar_t* c = text; *c; ++c) {
        if (!IsSentenceMark(*c)) return L"";
        question = question || *c == L'?' || *c == L'\u061F';
        stop = stop || *c == L'.' || *c == L'\u2026';
    }
    return question ? L"? " : stop ? L". " : L"! ";
}

bool EndsInPause(const std::wstring& text) {
    return text.size() >= 2 && text.back() == L' ' &&
           std::wstring_view(L",.!?").find(text[text.size() - 2]) != std::wstring_view::npos;
}

} // namespace

EspeakSentence BuildEspeakSentence(TextFragment* first, TextFragment* last) {
    EspeakSentence sentence;
    for (TextFragment* f = first; f; f = f->next) {
        const int32_t action = ActionOf(f);
        if (action == SPVA_Speak) {
            if (f->words) sentence.voicings.push_back({sentence.text.size(), f});
            for (const WordNode* word = f->words; word; word = word->next) {
                if (word->languageId == kel::win::kLanguageEnglish) {
                    AppendText(sentence.text, word->text);
                    sentence.text += L' ';
                } else if (word->phones && *word->phones) {
                    AppendPhonemes(sentence.text, kel::text::Utf8ToWide(word->phones));
                } else if (!sentence.text.empty() && !EndsInPause(sentence.text)) {
                    sentence.text += PauseFor(word->text);
                }
            }
        } else if (action == SPVA_Bookmark || action == SPVA_Silence) {
            sentence.marks.push_back({sentence.text.size(), f});
        } else if (action == SPVA_SpellOut && f->text && f->length > 0) {
            sentence.spelled.push_back(f->text[0]);
        }
        if (f == last) break;
    }
    return sentence;
}

} // namespace sembrel
