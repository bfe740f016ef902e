#include "dravik/stages/search/compound_words_searcher.h"

#include <iterator>
#include <optional>

#include "dravik/shared/lexicon/lexicon_engine.h"
#include "dravik/shared/resources/lexicon_service_wrapper.h"
#include "dravik/shared/script/persian_letters.h"
#include "dravik/shared/words/word_result.h"
#include "dravik/stages/search/exact_only_search.h"
#include "dravik/stages/search/lexicon_search_stage.h"

namespace Dravik {

namespace {

// The windows a code-map word may join, in the order they are tried: the
// words from before to after the word itself.
struct Window {
    uint32_t bits;
    size_t before;
    size_t after;
    uint32_t withoutLookUp; // the bit that joins at once
    bool neighbourUnread;   // the one neighbour must be an unread Persian word
};

constexpr Window kWindows[] = {
    {0x001, 2, 2, 0, false},
    {0x002, 1, 2, 0, false},
    {0x004, 2, 1, 0, false},
    {0x008, 0, 2, 0, false},
    {0x010, 2, 0, 0, false},
    {0x020, 1, 1, 0, false},
    {0x040 | 0x200, 0, 1, 0x200, true},
    {0x080 | 0x100, 1, 0, 0x100, true},
};

bool TaggedPersian(const CWordResult& word) { return word.HasFirstAnalysis() && word.GetTag(0, 0) == L"!"; }

bool HasJoiner(const std::wstring& text) { return text.find(kZwnj) != std::wstring::npos; }

using Iter = CProcessText::WordList::iterator;
Iter At(CProcessText::WordList& words, size_t i) { return words.begin() + static_cast<std::ptrdiff_t>(i); }

} // namespace

CCompoundWordsSearcher::CCompoundWordsSearcher(CLexiconSearchStage& stage, CProcessText::WordList& words)
    : stage_(stage), engine_(stage.Engine()), words_(words) {}

void CCompoundWordsSearcher::Run() {
    JoinCompounds();
    LookUpWords();
}

bool CCompoundWordsSearcher::IsUnread(const CWordResult& word) const {
    return TaggedPersian(word) && word.GetCode(0, 0) == -1;
}

bool CCompoundWordsSearcher::Look(const std::wstring& text, CWordResult& word) {
    return stage_.BuildCompoundPronunciation(text, word);
}

std::unique_ptr<CWordResult> CCompoundWordsSearcher::NewWord(size_t i, const std::wstring& text) const {
    const CWordResult& from = *words_[i];
    CAnalysisValue value;
    value.text = text;
    value.tag = from.HasFirstAnalysis() ? from.GetTag(0, 0) : L"!";
    auto word = std::make_unique<CWordResult>(value);
    word->SetPosition(from.GetFragmentIndex(), from.GetSourceOffset());
    word->SetSourceEnd(from.GetSourceEnd());
    word->SetLanguage(from.GetLanguage());
    return word;
}

// First pass.

void CCompoundWordsSearcher::JoinCompounds() {
    const CCodeMap& codes = engine_.GetCodeMap();
    for (size_t i = 0; i < words_.size();) {
        const CWordResult& word = *words_[i];
        if (!TaggedPersian(word)) {
            ++i;
            continue;
        }
        auto it = codes.find(word.GetText());
        if (it == codes.end()) {
            ++i;
            continue;
        }
        i = TryWindows(i, static_cast<uint32_t>(it->second));
    }
}

size_t CCompoundWordsSearcher::TryWindows(size_t i, uint32_t bits) {
    CWordResult& word = *words_[i];
    const size_t count = words_.size();
    for (const Window& window : kWindows) {
        if (!(bits & window.bits)) continue;
        if (i < window.before || i + window.after >= count) continue;
        if (window.neighbourUnread && !TaggedPersian(*words_[window.after ? i + 1 : i - 1])) continue;

        const size_t first = i - window.before;
        const size_t last = i + window.after;
        std::wstring joined;
        for (size_t k = first; k <= last; ++k) {
            if (k > first) joined += kZwnj;
            joined += words_[k]->GetText();
        }
        const bool lookUp = !(bits & window.withoutLookUp);
        if (lookUp && !Look(joined, word)) continue;

        // The joined word stands where its first word stood, and its events
        // start there.
        if (first != i) word.SetPosition(words_[first]->GetFragmentIndex(), words_[first]->GetSourceOffset());
        if (last != i && words_[last]->GetFragmentIndex() == word.GetFragmentIndex())
            word.SetSourceEnd(words_[last]->GetSourceEnd());
        word.SetText(joined);
        if (window.neighbourUnread) word.SetAnalysisText(0, 0, joined);
        if (first != i) std::swap(words_[first], words_[i]);
        words_.erase(At(words_, first + 1), At(words_, last + 1));
        return first + 1;
    }
    return i + 1;
}

// Second pass.

void CCompoundWordsSearcher::LookUpWords() {
    for (size_t i = 0; i < words_.size();) {
        if (!IsUnread(*words_[i])) {
            ++i;
            continue;
        }
        i = LookUpWord(i);
    }
}

size_t CCompoundWordsSearcher::LookUpWord(size_t i) {
    CWordResult& word = *words_[i];
    const int16_t flag = word.GetFlag();

    // The form with the initial alef with hamza, only as it stands.
    if (flag == 2) {
        bool found;
        {
            CExactOnlySearch exact(engine_);
            found = Look(word.GetEnglishText(), word);
        }
        if (found) return i + 1;
    }
    {
        // With a final teh marbuta the word is first tried as written.
        std::optional<CExactOnlySearch> exact;
        if (flag == 1) exact.emplace(engine_);
        if (Look(word.GetText(), word)) return ApplyAnalysisMap(i);
    }
    if (flag == 1 && Look(word.GetEnglishText(), word)) {
        word.SetText(word.GetEnglishText());
        return i + 1;
    }
    return Convert(i);
}

size_t CCompoundWordsSearcher::ApplyAnalysisMap(size_t i) {
    CWordResult& word = *words_[i];
    std::wstring key;
    bool keyed = false;
    for (size_t g = 0; g < word.GetGroupCount() && !keyed; ++g) {
        if (word.GetAnalysisCount(g) != 1) continue;
        key = word.GetSecondText(g, 0);
        keyed = true;
    }
    if (!keyed) key = word.GetSecondText(0, 0);

    const CAnalysisMap& analyses = engine_.GetAnalysisMap();
    auto it = analyses.find(key);
    if (it == analyses.end() || i == 0) return i + 1;
    CWordResult& previous = *words_[i - 1];
    if (!previous.HasFirstAnalysis() || previous.GetCode(0, 0) == -1) return i + 1;

    // Both words keep one reading, whether they fuse or not.
    for (size_t g = 0; g < previous.GetGroupCount() && previous.GetGroupCount() > 1;) {
        if (previous.GetAnalysisCount(g) > 1)
            previous.RemoveGroup(g);
        else
            ++g;
    }
    while (previous.GetGroupCount() > 1) previous.RemoveGroup(0);
    while (word.GetGroupCount() > 1) word.RemoveGroup(0);
    if (!previous.HasFirstAnalysis() || !word.HasFirstAnalysis()) return i + 1;
    if (!CLexiconSearchStage::PreviousTagMatches(it->second.prv, previous)) return i + 1;

    const std::wstring fused = previous.GetText() + kZwnj + word.GetAnalysisText(0, 0);
    word.SetPosition(previous.GetFragmentIndex(), previous.GetSourceOffset());
    word.SetText(fused);
    word.SetAnalysisText(0, 0, fused);
    word.SetSecondText(0, 0, fused);
    word.SetMarkedTag(0, 0, it->second.result);
    word.SetPhones(0, 0, previous.GetPhones(0, 0) + word.GetPhones(0, 0));
    words_.erase(At(words_, i - 1));
    return i;
}

size_t CCompoundWordsSearcher::Convert(size_t i) {
    CWordResult& word = *words_[i];
    const std::wstring text = word.GetText();
    const CConvertTable& table = engine_.GetConvertTable();
    const size_t n = table.size();
    if (n < CLexiconServiceWrapper::kMinConversions) return GeneralStep(i, text);

    std::wstring s = text;
    size_t p = 0;
    size_t record = 0;
    bool particle = false;
    bool prefix = false;
    size_t particleLength = 0; // as written in the word
    for (size_t j = 0; j < n;) {
        const CConvertRecord& r = table[j];
        if (r.text.empty() || p > s.size() || s.compare(p, r.text.size(), r.text) != 0) {
            ++j;
            continue;
        }
        const size_t at = p;
        p += r.text.size();
        if (p == s.size()) break;
        if (j == n - 3 && HasJoiner(s)) return GeneralStep(i, text);
        if (s[p] != kZwnj) s.insert(p, 1, kZwnj);
        if (r.convert != r.text) s.replace(at, r.text.size(), r.convert);
        // Past the joiner, wherever a longer or shorter convert moved it.
        p = at + r.convert.size() + 1;
        record = j;
        if (j < CLexiconServiceWrapper::kParticleCount) {
            particleLength = r.text.size();
            particle = prefix = true;
            j = n - 2;
            continue;
        }
        prefix = j == n - 1 || j == n - 2;
        break;
    }

    if (p == 0) return GeneralStep(i, text);

    if (!prefix) {
        const size_t z = s.rfind(kZwnj);
        const std::wstring tail = z == std::wstring::npos ? s : s.substr(z + 1);
        std::wstring working = text;
        auto scratch = NewWord(i, tail);
        if (Look(tail, *scratch)) working = s;
        return GeneralStep(i, working);
    }

    const size_t z = s.find(kZwnj);
    if (z == std::wstring::npos) return GeneralStep(i, text);
    const std::wstring head = s.substr(0, z);
    const std::wstring rest = s.substr(z + 1);

    if (particle) {
        if (Look(s, word)) return i + 1;
        // The particle is looked up only once the rest was found, so a failed
        // split never leaves the word read as the particle alone.
        auto next = NewWord(i, s);
        if (Look(rest, *next) && Look(head, word)) {
            word.SetText(head);
            // The particle and its host share the written word without
            // overlapping: each event covers its own letters.
            const size_t host = particleLength + (particleLength < text.size() && text[particleLength] == kZwnj ? 1 : 0);
            word.SetSourceEnd(word.SourceOffsetAt(particleLength - 1) + 1);
            next->SetSourceOffset(next->SourceOffsetAt(host));
            words_.insert(At(words_, i + 1), std::move(next));
            return i + 2;
        }
        return GeneralStep(i, text);
    }

    if (Look(s, word)) return i + 1;
    auto verb = NewWord(i, s);
    if (Look(rest, *verb) && stage_.MarkVerbPrefix(record, s, *verb)) {
        words_[i] = std::move(verb);
        return i + 1;
    }
    return GeneralStep(i, text);
}

size_t CCompoundWordsSearcher::GeneralStep(size_t i, std::wstring text) {
    CWordResult& word = *words_[i];

    if (!HasJoiner(text)) {
        const CReplacementTable& replacements = engine_.GetReplacementTable();
        auto it = replacements.find(text);
        if (it != replacements.end()) {
            text = it->second;
            // A replacement is a spelling the lexicon knows.
            if (!HasJoiner(text) && Look(text, word)) {
                word.SetText(text);
                return i + 1;
            }
        }
    }

    if (HasJoiner(text)) {
        std::vector<std::unique_ptr<CWordResult>> pieces;
        bool all = true;
        for (size_t start = 0; start <= text.size() && all;) {
            size_t end = text.find(kZwnj, start);
            if (end == std::wstring::npos) end = text.size();
            if (end > start) {
                const std::wstring piece = text.substr(start, end - start);
                auto part = NewWord(i, piece);
                part->SetSourceOffset(word.SourceOffsetAt(start));
                part->SetSourceEnd(word.SourceOffsetAt(end - 1) + 1);
                if (Look(piece, *part))
                    pieces.push_back(std::move(part));
                else
                    all = false;
            }
            start = end + 1;
        }
        if (all && !pieces.empty()) {
            const size_t count = pieces.size();
            words_.erase(At(words_, i));
            words_.insert(At(words_, i), std::make_move_iterator(pieces.begin()),
                          std::make_move_iterator(pieces.end()));
            return i + count;
        }
    }

    // An alef that is not followed by a short vowel may stand for alef with madda.
    if (text.size() > 1 && text[0] == kAlef && text[1] != 0x064E && text[1] != 0x064F && text[1] != 0x0650) {
        const std::wstring madda = kAlefMadda + text.substr(1);
        if (Look(madda, word)) {
            word.SetText(madda);
            word.SetAnalysisText(0, 0, madda);
            return i + 1;
        }
    } else if (text.size() > 3 && text[0] == kVav) {
        // A leading waw may be the conjunction written onto the next word.
        const std::wstring rest = text.substr(1);
        auto conjunction = NewWord(i, std::wstring(1, kVav));
        if (Look(rest, word)) {
            word.SetText(rest);
            word.SetAnalysisText(0, 0, rest);
            Look(conjunction->GetText(), *conjunction);
            conjunction->SetSourceEnd(word.SourceOffsetAt(0) + 1);
            word.SetSourceOffset(word.SourceOffsetAt(1));
            words_.insert(At(words_, i), std::move(conjunction));
            return i + 2;
        }
    }
    return i + 1;
}

} // namespace Dravik
