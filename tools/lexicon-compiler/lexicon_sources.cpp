#include "tools/lexicon-compiler/lexicon_sources.h"

#include <functional>
#include <optional>
#include <vector>

#include "platform/text/numbers.h"
#include "platform/text/utf.h"
#include "tools/lexicon-compiler/lexicon_compile_error.h"

namespace {

std::vector<std::string> Split(const std::string& line, bool anyBlank) {
    std::vector<std::string> fields;
    if (!anyBlank) {
        size_t pos = 0;
        for (;;) {
            size_t tab = line.find('\t', pos);
            fields.push_back(line.substr(pos, tab == std::string::npos ? std::string::npos : tab - pos));
            if (tab == std::string::npos) return fields;
            pos = tab + 1;
        }
    }
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

// Calls handle for each line that is not blank or a comment; a text it throws
// gets the source's name and line number in front.
void EachLine(std::string_view utf8, std::string_view name, const std::function<void(const std::string&)>& handle) {
    size_t pos = 0;
    int number = 0;
    while (pos < utf8.size()) {
        size_t lf = utf8.find('\n', pos);
        if (lf == std::string_view::npos) lf = utf8.size();
        std::string line(utf8.substr(pos, lf - pos));
        pos = lf + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
        if (line.empty() || line[0] == '#') continue;
        try {
            handle(line);
        } catch (const LexiconCompileError& why) {
            throw LexiconCompileError(std::string(name) + ":" + std::to_string(number) + ": " + why.what());
        }
    }
}

int32_t Int32(const std::string& text, const char* what) {
    auto v = kel::text::ToInteger(text);
    if (!v || *v < INT32_MIN || *v > INT32_MAX)
        throw LexiconCompileError(std::string(what) + " \"" + text + "\" is not a number");
    return static_cast<int32_t>(*v);
}

} // namespace

void ReadRecordSource(std::string_view utf8, std::string_view name, LexiconFormat::Section section,
                      CLexiconFileWriter& writer) {
    EachLine(utf8, name, [&](const std::string& line) {
        std::vector<std::string> f = Split(line, false);
        if (f.size() < 5 || f.size() > 7)
            throw LexiconCompileError("a record needs word, phones, tag, code and probability, separated by tabs");
        CLexiconEntry entry;
        entry.word = kel::text::Utf8ToWide(f[0]);
        entry.phones = f[1];
        entry.tag = f[2];
        entry.code = Int32(f[3], "the class code");
        auto p = kel::text::ToDouble(f[4]);
        if (!p) throw LexiconCompileError("the probability \"" + f[4] + "\" is not a number");
        entry.probability = static_cast<float>(*p);
        entry.secondText = f.size() > 5 ? kel::text::Utf8ToWide(f[5]) : entry.word;
        writer.AddRecord(section, entry, f.size() > 6 ? f[6] : std::string());
    });
}

void ReadReplacementSource(std::string_view utf8, std::string_view name, CLexiconFileWriter& writer) {
    EachLine(utf8, name, [&](const std::string& line) {
        std::vector<std::string> f = Split(line, false);
        if (f.size() != 2) throw LexiconCompileError("a replacement is a word and its replacement, separated by a tab");
        writer.AddReplacement(kel::text::Utf8ToWide(f[0]), kel::text::Utf8ToWide(f[1]));
    });
}

CMatrixFileWriter ReadMatrixSource(std::string_view utf8, std::string_view name) {
    std::optional<CMatrixFileWriter> matrix;
    EachLine(utf8, name, [&](const std::string& line) {
        std::vector<std::string> f = Split(line, true);
        if (f[0] == "size" && f.size() == 2 && !matrix) {
            matrix.emplace(Int32(f[1], "the size"));
        } else if (!matrix) {
            throw LexiconCompileError("the first line must be \"size N\"");
        } else if (f[0] == "label" && f.size() >= 3) {
            // A label is the rest of the line after the code.
            size_t at = line.find(f[1]) + f[1].size();
            while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
            matrix->AddLabel(Int32(f[1], "the code"), kel::text::Utf8ToWide(line.substr(at)));
        } else if (f[0] == "cell" && f.size() == 4) {
            matrix->AddCell(Int32(f[1], "the row"), Int32(f[2], "the column"), Int32(f[3], "the value"));
        } else {
            throw LexiconCompileError("can not read \"" + line + "\"");
        }
    });
    if (!matrix) throw LexiconCompileError(std::string(name) + ": no \"size N\" line");
    return *matrix;
}
