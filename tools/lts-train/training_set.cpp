#include "tools/lts-train/training_set.h"

#include <algorithm>

namespace LtsTraining {

namespace {

bool IsShortVowel(char c) { return c == 'a' || c == 'e' || c == 'o'; }

} // namespace

std::vector<std::string> UnitsOfWord(const std::wstring& word, const std::vector<std::string>& pieces) {
    std::vector<std::string> units;
    for (size_t i = 0; i < word.size(); ++i) {
        const auto info = FindLetter(word[i]);
        if (!info) continue;
        switch (info->kind) {
        case LetterKind::Hamza: continue;
        case LetterKind::Joiner: units.push_back(kJoinerUnit); continue;
        case LetterKind::AlefMadda: units.push_back(kAlefMaddaUnit); continue;
        default: break;
        }
        std::string phones = pieces[i];
        const bool vowelCarrier = info->kind == LetterKind::Alef || info->kind == LetterKind::Ain;
        if (i == 0 && vowelCarrier && (phones.empty() || IsShortVowel(phones[0]))) phones.insert(0, "?");
        if (phones.empty()) phones = "-";
        units.push_back(UnitName(phones, info->group));
    }
    return units;
}

void CTrainingSet::AddWord(const std::wstring& word, const std::vector<std::string>& pieces) {
    std::vector<std::string> units = UnitsOfWord(word, pieces);
    size_t u = 0;
    for (wchar_t letter : word) {
        const auto info = FindLetter(letter);
        if (!info || info->kind == LetterKind::Hamza) continue;
        if (info->group > 0) ++groupUnits_[info->group - 1][units[u]];
        ++u;
    }
    sequences_.push_back(std::move(units));
}

void CTrainingSet::AddRequiredUnits() {
    for (int group = 1; group <= kGroupCount; ++group) {
        for (const std::string& unit : RequiredUnits(group)) {
            size_t& count = groupUnits_[group - 1][unit];
            if (count > 0) continue;
            count = kFloorCount;
            for (size_t k = 0; k < kFloorCount; ++k) sequences_.push_back({unit});
            ++floorUnits_;
        }
    }
}

std::vector<std::vector<LtsGroupUnit>> CTrainingSet::Groups() const {
    std::vector<std::vector<LtsGroupUnit>> groups;
    for (const auto& units : groupUnits_) {
        std::vector<std::pair<std::string, size_t>> sorted(units.begin(), units.end());
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        std::vector<LtsGroupUnit> group;
        for (const auto& [unit, count] : sorted) group.push_back({unit, static_cast<float>(count)});
        groups.push_back(std::move(group));
    }
    return groups;
}

std::vector<size_t> HeldOutPositions(size_t n, size_t count) {
    std::vector<size_t> positions;
    if (count >= n) {
        for (size_t i = 0; i < n; ++i) positions.push_back(i);
        return positions;
    }
    for (size_t k = 0; k < count; ++k) positions.push_back((2 * k + 1) * n / (2 * count));
    return positions;
}

} // namespace LtsTraining
