#include "dravik/shared/lexicon/connection_rules.h"

#include "dravik/shared/error/error.h"
#include "dravik/shared/lexicon/matrix_maker.h"
#include "dravik/shared/lexicon/partial_match.h"

namespace {

void Fill(CDynamicMatrix<uint8_t>& matrix, CDynamicMatrix<std::wstring>& names, const CMatrixMaker& file) {
    matrix = CDynamicMatrix<uint8_t>(static_cast<uint32_t>(file.size), static_cast<uint32_t>(file.size), 0);
    for (const auto& label : file.labels) names.Set(0, label.code, label.text);
    for (const auto& cell : file.cells) matrix.Set(cell.row, cell.column, cell.value >= 1 ? 1 : 0);
}

} // namespace

void CConnectionRules::Load(const std::wstring& adjacencyPath, const std::wstring& precedencePath) {
    CMatrixMaker adjacency;
    adjacency.Read(adjacencyPath);
    CMatrixMaker precedence;
    precedence.Read(precedencePath);

    codeNames_ = CDynamicMatrix<std::wstring>(1, static_cast<uint32_t>(adjacency.size));
    // A cell or label outside the matrix fails with the matrix's own text, which names no file.
    auto fill = [&](CDynamicMatrix<uint8_t>& matrix, const CMatrixMaker& file, const std::wstring& path) {
        try {
            Fill(matrix, codeNames_, file);
        } catch (const Dravik::CError& e) {
            throw Dravik::CError(e.what(), path);
        }
    };
    fill(adjacency_, adjacency, adjacencyPath);
    fill(precedence_, precedence, precedencePath);
}

bool CConnectionRules::Allows(int32_t candidate, int32_t previousCode, const Tst::CBaseAttributeValue* previous) const {
    if (precedence_.Get(previousCode, candidate) != 1) return false;
    if (adjacency_.Get(previousCode, candidate) != 1) return false;
    for (const Tst::CBaseAttributeValue* earlier = previous ? previous->previousPart : nullptr; earlier;
         earlier = earlier->previousPart)
        if (precedence_.Get(earlier->entry.code, candidate) != 1) return false;
    return true;
}
