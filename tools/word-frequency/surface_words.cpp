#include "tools/word-frequency/surface_words.h"
#include "tools/ud-convert/held_out_split.h"

#include <cstdint>
#include <stdexcept>

#include "platform/text/utf.h"

namespace WordFrequency {

namespace {

std::string_view Trim(std::string_view s) {
    constexpr std::string_view kSpace = " \t\r\n";
    const size_t first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    return fields;
}

[[noreturn]] void Fail(std::string_view source, size_t line, std::string_view what) {
    throw std::runtime_error(std::string(source) + ":" + std::to_string(line) + ": " + std::string(what));
}

// The value of a "# key = value" comment, or nothing when the line is another one.
bool CommentValue(std::string_view line, std::string_view key, std::string& value) {
    if (line.size() < 2 || line[0] != '#') return false;
    std::string_view rest = Trim(line.substr(1));
    if (rest.substr(0, key.size()) != key) return false;
    rest = Trim(rest.substr(key.size()));
    if (rest.empty() || rest[0] != '=') return false;
    value = std::string(Trim(rest.substr(1)));
    return true;
}

} // namespace

std::vector<SurfaceSentence> ReadSurfaceSentences(std::string_view utf8, std::string_view sourceName) {
    std::vector<SurfaceSentence> sentences;
    SurfaceSentence current;
    bool open = false;
    int rangeStart = 0, rangeEnd = 0; // word numbers of the range being skipped
    size_t lineNumber = 0;
    auto close = [&]() {
        if (open && rangeEnd > 0) Fail(sourceName, lineNumber, "the sentence ends inside a range");
        if (open) sentences.push_back(std::move(current));
        current = SurfaceSentence();
        open = false;
        rangeEnd = 0;
    };
    size_t start = 0;
    while (start <= utf8.size()) {
        size_t end = utf8.find('\n', start);
        std::string_view line = utf8.substr(start,
                                            end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? utf8.size() + 1 : end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (Trim(line).empty()) {
            close();
            continue;
        }
        open = true;
        if (line[0] == '#') {
            std::string value;
            if (CommentValue(line, "sent_id", value))
                current.sentId = value;
            else if (CommentValue(line, "text", value))
                current.text = value;
            continue;
        }
        std::vector<std::string_view> f = Fields(line);
        if (f.size() < 2) Fail(sourceName, lineNumber, "a token line needs an id and a form");
        std::string_view id = f[0];
        if (id.find('.') != std::string_view::npos) continue; // empty node
        std::string_view upos = f.size() > 3 ? f[3] : std::string_view("_");
        size_t dash = id.find('-');
        if (dash != std::string_view::npos) {
            rangeStart = std::stoi(std::string(id.substr(0, dash)));
            rangeEnd = std::stoi(std::string(id.substr(dash + 1)));
            current.words.emplace_back(f[1]);
            current.tags.emplace_back();
            continue;
        }
        int number = std::stoi(std::string(id));
        if (rangeEnd > 0 && number <= rangeEnd) {
            if (number == rangeStart) current.tags.back() = std::string(upos);
            if (number == rangeEnd) rangeEnd = 0;
            continue;
        }
        if (rangeEnd > 0) Fail(sourceName, lineNumber, "a range's parts are missing");
        current.words.emplace_back(f[1]);
        current.tags.emplace_back(upos);
    }
    close();
    return sentences;
}

// The one place that says which sentences are held out.
bool IsHeldOut(std::string_view sentId) { return HeldOutSplit::IsHeldOut(sentId); }

std::string PersianLetters(std::string_view word) {
    std::wstring w = kel::text::Utf8ToWide(word);
    for (wchar_t& c : w) {
        if (c == 0x0643)
            c = 0x06A9;
        else if (c == 0x064A || c == 0x0649)
            c = 0x06CC;
    }
    return kel::text::WideToUtf8(w);
}

bool IsLetterWord(std::string_view word) {
    bool letter = false;
    for (wchar_t c : kel::text::Utf8ToWide(word)) {
        bool isLetter = (c >= 0x0621 && c <= 0x063A) || (c >= 0x0641 && c <= 0x064A) || c == 0x067E || c == 0x0686 ||
                        c == 0x0698 || c == 0x06A9 || c == 0x06AF || c == 0x06C0 || c == 0x06CC;
        bool mark = (c >= 0x064B && c <= 0x0655) || c == 0x0670 || c == 0x200C;
        if (!isLetter && !mark) return false;
        letter = letter || isLetter;
    }
    return letter;
}

} // namespace WordFrequency
