#include "tools/ud-convert/conllu_reader.h"

#include <charconv>
#include <stdexcept>

namespace UdCorpus {

namespace {

std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (size_t tab = line.find('\t'); tab != std::string_view::npos; tab = line.find('\t', start)) {
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

bool ParseInt(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

class CReader {
public:
    CReader(std::string_view source) : source_(source) {}

    void Line(std::string_view line, size_t number) {
        number_ = number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) {
            Finish();
            return;
        }
        if (line.front() == '#') {
            Comment(line);
            return;
        }
        Word(line);
    }

    void Finish() {
        if (!open_) return;
        if (pendingToken_ >= 0) Fail("a multiword token's parts are missing");
        for (const UdWord& w : current_.words)
            if (w.head < 0 || w.head > static_cast<int>(current_.words.size())) Fail("a head outside the sentence");
        sentences_.push_back(std::move(current_));
        current_ = UdSentence {};
        open_ = false;
    }

    std::vector<UdSentence> Take() { return std::move(sentences_); }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error(std::string(source_) + ":" + std::to_string(number_) + ": " + what);
    }

    void Comment(std::string_view line) {
        open_ = true;
        line.remove_prefix(1);
        line = Trim(line);
        constexpr std::string_view kSentId = "sent_id", kText = "text";
        for (auto [key, target] : {std::pair {kSentId, &current_.sentId}, std::pair {kText, &current_.text}}) {
            if (line.substr(0, key.size()) != key) continue;
            std::string_view rest = Trim(line.substr(key.size()));
            if (rest.empty() || rest.front() != '=') continue;
            *target = std::string(Trim(rest.substr(1)));
        }
    }

    void Word(std::string_view line) {
        open_ = true;
        const std::vector<std::string_view> f = SplitTabs(line);
        if (f.size() != 10) Fail("a word line needs 10 fields");
        const std::string_view id = f[0];
        if (id.find('.') != std::string_view::npos) return;
        if (const size_t dash = id.find('-'); dash != std::string_view::npos) {
            int first = 0, last = 0;
            if (!ParseInt(id.substr(0, dash), first) || !ParseInt(id.substr(dash + 1), last) || last < first ||
                first != static_cast<int>(current_.words.size()) + 1 || pendingToken_ >= 0)
                Fail("a multiword range out of order");
            current_.tokens.push_back({std::string(f[1]), first - 1, last - 1});
            pendingToken_ = static_cast<int>(current_.tokens.size()) - 1;
            return;
        }
        int index = 0;
        if (!ParseInt(id, index) || index != static_cast<int>(current_.words.size()) + 1) Fail("a word out of order");
        UdWord w;
        w.form = f[1];
        w.lemma = f[2];
        w.upos = f[3];
        w.xpos = f[4];
        w.feats = f[5];
        if (!ParseInt(f[6], w.head)) Fail("a head that is not a number");
        w.deprel = f[7];
        w.spaceAfter = f[9].find("SpaceAfter=No") == std::string_view::npos;
        if (pendingToken_ >= 0) {
            w.token = pendingToken_;
            if (index - 1 == current_.tokens[pendingToken_].last) pendingToken_ = -1;
        }
        current_.words.push_back(std::move(w));
    }

    std::string_view source_;
    size_t number_ = 0;
    bool open_ = false;
    int pendingToken_ = -1;
    UdSentence current_;
    std::vector<UdSentence> sentences_;
};

} // namespace

std::string UdWord::Feature(std::string_view name) const {
    std::string_view rest = feats;
    while (!rest.empty()) {
        const size_t bar = rest.find('|');
        const std::string_view item = rest.substr(0, bar);
        const size_t eq = item.find('=');
        if (eq != std::string_view::npos && item.substr(0, eq) == name) return std::string(item.substr(eq + 1));
        if (bar == std::string_view::npos) break;
        rest.remove_prefix(bar + 1);
    }
    return {};
}

std::vector<UdSentence> ReadConllu(std::string_view utf8, std::string_view sourceName) {
    CReader reader(sourceName);
    size_t number = 0;
    while (!utf8.empty()) {
        const size_t end = utf8.find('\n');
        reader.Line(utf8.substr(0, end), ++number);
        if (end == std::string_view::npos) break;
        utf8.remove_prefix(end + 1);
    }
    reader.Finish();
    return reader.Take();
}

} // namespace UdCorpus
