#include "dravik/driver/sentence_driver.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>
#include <optional>

#include "dravik/driver/stage_runner.h"
#include "dravik/handle/text_analyzer.h"
#include "dravik/shared/pipeline/process_text.h"
#include "dravik/shared/words/language.h"

namespace {

constexpr size_t kDebugLineLimit = 5000;

bool IsSpoken(const TextFragment* f) { return !f->state || f->state->eAction == DRAVIK_ACTION_SPEAK; }

std::string FirstMarkedTag(const Dravik::CWordResult& w) {
    return w.HasFirstAnalysis() ? w.GetFirstMarkedTag() : std::string();
}

std::string FirstPhones(const Dravik::CWordResult& w) {
    return w.HasFirstAnalysis() ? w.GetFirstPhones() : std::string();
}

// Bound parts (marked "!") are spoken as part of the word before them.
void JoinMarkedWords(CProcessText& sentence) {
    auto& words = sentence.words;
    for (size_t i = 1; i < words.size();) {
        std::string marked = FirstMarkedTag(*words[i]);
        if (marked.empty() || marked[0] != '!' || !words[i - 1]->HasFirstAnalysis()) {
            ++i;
            continue;
        }
        words[i - 1]->SetFirstPhones(words[i - 1]->GetFirstPhones() + FirstPhones(*words[i]));
        // The word's event covers the part joined to it.
        if (words[i]->GetFragmentIndex() == words[i - 1]->GetFragmentIndex() &&
            words[i]->GetSourceEnd() > words[i - 1]->GetSourceEnd())
            words[i - 1]->SetSourceEnd(words[i]->GetSourceEnd());
        words.erase(words.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

template <typename Char>
Char* CopyString(const std::basic_string<Char>& s) {
    Char* out = static_cast<Char*>(std::malloc((s.size() + 1) * sizeof(Char)));
    if (!out) throw std::bad_alloc();
    std::memcpy(out, s.data(), s.size() * sizeof(Char));
    out[s.size()] = 0;
    return out;
}

WordNode* MakeNode(const Dravik::CWordResult& w) {
    std::wstring text = w.GetText();
    if (w.HasFirstAnalysis() && w.GetFirstTag() == L"$" && w.GetLanguage() == Dravik::kEnglish &&
        !w.GetEnglishText().empty())
        text = w.GetEnglishText();
    std::string phones = FirstPhones(w);

    auto* node = new WordNode {};
    try {
        node->text = CopyString(text);
        node->phones = phones.empty() ? nullptr : CopyString(phones);
    } catch (...) {
        std::free(node->text);
        delete node;
        throw;
    }
    node->noEvent = 0;
    node->languageId = static_cast<uint16_t>(w.GetLanguage());
    node->sourceOffset = w.GetSourceOffset();
    node->length = static_cast<int32_t>(text.size());
    // A Persian word's event covers the letters it was read from, which a
    // split, a join or an expanded ligature make other than its text. An
    // English word keeps its text's length: the engine speaks that text.
    if (w.GetLanguage() != Dravik::kEnglish && w.GetSourceEnd() > w.GetSourceOffset())
        node->length = w.GetSourceEnd() - w.GetSourceOffset();
    node->next = nullptr;
    return node;
}

// Where the next node of a fragment goes: the end of its word list, found
// once and then kept, so a sentence of any length is hung in one pass.
class NodeTails {
public:
    WordNode** TailOf(TextFragment* fragment) {
        if (fragment != fragment_) {
            fragment_ = fragment;
            tail_ = &fragment->words;
        }
        while (*tail_) tail_ = &(*tail_)->next;
        return tail_;
    }
    // The caller's callback may have cleared the lists.
    void Forget() { fragment_ = nullptr; }

private:
    TextFragment* fragment_ = nullptr;
    WordNode** tail_ = nullptr;
};

// A place in the request: a fragment and a character of the caller's text.
struct Place {
    int32_t fragment = 0;
    int32_t offset = 0;
};

bool StartsBefore(const Dravik::CWordResult& word, const Place& place) {
    return word.GetFragmentIndex() < place.fragment ||
           (word.GetFragmentIndex() == place.fragment && word.GetSourceOffset() < place.offset);
}

// The words a sentence speaks: a sentence cut for its length reads the words
// on the other side of each cut only as context, and they are spoken by the
// sentence they belong to.
struct OwnWords {
    std::optional<Place> from;
    std::optional<Place> to;

    bool Holds(const Dravik::CWordResult& word) const {
        return !(from && StartsBefore(word, *from)) && !(to && !StartsBefore(word, *to));
    }
};

void HangNodes(CProcessText& sentence, TextFragment* start, int32_t startIndex, NodeTails& tails, const OwnWords& own) {
    TextFragment* fragment = start;
    int32_t index = startIndex;
    for (const auto& word : sentence.words) {
        if (!own.Holds(*word)) continue;
        while (fragment && index < word->GetFragmentIndex()) {
            fragment = fragment->next;
            ++index;
        }
        // A word that names a fragment before the sentence's start, or past
        // the list's end, has nowhere to hang.
        if (!fragment || index != word->GetFragmentIndex()) continue;
        WordNode** tail = tails.TailOf(fragment);
        *tail = MakeNode(*word);
    }
}

void RunStagesAfterTokens(CStageRunner& stages, CProcessText& sentence, bool oneCharacter, bool genitive,
                          int32_t mode) {
    stages.TemplateDetection(sentence, oneCharacter);
    stages.LexiconSearch(sentence);
    stages.MorphologyDetection(sentence);
    stages.CorrectionResults(sentence);
    if (genitive) stages.GenitiveDetection(sentence);
    stages.DSPOperation(sentence, mode);
}

} // namespace

int32_t OutputMode(const CTextAnalyzer& analyzer) {
    const bool predicted = analyzer.settings && (analyzer.settings->pipelineFlags & DRAVIK_PIPELINE_PROSODY);
    const int32_t voice = analyzer.prosody ? analyzer.prosody->GetVoiceIndex() : 0;
    if (voice == DRAVIK_VOICE_ESPEAK) return predicted ? ProsodyMode::kEspeakPredicted : ProsodyMode::kEspeakPlain;
    return predicted ? ProsodyMode::kMbrolaPredicted : ProsodyMode::kMbrolaTable;
}

void RunVeskWords(CTextAnalyzer& analyzer, TextFragment* first) {
    CStageRunner stages(analyzer);
    CProcessText sentence;
    TextFragment* startFragment = first;
    int32_t startIndex = 0;
    int32_t startConsumed = 0;
    NodeTails tails;
    TokenDetectionResult cut; // the last sentence's, when it was cut for its length

    while (startFragment) {
        const Dravik::CSettings& settings = *analyzer.settings;
        stages.BeginTokenDetection(settings.callback != nullptr);
        OwnWords own;
        if (cut.context > 0) {
            stages.ResumeAfterCut(cut.context, cut.contextLanguage);
            own.from = Place {startIndex, startFragment->sourceOffset + startConsumed + cut.context};
        }
        cut = {};

        TextFragment* current = startFragment;
        int32_t index = startIndex;
        int32_t consumed = startConsumed;
        bool lastChunkOneCharacter = false;
        while (current) {
            if (!IsSpoken(current) || !current->text) {
                current = current->next;
                ++index;
                consumed = 0;
                continue;
            }
            const int32_t chunk = current->length - consumed;
            if (chunk <= 0) {
                current = current->next;
                ++index;
                consumed = 0;
                continue;
            }
            lastChunkOneCharacter = chunk == 1;
            const TokenDetectionResult result = stages.TokenDetection(sentence, current->text + consumed, chunk, index,
                                                                      current->sourceOffset + consumed);
            consumed += result.consumed;
            if (!result.sentenceEnded) {
                current = current->next;
                ++index;
                consumed = 0;
                continue;
            }
            if (result.context > 0) {
                cut = result;
                own.to = Place {index, current->sourceOffset + consumed};
            }
            break; // the sentence ended in this fragment
        }
        TextFragment* lastFragment = current;

        stages.FinishedTokenDetection(sentence);
        RunStagesAfterTokens(stages, sentence, lastChunkOneCharacter,
                             (settings.pipelineFlags & DRAVIK_PIPELINE_GENITIVE) != 0, OutputMode(analyzer));
        JoinMarkedWords(sentence);
        HangNodes(sentence, startFragment, startIndex, tails, own);

        if (settings.callback) {
            tails.Forget();
            if (settings.callback(&analyzer, startFragment, lastFragment, settings.callbackContext) == 1) {
                sentence.Clear();
                return;
            }
        }

        sentence.Clear();
        if (!lastFragment) return;
        // The next sentence starts where this one ended (before a cut, where
        // its context starts); every character left in the fragment, even a
        // single one, belongs to it.
        startFragment = lastFragment;
        startIndex = index;
        startConsumed = consumed - cut.context;
        if (startConsumed >= lastFragment->length) {
            startFragment = lastFragment->next;
            startIndex = index + 1;
            startConsumed = 0;
        }
    }
}

void RunVeskWordsDebug(CTextAnalyzer& analyzer, const wchar_t* text) {
    if (!text) return;
    CStageRunner stages(analyzer);
    CProcessText sentence;
    const std::wstring all(text);
    const bool oneCharacter = all.size() == 1;
    const bool predicted = (analyzer.settings->pipelineFlags & DRAVIK_PIPELINE_PROSODY) != 0;
    const int32_t mode = predicted ? ProsodyMode::kMbrolaPredicted : ProsodyMode::kMbrolaTable;
    int32_t counter = 0;

    size_t pos = 0;
    while (pos < all.size()) {
        size_t end = all.find(L'\n', pos);
        size_t lineEnd = end == std::wstring::npos ? all.size() : end;
        if (lineEnd - pos > kDebugLineLimit) lineEnd = pos + kDebugLineLimit;
        const std::wstring line = all.substr(pos, lineEnd - pos);
        pos = (end != std::wstring::npos && lineEnd == end) ? end + 1 : lineEnd;

        int32_t at = 0;
        const int32_t length = static_cast<int32_t>(line.size());
        while (at < length) {
            const int32_t rest = length - at;
            const TokenDetectionResult result = stages.TokenDetection(sentence, line.c_str() + at, rest, counter++, 0);
            RunStagesAfterTokens(stages, sentence, oneCharacter, true, mode);
            sentence.Clear();
            if (!result.sentenceEnded || result.consumed >= rest) break;
            at += result.consumed;
        }
    }
}
