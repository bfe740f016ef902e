#include "platform/espeak/long_words.h"

#include <vector>

#include "platform/text/combining_mark.h"

namespace kel::espeak {
namespace {

using text::IsCombiningMark;

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f' || c == L'\v'; }

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsMark(wchar_t c) { return c < 0x80 && !IsDigit(c) && !((c | 0x20) >= L'a' && (c | 0x20) <= L'z'); }

// How good a place to cut before at is: after a mark best, then between a
// letter and a digit, then anywhere but before a combining mark.
int CutQuality(std::wstring_view word, size_t at) {
    if (at == 0 || at >= word.size() || IsCombiningMark(word[at])) return -1;
    const wchar_t before = word[at - 1], after = word[at];
    if (IsMark(before) && !IsMark(after)) return 2;
    if (IsDigit(before) != IsDigit(after)) return 1;
    return 0;
}

// The best place to cut word near target, looking no further than reach to
// either side: the best quality, then the nearest.
size_t CutNear(std::wstring_view word, size_t target, size_t reach) {
    size_t best = 0;
    int bestQuality = -1;
    for (size_t d = 0; d <= reach; ++d) {
        for (size_t at : {target - std::min(d, target), target + d}) {
            const int quality = CutQuality(word, at);
            if (quality > bestQuality) {
                best = at;
                bestQuality = quality;
            }
        }
    }
    if (bestQuality >= 0) return best;
    // Marks alone all the way: the first place that takes none apart.
    for (size_t at = 1; at < word.size(); ++at)
        if (!IsCombiningMark(word[at])) return at;
    return word.size();
}

// Appends piece, cut in two while eSpeak would lose part of it.
void AppendMeasured(std::wstring_view piece, const LongestWordPhonemes& measure, std::vector<std::wstring_view>& out) {
    const size_t cut = piece.size() > 1 && measure(std::wstring(piece)) > kLongestWordPhonemes
                           ? CutNear(piece, piece.size() / 2, piece.size() / 4)
                           : piece.size();
    if (cut == 0 || cut >= piece.size()) {
        out.push_back(piece);
        return;
    }
    AppendMeasured(piece.substr(0, cut), measure, out);
    AppendMeasured(piece.substr(cut), measure, out);
}

// The pieces a long word is spoken in.
std::vector<std::wstring_view> Pieces(std::wstring_view word, const LongestWordPhonemes& measure) {
    std::vector<std::wstring_view> pieces;
    while (!word.empty()) {
        size_t cut = word.size();
        if (cut > kLongestMeasuredPiece) cut = CutNear(word, kLongestMeasuredPiece * 3 / 4, kLongestMeasuredPiece / 4);
        AppendMeasured(word.substr(0, cut), measure, pieces);
        word.remove_prefix(cut);
    }
    return pieces;
}

} // namespace

size_t MostPhonemes(std::wstring_view text, bool phonemeInput) {
    size_t most = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (phonemeInput && text.substr(i, 2) == L"[[") {
            const size_t close = text.find(L"]]", i + 2);
            const size_t end = close == std::wstring_view::npos ? text.size() : close;
            most += 2 * (end - i);
            i = end + 1;
            continue;
        }
        const wchar_t c = text[i];
        most += IsBlank(c) ? 0 : c < 0x80 ? 16 : (c <= 0x024F || (c >= 0x1E00 && c <= 0x1EFF)) ? 20 : 64;
    }
    return most;
}

std::wstring CutLongWords(std::wstring_view text, bool phonemeInput, const LongestWordPhonemes& measure) {
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (phonemeInput && text.substr(i, 2) == L"[[") {
            const size_t close = text.find(L"]]", i + 2);
            const size_t end = close == std::wstring_view::npos ? text.size() : close + 2;
            out.append(text.substr(i, end - i));
            i = end;
            continue;
        }
        if (IsBlank(text[i])) {
            out += text[i++];
            continue;
        }
        size_t end = i + 1;
        while (end < text.size() && !IsBlank(text[end]) && !(phonemeInput && text.substr(end, 2) == L"[[")) ++end;
        const std::wstring_view word = text.substr(i, end - i);
        if (MostPhonemes(word, false) <= kLongestWordPhonemes) {
            out.append(word);
        } else {
            const std::vector<std::wstring_view> pieces = Pieces(word, measure);
            for (size_t k = 0; k < pieces.size(); ++k) {
                if (k > 0) out += L' ';
                out.append(pieces[k]);
            }
        }
        i = end;
    }
    return out;
}

} // namespace kel::espeak
