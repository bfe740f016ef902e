#include "tools/lexicon-compiler/matrix_writer.h"

#include "dravik/shared/lexicon/lexicon_format.h"
#include "platform/text/numbers.h"
#include "platform/text/utf.h"
#include "tools/lexicon-compiler/lexicon_compile_error.h"

using namespace LexiconFormat;

namespace {

void CheckCode(int32_t code, int32_t size) {
    if (code < 0 || code >= size)
        throw LexiconCompileError("the class code " + kel::text::FormatInteger(code) + " lies outside a matrix of " +
                                  kel::text::FormatInteger(size));
}

} // namespace

void CMatrixFileWriter::AddLabel(int32_t code, std::wstring_view label) {
    CheckCode(code, size_);
    std::string record;
    for (wchar_t c : label) {
        uint16_t s = EncodeWide(static_cast<uint16_t>(c));
        if (static_cast<uint32_t>(c) > 0xFFFF || (s & 0xFF) == kEndMark)
            throw LexiconCompileError("the label \"" + kel::text::WideToUtf8(label) +
                                      "\" holds a character the matrix format can not store");
        record.push_back(static_cast<char>(s & 0xFF));
        record.push_back(static_cast<char>(s >> 8));
    }
    record.push_back(static_cast<char>(kEndMark));
    record.push_back('\0');
    PutInt32(record, code);
    labels_.push_back(record);
}

void CMatrixFileWriter::AddCell(int32_t row, int32_t column, int32_t value) {
    CheckCode(row, size_);
    CheckCode(column, size_);
    PutInt32(cells_, row);
    PutInt32(cells_, column);
    PutInt32(cells_, value);
}

std::string CMatrixFileWriter::Build() const {
    std::string out;
    PutInt32(out, size_);
    PutInt32(out, static_cast<int32_t>(labels_.size()));
    for (const std::string& label : labels_) out += label;
    return out + cells_;
}
