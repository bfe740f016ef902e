#include "tools/lexicon-compiler/lexicon_writer.h"

#include "platform/text/utf.h"
#include "tools/lexicon-compiler/lexicon_compile_error.h"

using namespace LexiconFormat;

namespace {

void PutNarrow(std::string& out, std::string_view text, const char* field) {
    if (!NarrowStorable(text))
        throw LexiconCompileError(std::string("the ") + field + " \"" + std::string(text) +
                                  "\" holds a byte the lexicon format can not store");
    for (unsigned char c : text) out.push_back(static_cast<char>(EncodeNarrow(c)));
    out.push_back(static_cast<char>(kEndMark));
}

void PutWide(std::string& out, std::wstring_view text, const char* field) {
    for (wchar_t c : text)
        if (static_cast<uint32_t>(c) > 0xFFFF)
            throw LexiconCompileError(std::string("the ") + field + " \"" + kel::text::WideToUtf8(text) +
                                      "\" holds a character above U+FFFF");
    std::u16string units = kel::text::WideToUtf16(text);
    if (!WideStorable(units))
        throw LexiconCompileError(std::string("the ") + field + " \"" + kel::text::WideToUtf8(text) +
                                  "\" holds a character the lexicon format can not store");
    for (char16_t u : units) {
        uint16_t s = EncodeWide(static_cast<uint16_t>(u));
        out.push_back(static_cast<char>(s & 0xFF));
        out.push_back(static_cast<char>(s >> 8));
    }
    out.push_back(static_cast<char>(kEndMark));
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

} // namespace

void CLexiconFileWriter::AddRecord(Section section, const CLexiconEntry& entry, std::string_view thirdText) {
    if (section > kArabicSection) throw LexiconCompileError("records go into the main, colloquial or Arabic section");
    if (entry.word.empty()) throw LexiconCompileError("a record has an empty word");
    std::string record;
    PutInt32(record, EncodeInt(entry.code));
    PutFloat(record, EncodeFloat(entry.probability));
    PutNarrow(record, entry.phones, "phones");
    PutNarrow(record, entry.tag, "tag");
    PutNarrow(record, thirdText, "third text");
    PutWide(record, entry.word, "word");
    PutWide(record, entry.secondText, "second text");
    records_[section] += record;
}

void CLexiconFileWriter::AddReplacement(std::wstring_view word, std::wstring_view replacement) {
    if (word.empty() || word.find(L'#') != std::wstring_view::npos || replacement.find(L'#') != std::wstring_view::npos)
        throw LexiconCompileError("a replacement needs a word and no \"#\": " + kel::text::WideToUtf8(word));
    std::string line = kel::text::WideToUtf8(word) + "#" + kel::text::WideToUtf8(replacement) + "#";
    if (line.size() > kMaxLineBytes || line.find('\n') != std::string::npos)
        throw LexiconCompileError(std::string("the replacement line \"") + line + "\" is longer than 127 bytes");
    replacements_.push_back(line);
}

std::string SplitXmlPart(std::string_view utf8) {
    std::string flat;
    for (char c : utf8) flat.push_back(c == '\n' || c == '\r' ? ' ' : c);
    std::string out;
    size_t pos = 0;
    while (pos < flat.size()) {
        size_t cut = std::min(flat.size(), pos + kMaxLineBytes);
        while (cut < flat.size() && cut > pos + 1 && IsContinuation(static_cast<unsigned char>(flat[cut]))) --cut;
        out.append(flat, pos, cut - pos);
        out.push_back('\n');
        pos = cut;
    }
    return out;
}

std::string CLexiconFileWriter::Build() const {
    std::string replacements;
    for (const std::string& line : replacements_) replacements += line + "\n";
    const std::array<std::string, kSectionCount> bodies = {records_[0], records_[1], records_[2], SplitXmlPart(xml_),
                                                           replacements};
    const char* names[kSectionCount] = {"main", "colloquial", "arabic", "xml", "replace"};

    // The offsets depend on the header's length and the header on the
    // offsets' digits; a few rounds settle it.
    std::string header;
    size_t headerSize = 0;
    for (int round = 0; round < 8; ++round) {
        header = std::string(kTitle) + "\n";
        size_t at = headerSize;
        for (size_t i = 0; i < kSectionCount; ++i) {
            header += std::string(names[i]) + " " + std::to_string(at) + " " + std::to_string(at + bodies[i].size()) +
                      "\n";
            at += bodies[i].size();
        }
        header += std::string(kHeaderEnd) + "\n";
        if (header.size() == headerSize) break;
        headerSize = header.size();
    }
    if (header.size() != headerSize) throw LexiconCompileError("the lexicon header does not settle");
    std::string out = header;
    for (const std::string& body : bodies) out += body;
    if (out.size() > static_cast<size_t>(INT32_MAX)) throw LexiconCompileError("the lexicon is larger than 2 GB");
    return out;
}
