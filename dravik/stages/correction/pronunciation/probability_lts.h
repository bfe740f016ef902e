#pragma once
// The letter-to-sound model: guesses the phones of a Persian word the lexicon
// does not know. Each letter may be spoken as any unit of its letter group;
// the units that disagree with the vowel marks, tanwin and shadda written in
// the word are ruled out, a second-order Viterbi search over a back-off
// trigram model of units picks the most probable sequence, and the chosen
// units are written in the lexicon's phone notation.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dravik/stages/correction/pronunciation/letter_to_sound.h"
#include "dravik/stages/correction/pronunciation/lts_table.h"

namespace Dravik {

class CProbabilityLTS : public ILetterToSound {
public:
    // The model reads at most this many letter entries at a time.
    static constexpr size_t kMaxEntries = 49;

    CProbabilityLTS();

    // Reads the model file once; later calls do nothing. Throws CError when
    // the file cannot be opened, has fewer than 32 letter groups, or ends
    // before its counts are read. The tables come from the model's image
    // beside it (CLtsImage) when that was made from this very file.
    void LoadModel(const std::string& path);
    // The same from the model's text alone, whatever image lies beside it.
    void LoadModelText(const std::string& path);
    // The model file's text: the whole file with every byte unscrambled.
    static std::string DecryptModelFile(const std::string& path);
    // Empties the groups and the n-gram tables.
    void Clear() override;
    bool IsLoaded() const { return loaded_; }

    // Phones, in the lexicon's notation, for the word's first count
    // characters; a word of more than kMaxEntries letters is read in parts of
    // that many. Throws CError when a letter has no unit left to choose.
    std::string Predict(const wchar_t* characters, size_t count);
    std::string Predict(const std::wstring& word) override { return Predict(word.data(), word.size()); }

    // Back-off look-ups (log10 probabilities; -99 for a unit the model lacks).
    float UnigramLogProb(const std::string& u) const;
    float BigramLogProb(const std::string& u, const std::string& v) const;
    float TrigramLogProb(const std::string& t, const std::string& u, const std::string& v) const;

    size_t GroupCount() const { return groups_.size(); }
    // The units of file group g (0-based), in the file's order.
    std::vector<std::string> GroupUnits(size_t g) const;

    // The finishing rules on the joined unit phones: palatal k and g, glottal
    // stops before a first vowel and between vowels, the lexicon's spelling;
    // lastEntryHehWithMark: the word's last letter is a heh (or teh marbuta)
    // with a mark, whose final e is read i.
    static std::string FinishPhones(const std::string& phones, bool lastEntryHehWithMark);
    // The finishing rules that do not depend on the word's letters (palatal k
    // and g, glottal stops, the lexicon's spelling): how a transcription in
    // the units' phones reads in the lexicon's notation.
    static std::string UnitPhonesToLexicon(const std::string& phones);

private:
    struct Entry {
        bool outsideTable = false;
        int32_t classCode = 0;
        int row = -1;  // row of LtsLetterTable; -1 outside it
        int mark = -1; // row of the last vowel mark, sukun or tanwin written after the letter
        bool shadda = false;
    };
    struct Candidate {
        std::string unit;
        float weight = 0;
        std::vector<double> scores; // per candidate of the previous column
        std::vector<int> back;      // per candidate of the previous column: index into the column before
    };
    using Column = std::vector<Candidate>;
    struct Scored {
        float logProb = 0;
        float backOff = 0;
    };

    void ReadTables(const std::string& text);
    // The listed entries of the key made of the units written together; none when not listed.
    std::optional<Scored> FindBigram(const std::string& u, const std::string& v) const;
    const float* FindTrigram(const std::string& t, const std::string& u, const std::string& v) const;
    // Fills the entries from the characters, at most kMaxEntries of them;
    // returns how many characters they took.
    size_t PrepareLetters(const wchar_t* characters, size_t count);
    void ClearLattice();
    void BuildLattice();
    bool Rejects(size_t i, const std::string& unit) const;
    void Search();
    std::string PathToPhones() const;

    int32_t GroupOf(const Entry& entry) const;
    char MarkPhone(const Entry& entry) const;
    bool HasTanwin(const Entry& entry) const;
    static std::string ReplaceAll(std::string text, const std::string& what, const std::string& with);
    static std::string MarkPalatalsAndGlottalStops(const std::string& phones);
    static std::string SpellForLexicon(std::string phones);

    std::unordered_map<wchar_t, int> rowOf_;
    std::array<Entry, kMaxEntries + 1> entries_ {};
    friend class CLtsImage;

    // Log probability then back-off weight; a trigram's log probability alone.
    CLtsTable<2> unigrams_;
    CLtsTable<2> bigrams_;
    CLtsTable<1> trigrams_;
    CLtsTable<0> trigramContexts_; // the first two units of every trigram, written together
    std::vector<Column> lattice_;
    std::vector<size_t> columnEntry_; // per letter column (from column 2): its entry
    std::vector<int> bestPath_;       // per column: the chosen candidate
    std::vector<std::vector<std::pair<std::string, float>>> groups_;
    bool loaded_ = false;
    size_t entryCount_ = 0;
    mutable std::string key_; // the look-ups' key, kept to spare an allocation per look-up
};

} // namespace Dravik
