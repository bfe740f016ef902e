#pragma once
// Writes a matrix file that CConnectionRules reads, with the format constants
// of dravik/shared/lexicon/lexicon_format.h.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CMatrixFileWriter {
public:
    explicit CMatrixFileWriter(int32_t size) : size_(size) {}

    // Throws a text for a code outside the matrix or a label the format can
    // not store.
    void AddLabel(int32_t code, std::wstring_view label);
    void AddCell(int32_t row, int32_t column, int32_t value);

    std::string Build() const;

private:
    int32_t size_;
    std::vector<std::string> labels_;
    std::string cells_;
};
