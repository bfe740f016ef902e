#include "tools/lts-train/letter_aligner.h"

#include <cmath>
#include <limits>

#include "tools/lts-train/unit_inventory.h"

namespace LtsTraining {

namespace {

constexpr int kAlefMaddaKey = kGroupCount + 1;
constexpr int kHamzaKey = kGroupCount + 2;
constexpr int kJoinerKey = kGroupCount + 3;

using Pieces = std::vector<std::pair<std::string, double>>;

// Doubled consonants stand for unwritten gemination.
Pieces ConsonantPieces(const std::string& c) {
    return {{c, 0},     {c + "a", 0.5},     {c + "e", 0.5},     {c + "o", 0.5},
            {c + c, 3}, {c + c + "a", 3.5}, {c + c + "e", 3.5}, {c + c + "o", 3.5}};
}

Pieces PiecesOfGroup(int group) {
    switch (GroupKind(group)) {
    case LetterKind::Alef:
        return {{"A", 0},   {"?a", 0.5}, {"?e", 0.5}, {"?o", 0.5}, {"a", 0.5},
                {"e", 0.5}, {"o", 0.5},  {"?", 1},    {"", 2},     {"an", 2}};
    case LetterKind::Waw:
        return {{"v", 0},    {"u", 0}, {"va", 0.5}, {"ve", 0.5},  {"vo", 0.5},  {"o", 0.5},
                {"ow", 0.5}, {"", 2},  {"vv", 3},   {"vva", 3.5}, {"vve", 3.5}, {"vvo", 3.5}};
    case LetterKind::Yeh:
        return {{"y", 0},     {"i", 0},     {"ya", 0.5}, {"ye", 0.5},   {"yo", 0.5},   {"ey", 1},    {"A", 1},
                {"iy", 1.5},  {"iya", 2},   {"iye", 2},  {"iyo", 2},    {"", 3},       {"yy", 3},    {"yya", 3.5},
                {"yye", 3.5}, {"yyo", 3.5}, {"iyy", 3},  {"iyya", 3.5}, {"iyye", 3.5}, {"iyyo", 3.5}};
    case LetterKind::Ain: {
        // espeak-ng often leaves the glottal stop out and keeps only the vowel.
        Pieces p = ConsonantPieces("?");
        p.insert(p.end(), {{"a", 1}, {"e", 1}, {"o", 1}, {"", 3}});
        return p;
    }
    case LetterKind::Heh: {
        // Word-final e, and e followed by the vowel of a suffix run into it.
        Pieces p = ConsonantPieces("h");
        p.insert(p.end(), {{"e", 0.5}, {"ea", 2}, {"", 4}});
        return p;
    }
    default: return ConsonantPieces(std::string(GroupPhone(group)));
    }
}

} // namespace

int CLetterAligner::PatternKey(wchar_t letter) {
    const auto info = FindLetter(letter);
    if (!info) return -1;
    switch (info->kind) {
    case LetterKind::AlefMadda: return kAlefMaddaKey;
    case LetterKind::Hamza: return kHamzaKey;
    case LetterKind::Joiner: return kJoinerKey;
    default: return info->group;
    }
}

CLetterAligner::CLetterAligner() {
    auto add = [this](int key, const Pieces& list) {
        for (const auto& [phones, cost] : list) pieces_[key].push_back({phones, cost});
    };
    for (int group = 1; group <= kGroupCount; ++group) add(group, PiecesOfGroup(group));
    add(kAlefMaddaKey, {{"A", 0}, {"?A", 0}});
    add(kHamzaKey, {{"", 0}, {"?", 0}, {"?a", 0.5}, {"?e", 0.5}, {"?o", 0.5}});
    add(kJoinerKey, {{"", 0}});
}

std::optional<std::vector<std::string>> CLetterAligner::Align(const std::wstring& word,
                                                              const std::string& phones) const {
    const size_t n = word.size();
    const size_t m = phones.size();
    constexpr double kNone = std::numeric_limits<double>::infinity();
    // best[i][j]: cheapest cost of spelling phones[0, j) with letters[0, i).
    std::vector<std::vector<double>> best(n + 1, std::vector<double>(m + 1, kNone));
    std::vector<std::vector<const Piece*>> chosen(n + 1, std::vector<const Piece*>(m + 1, nullptr));
    best[0][0] = 0;
    for (size_t i = 0; i < n; ++i) {
        const auto found = pieces_.find(PatternKey(word[i]));
        if (found == pieces_.end()) return std::nullopt;
        for (size_t j = 0; j <= m; ++j) {
            if (best[i][j] == kNone) continue;
            for (const Piece& piece : found->second) {
                if (phones.compare(j, piece.phones.size(), piece.phones) != 0) continue;
                const size_t k = j + piece.phones.size();
                const double cost = best[i][j] + piece.cost;
                if (cost < best[i + 1][k]) {
                    best[i + 1][k] = cost;
                    chosen[i + 1][k] = &piece;
                }
            }
        }
    }
    if (best[n][m] == kNone) return std::nullopt;
    std::vector<std::string> result(n);
    size_t j = m;
    for (size_t i = n; i > 0; --i) {
        result[i - 1] = chosen[i][j]->phones;
        j -= chosen[i][j]->phones.size();
    }
    return result;
}

void CLetterAligner::Count(const std::wstring& word, const std::vector<std::string>& pieces, PieceCounts& counts) {
    for (size_t i = 0; i < word.size() && i < pieces.size(); ++i) ++counts[PatternKey(word[i])][pieces[i]];
}

void CLetterAligner::Reestimate(const PieceCounts& counts) {
    for (auto& [key, list] : pieces_) {
        const auto found = counts.find(key);
        double total = 0.5 * static_cast<double>(list.size());
        if (found != counts.end())
            for (const auto& [phones, count] : found->second) total += static_cast<double>(count);
        for (Piece& piece : list) {
            double count = 0.5;
            if (found != counts.end()) {
                const auto c = found->second.find(piece.phones);
                if (c != found->second.end()) count += static_cast<double>(c->second);
            }
            piece.cost = -std::log(count / total);
        }
    }
}

} // namespace LtsTraining
