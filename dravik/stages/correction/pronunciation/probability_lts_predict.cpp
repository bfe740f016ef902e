// The letter-to-sound prediction: letters to entries, entries to a lattice of
// units, the best path through it, and the path's phones.
#include "dravik/shared/error/error.h"
#include "dravik/stages/correction/pronunciation/lts_letter_table.h"
#include "dravik/stages/correction/pronunciation/lts_model_format.h"
#include "dravik/stages/correction/pronunciation/probability_lts.h"

namespace Dravik {

namespace {

constexpr double kNoPath = -9000000000.0;

bool IsVowel(char c) { return c == 'a' || c == 'e' || c == 'o' || c == 'u' || c == 'i' || c == 'A'; }
bool IsShortVowel(char c) { return c == 'a' || c == 'e' || c == 'o'; }
bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

} // namespace

int32_t CProbabilityLTS::GroupOf(const Entry& e) const {
    return e.outsideTable || e.row < 0 ? -1 : LtsLetterTable[static_cast<size_t>(e.row)].group;
}

char CProbabilityLTS::MarkPhone(const Entry& e) const { return LtsMarkPhone(e.mark); }

bool CProbabilityLTS::HasTanwin(const Entry& e) const {
    return e.mark >= 0 && LtsLetterTable[static_cast<size_t>(e.mark)].classCode == LtsClass::kTanwin;
}

std::string CProbabilityLTS::Predict(const wchar_t* characters, size_t count) {
    // A word of more letters than the model takes is read in parts of as
    // many letters as it takes, one after the other: no letter goes unread.
    std::string phones;
    size_t done = 0;
    do {
        done += PrepareLetters(characters + done, count - done);
        ClearLattice();
        BuildLattice();
        Search();
        Entry last;
        const bool hasEntries = entryCount_ > 0;
        if (hasEntries) last = entries_[entryCount_ - 1];
        phones += FinishPhones(PathToPhones(), hasEntries && last.mark >= 0 && last.classCode == LtsClass::kHeh);
    } while (done < count);
    return phones;
}

size_t CProbabilityLTS::PrepareLetters(const wchar_t* characters, size_t count) {
    entryCount_ = 0;
    size_t i = 0;
    for (; i < count; ++i) {
        const wchar_t c = characters[i];
        const auto found = rowOf_.find(c);
        const int row = found == rowOf_.end() ? -1 : found->second;
        const int32_t code = row < 0 ? -1 : LtsLetterTable[static_cast<size_t>(row)].classCode;
        const bool mark = code == LtsClass::kVowelMark || code == LtsClass::kTanwin || code == LtsClass::kShadda;
        // The marks written after the last letter that fits still go with it.
        if (entryCount_ == kMaxEntries && !mark) break;
        if (row < 0) {
            entries_[entryCount_++] = Entry {true, static_cast<int32_t>(c), -1, -1, false};
        } else if (code == LtsClass::kVowelMark || code == LtsClass::kTanwin) {
            if (entryCount_ > 0) entries_[entryCount_ - 1].mark = row;
        } else if (code == LtsClass::kShadda) {
            if (entryCount_ > 0)
                entries_[entryCount_ - 1].shadda = true;
            else
                entries_[entryCount_++] = Entry {false, code, row, -1, false};
        } else {
            entries_[entryCount_++] = Entry {false, code, row, -1, false};
        }
    }
    return i;
}

void CProbabilityLTS::ClearLattice() {
    lattice_.clear();
    columnEntry_.clear();
    bestPath_.clear();
}

void CProbabilityLTS::BuildLattice() {
    auto single = [](const char* unit) {
        Candidate c;
        c.unit = unit;
        return Column {c};
    };
    lattice_.push_back(single(LtsModelFormat::kEndOfWord));
    lattice_.push_back(single(LtsModelFormat::kStartOfWord));
    lattice_[0][0].scores = {0.0};
    lattice_[1][0].scores = {0.0};
    lattice_[1][0].back = {-1};
    for (size_t i = 0; i < entryCount_; ++i) {
        const Entry& e = entries_[i];
        if (e.classCode == LtsClass::kAlefMadda) {
            lattice_.push_back(single("A(622)"));
        } else if (!e.outsideTable && e.row == kLtsJoinerRow) {
            lattice_.push_back(single(".(200c)"));
        } else {
            const int32_t group = GroupOf(e);
            if (group < 1) continue;
            Column column;
            if (static_cast<size_t>(group) <= groups_.size())
                for (const auto& [unit, weight] : groups_[static_cast<size_t>(group) - 1])
                    if (!Rejects(i, unit)) column.push_back(Candidate {unit, weight, {}, {}});
            lattice_.push_back(std::move(column));
        }
        columnEntry_.push_back(i);
    }
    lattice_.push_back(single(LtsModelFormat::kEndOfWord));
    lattice_.push_back(single(LtsModelFormat::kEndOfWord));
}

// Rules 1 to 8: the units a letter's written marks and its neighbours rule out.
bool CProbabilityLTS::Rejects(size_t i, const std::string& u) const {
    const Entry& e = entries_[i];
    const bool first = i == 0;
    const bool last = i + 1 == entryCount_;
    const Entry* next = last ? nullptr : &entries_[i + 1];
    const Entry* previous = first ? nullptr : &entries_[i - 1];
    const bool marked = e.mark >= 0;
    const char mark = MarkPhone(e);
    const int32_t code = e.classCode;
    // A test of the unit's second character rejects nothing in a shorter unit.
    const bool hasSecond = u.size() >= 2;
    const bool secondDiffers = hasSecond && u[1] != mark;
    const bool secondIsShortVowel = hasSecond && IsShortVowel(u[1]);

    if (marked && (code >= LtsClass::kFirstConsonant || code == LtsClass::kAlef) &&
        (last || next->classCode > LtsClass::kFirstConsonant)) { // 1
        if (mark != ' ' && !(code == LtsClass::kAlef && HasTanwin(e))) {
            if (secondDiffers) return true;
        } else if (code >= LtsClass::kFirstConsonant && secondIsShortVowel) {
            return true;
        }
    }
    if (marked && mark != ' ' && code >= LtsClass::kFirstConsonant && !last &&
        next->classCode < LtsClass::kFirstConsonant) { // 2
        if (((next->classCode == LtsClass::kYeh && mark != 'e') ||
             (next->classCode == LtsClass::kAlef && mark != 'a')) &&
            secondDiffers)
            return true;
    }
    if (code < LtsClass::kFirstConsonant && !first && previous->mark >= 0) { // 3
        const char before = MarkPhone(*previous);
        if (code == LtsClass::kWaw && before == 'o' && !marked && !Contains(u, "u")) return true;
        if (code == LtsClass::kYeh && before == 'e' && !Contains(u, "i")) return true;
        if (code == LtsClass::kYeh && before == 'a' && Contains(u, "i")) return true;
    }
    if (code == LtsClass::kWaw && !first && marked) { // 4
        if (mark == 'a' && !Contains(u, "va")) return true;
        if (mark == 'e' && !Contains(u, "ve")) return true;
    }
    if (first && marked && code == LtsClass::kAlef && entryCount_ >= 2 &&
        next->classCode < LtsClass::kFirstConsonant) { // 5
        if ((mark == 'e' && next->classCode == LtsClass::kYeh) || (mark == 'o' && next->classCode == LtsClass::kWaw)) {
            if (!StartsWith(u, "?(")) return true;
        } else if (mark != ' ' && secondDiffers) {
            return true;
        }
    }
    if (last && code == LtsClass::kAlef && ((previous && previous->classCode == LtsClass::kWaw) || HasTanwin(e)) &&
        !StartsWith(u, "-")) // 6
        return true;
    if (first && marked && mark != ' ' && code < LtsClass::kFirstConsonant && code != LtsClass::kAlef &&
        (last || next->classCode > LtsClass::kFirstConsonant) && secondDiffers) // 7
        return true;
    if (i + 2 == entryCount_ && next->classCode == LtsClass::kAlef && HasTanwin(*next) &&
        code > LtsClass::kFirstConsonant && secondIsShortVowel) // 8
        return true;
    return false;
}

void CProbabilityLTS::Search() {
    const size_t m = lattice_.size();
    std::vector<float> contextBackOff; // per candidate g of column v - 2 and k of column v - 1
    std::vector<char> hasContext;
    std::vector<char> hasTrigrams; // per g and k: some trigram continues g k
    for (size_t v = 2; v < m; ++v) {
        const Column& before = lattice_[v - 2];
        const Column& previous = lattice_[v - 1];
        // The trigram look-up's parts that do not depend on w, taken once per column:
        // trigram(g, k, w) is the listed value, or bigram(k, w) plus g k's back-off.
        contextBackOff.assign(before.size() * previous.size(), 0.0f);
        hasContext.assign(before.size() * previous.size(), 0);
        hasTrigrams.assign(before.size() * previous.size(), 0);
        for (size_t g = 0; g < before.size(); ++g)
            for (size_t k = 0; k < previous.size(); ++k) {
                const size_t gk = g * previous.size() + k;
                if (const auto context = FindBigram(before[g].unit, previous[k].unit)) {
                    contextBackOff[gk] = context->backOff;
                    hasContext[gk] = 1;
                }
                hasTrigrams[gk] = trigramContexts_.Contains(key_); // key_ still holds g k
            }
        for (Candidate& w : lattice_[v]) {
            w.scores.assign(previous.size(), 0.0);
            w.back.assign(previous.size(), -1);
            for (size_t k = 0; k < previous.size(); ++k) {
                const float bigram = BigramLogProb(previous[k].unit, w.unit);
                double best = kNoPath;
                int back = -1;
                for (size_t g = 0; g < before.size(); ++g) {
                    const size_t gk = g * previous.size() + k;
                    const float* listed = hasTrigrams[gk] ? FindTrigram(before[g].unit, previous[k].unit, w.unit)
                                                          : nullptr;
                    const float trigram = listed ? *listed : hasContext[gk] ? bigram + contextBackOff[gk] : bigram;
                    const double x = trigram + previous[k].scores[g];
                    if (x > best) {
                        best = x;
                        back = static_cast<int>(g);
                    }
                }
                w.scores[k] = bigram + best;
                w.back[k] = back;
            }
        }
    }
    // Back from the two closing columns, each of one candidate.
    bestPath_.assign(m, -1);
    bestPath_[m - 1] = 0;
    bestPath_[m - 2] = 0;
    for (size_t v = m - 1; v >= 2; --v) {
        const int w = bestPath_[v];
        const int k = bestPath_[v - 1];
        int choice = -1;
        if (k >= 0 && static_cast<size_t>(k) < lattice_[v - 1].size())
            choice = lattice_[v][static_cast<size_t>(w)].back[static_cast<size_t>(k)];
        if (choice < 0 || static_cast<size_t>(choice) >= lattice_[v - 2].size())
            throw CError("Error(CProbabilityLTS::Search): no unit of its letter group fits letter " +
                         std::to_string(v - 2) + " of the word.");
        bestPath_[v - 2] = choice;
    }
}

std::string CProbabilityLTS::PathToPhones() const {
    std::string phones;
    for (size_t column = 2; column + 2 < lattice_.size(); ++column) {
        const Entry& e = entries_[columnEntry_[column - 2]];
        std::string unit = lattice_[column][static_cast<size_t>(bestPath_[column])].unit;
        unit = unit.substr(0, unit.find('('));
        if (unit == ".") continue;
        if (unit == "-") {
            if (HasTanwin(e)) phones += std::string(1, MarkPhone(e)) + "n";
            continue;
        }
        if (e.shadda && !unit.empty() && !IsVowel(unit[0])) unit.insert(0, 1, unit[0]);
        if (HasTanwin(e) && !unit.empty() && IsVowel(unit.back())) unit += 'n';
        phones += unit;
    }
    return phones;
}

std::string CProbabilityLTS::MarkPalatalsAndGlottalStops(const std::string& phones) {
    std::string s;
    for (size_t i = 0; i < phones.size(); ++i) {
        char c = phones[i];
        const char next = i + 1 < phones.size() ? phones[i + 1] : '\0';
        const bool backVowelNext = next == 'o' || next == 'u' || next == 'A';
        if (c == 'k' && !backVowelNext)
            c = 'K';
        else if (c == 'g' && !backVowelNext)
            c = 'G';
        if (IsVowel(c) && (i == 0 || IsVowel(phones[i - 1]))) s += '?';
        s += c;
    }
    return s;
}

std::string CProbabilityLTS::SpellForLexicon(std::string s) {
    s = ReplaceAll(s, "A", "a:");
    s = ReplaceAll(s, "G", "g:");
    s = ReplaceAll(s, "c", "c:");
    s = ReplaceAll(s, "K", "c");
    s = ReplaceAll(s, "S", "s:");
    s = ReplaceAll(s, "Z", "z:");
    return ReplaceAll(s, "j", "j:");
}

std::string CProbabilityLTS::UnitPhonesToLexicon(const std::string& phones) {
    return SpellForLexicon(MarkPalatalsAndGlottalStops(phones));
}

std::string CProbabilityLTS::FinishPhones(const std::string& phones, bool lastEntryHehWithMark) {
    std::string s = MarkPalatalsAndGlottalStops(phones);
    if (s.size() >= 2 && !IsVowel(s[1])) s.insert(1, 1, 'a');
    s = SpellForLexicon(s);
    if (lastEntryHehWithMark && !s.empty() && s.back() == 'e') s.back() = 'i';
    return s;
}

std::string CProbabilityLTS::ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

} // namespace Dravik
