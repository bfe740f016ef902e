#include "tools/lts-train/word_list.h"

#include <fstream>
#include <set>
#include <stdexcept>

#include "platform/text/utf.h"
#include "tools/lts-train/unit_inventory.h"

namespace LtsTraining {

namespace {

bool IsLatinLetter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= 0x00C0 && c <= 0x024F);
}

// Vowel marks, tanwin, shadda, sukun and the other marks above or below a letter.
bool IsDiacritic(wchar_t c) { return (c >= 0x064B && c <= 0x065F) || c == 0x0670; }

constexpr wchar_t kTehMarbuta = 0x0629;

bool IsCountLine(const std::string& line) {
    if (line.empty()) return false;
    for (char c : line)
        if (c < '0' || c > '9') return false;
    return true;
}

} // namespace

std::optional<LeftOutReason> WhyLeftOut(const std::wstring& word) {
    for (wchar_t c : word)
        if (IsLatinLetter(c)) return LeftOutReason::LatinLetter;
    for (wchar_t c : word) {
        if (IsDiacritic(c)) return LeftOutReason::Diacritic;
        if (c == kTehMarbuta) return LeftOutReason::TehMarbuta;
    }
    for (wchar_t c : word)
        if (!FindLetter(c)) return LeftOutReason::OtherCharacter;
    return std::nullopt;
}

const char* ReasonName(LeftOutReason reason) {
    switch (reason) {
    case LeftOutReason::LatinLetter: return "Latin letters";
    case LeftOutReason::Diacritic: return "diacritics";
    case LeftOutReason::TehMarbuta: return "teh marbuta";
    case LeftOutReason::OtherCharacter: return "other characters";
    case LeftOutReason::Repeated: return "listed before";
    }
    return "";
}

WordList ReadWordList(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    WordList list;
    std::set<std::wstring> seen;
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (first && IsCountLine(line)) {
            first = false;
            continue;
        }
        first = false;
        const size_t flags = line.find('/');
        if (flags != std::string::npos) line.erase(flags);
        if (line.empty()) continue;
        ++list.listed;
        std::wstring word = kel::text::Utf8ToWide(line);
        if (const auto reason = WhyLeftOut(word)) {
            ++list.leftOut[*reason];
        } else if (!seen.insert(word).second) {
            ++list.leftOut[LeftOutReason::Repeated];
        } else {
            list.words.push_back(std::move(word));
        }
    }
    return list;
}

} // namespace LtsTraining
