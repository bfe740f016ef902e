#pragma once
// A rows-by-columns array filled with a default value. Indices are checked as
// unsigned numbers, so a negative index is out of range too.
#include <cstdint>
#include <string>
#include <vector>

#include "dravik/shared/error/error.h"

template <typename Type>
class CDynamicMatrix {
public:
    CDynamicMatrix() = default;
    CDynamicMatrix(uint32_t rows, uint32_t columns, const Type& value = Type())
        : cells_(static_cast<size_t>(rows) * columns, value), defaultValue_(value), columns_(columns), rows_(rows) {}

    const Type& Get(int64_t row, int64_t column) const {
        if (!InRange(row, column)) throw Dravik::CError("Error(CDynamicMatrix<Type>::Get): Out of range index.");
        return cells_[static_cast<size_t>(row) * columns_ + static_cast<size_t>(column)];
    }
    void Set(int64_t row, int64_t column, const Type& value) {
        if (!InRange(row, column)) throw Dravik::CError("Error(CDynamicMatrix<Type>::Set): Out of range index.");
        cells_[static_cast<size_t>(row) * columns_ + static_cast<size_t>(column)] = value;
    }

    uint32_t Rows() const { return rows_; }
    uint32_t Columns() const { return columns_; }

private:
    bool InRange(int64_t row, int64_t column) const {
        return static_cast<uint64_t>(row) < rows_ && static_cast<uint64_t>(column) < columns_;
    }

    std::vector<Type> cells_;
    Type defaultValue_ {};
    uint32_t columns_ = 0;
    uint32_t rows_ = 0;
};
