#pragma once
// Chooses the readings of a sentence's words before they are merged: readings
// that contradict the vowel marks written in the text go first; then either
// the part-of-speech search picks by context, or each word keeps its most
// probable group. Words the lexicon did not analyse get a part-of-speech tag.
#include <memory>
#include <string>

#include "dravik/stages/correction/tagging/pos_model.h"
#include "dravik/stages/correction/tagging/pos_search.h"

class CLogger;
class CProcessText;

namespace Dravik {

class CSettings;
class CWordResult;

class CPOSDisambiguator {
public:
    CPOSDisambiguator() = default;
    virtual ~CPOSDisambiguator() = default;
    CPOSDisambiguator(const CPOSDisambiguator&) = delete;
    CPOSDisambiguator& operator=(const CPOSDisambiguator&) = delete;

    void Disambiguate(CProcessText& sentence);
    // Attaches a search in place of the one over the loaded model.
    void SetSearch(std::unique_ptr<IPosSearch> search) { search_ = std::move(search); }

    // Reads the part-of-speech model once (later calls do nothing) and
    // attaches the trigram search over it. A file that cannot be read as a
    // model throws CError with a text "Error(CPOSDisambiguator::LoadModel): ...".
    bool LoadModel(const std::wstring& path);
    int GetTagIndex(const std::string& tag) const { return model_.GetTagIndex(tag); }
    float GetBigramLogProb(int current, int previous) const { return model_.GetBigramLogProb(current, previous); }
    float GetTrigramLogProb(int current, int previous, int twoBack) const {
        return model_.GetTrigramLogProb(current, previous, twoBack);
    }
    IPosSearch* Search() const { return search_.get(); }

    // Every group whose phones miss a written vowel mark goes; a word left
    // with nothing that fits becomes unanalysed, to be read by its letters.
    void FilterByDiacritics(CProcessText& sentence) const;
    static bool HasDiacritics(const std::wstring& text);
    // Whether phones hold every consonant and vowel the marks of text spell.
    static bool MatchesDiacritics(const std::wstring& text, const std::string& phones);
    // Without the search: the group whose first reading is most probable.
    void KeepMostProbableGroup(CProcessText& sentence) const;
    // The lexicon had no reading for the word.
    static bool IsUnanalysed(const CWordResult& word);

    CLogger* logger = nullptr;
    CSettings* settings = nullptr;

private:
    CPosModel model_;
    std::unique_ptr<IPosSearch> search_;
};

} // namespace Dravik
