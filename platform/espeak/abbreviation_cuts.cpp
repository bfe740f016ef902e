#include "platform/espeak/abbreviation_cuts.h"

#include <cstdint>

#include "platform/text/combining_mark.h"

namespace kel::espeak {
namespace {

using text::IsCombiningMark;

size_t Utf8Bytes(wchar_t c) {
    const auto code = static_cast<uint32_t>(c);
    return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
}

bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

// Anything that may be a letter to eSpeak: every character outside ASCII
// counts, since counting one too many only cuts a text once more.
bool MayBeLetter(wchar_t c) { return IsAsciiLetter(c) || (c > 0x7F && !IsCombiningMark(c)); }

// Letters beyond doubt (Latin, Greek, Cyrillic, Hebrew and Arabic ones): a
// letter beside one is part of a word, not an abbreviation's. Only letters
// may be here, or a single letter would go uncounted.
bool IsCertainLetter(wchar_t c) {
    return IsAsciiLetter(c) || (c >= 0x00C0 && c <= 0x024F && c != 0x00D7 && c != 0x00F7) ||
           (c >= 0x0388 && c <= 0x03F5 && c != 0x038B && c != 0x038D && c != 0x03A2) || (c >= 0x03F7 && c <= 0x03FF) ||
           (c >= 0x0400 && c <= 0x0481) || (c >= 0x048A && c <= 0x052F) || (c >= 0x05D0 && c <= 0x05EA) ||
           (c >= 0x0620 && c <= 0x064A) || (c >= 0x0671 && c <= 0x06D3) || (c >= 0x1E00 && c <= 0x1EFF);
}

// The letter whose marks end just before at, or the character there.
wchar_t BaseBefore(std::wstring_view text, size_t at) {
    while (at > 0 && IsCombiningMark(text[at - 1])) --at;
    return at > 0 ? text[at - 1] : L' ';
}

// The letters (with their marks) of the word that starts at start.
size_t WordEnd(std::wstring_view text, size_t start) {
    size_t end = start;
    while (end < text.size() && MayBeLetter(text[end])) {
        ++end;
        while (end < text.size() && IsCombiningMark(text[end])) ++end;
    }
    return end;
}

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f' || c == L'\v'; }

// The first character at or after at that is no blank (text's size when none).
size_t NextNonBlank(std::wstring_view text, size_t at) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    return at;
}

// The last character before at that is no blank (text's size when none).
size_t PreviousNonBlank(std::wstring_view text, size_t at) {
    while (at > 0 && IsBlank(text[at - 1])) --at;
    return at > 0 ? at - 1 : text.size();
}

size_t Utf8Bytes(std::wstring_view text) {
    size_t bytes = 0;
    for (wchar_t c : text) bytes += Utf8Bytes(c);
    return bytes;
}

} // namespace

std::vector<size_t> AbbreviationCuts(std::wstring_view text, bool phonemeInput) {
    std::vector<size_t> cuts;
    size_t gathered = 0;          // bytes of single letters since the last cut, as eSpeak counts them
    size_t lastDot = text.size(); // the dot after the last single letter counted
    for (size_t i = 0; i < text.size();) {
        if (phonemeInput && text.substr(i, 2) == L"[[") {
            const size_t close = text.find(L"]]", i + 2);
            i = close == std::wstring_view::npos ? text.size() : close + 2;
            continue;
        }
        if (!MayBeLetter(text[i])) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < text.size() && IsCombiningMark(text[end])) ++end;
        const bool single = !IsCertainLetter(BaseBefore(text, i)) &&
                            (end == text.size() || !IsCertainLetter(text[end]));
        // eSpeak takes a dot after blanks as the letter's own ("x . y").
        const size_t before = PreviousNonBlank(text, i), after = NextNonBlank(text, end);
        const bool dotted = (before < text.size() && text[before] == L'.') ||
                            (after < text.size() && text[after] == L'.');
        if (!single && gathered > 0 && before == lastDot) {
            // A word hanging on the dot: eSpeak gathers it whole, or it
            // starts a request of its own.
            const size_t wordEnd = WordEnd(text, i);
            const size_t cost = Utf8Bytes(text.substr(i, wordEnd - i));
            if (gathered + cost > kAbbreviationBudget) {
                cuts.push_back(i);
                gathered = 0;
            } else {
                gathered += cost;
            }
            i = wordEnd;
            continue;
        }
        if (single && dotted) {
            const size_t cost = 1 + Utf8Bytes(text.substr(i, end - i));
            if (gathered > 0 && gathered + cost > kAbbreviationBudget) {
                cuts.push_back(i);
                gathered = 0;
            }
            gathered += cost;
            if (after < text.size() && text[after] == L'.') lastDot = after;
        }
        i = end;
    }
    return cuts;
}

} // namespace kel::espeak
