#pragma once
// Reads one matrix file: its size, its class labels and its cells.
#include <cstdint>
#include <string>
#include <vector>

class CMatrixMaker {
public:
    struct Label {
        int32_t code = 0;
        std::wstring text;
    };
    struct Cell {
        int32_t row = 0;
        int32_t column = 0;
        int32_t value = 0;
    };

    // Largest matrix accepted; class codes are 16-bit numbers elsewhere and a
    // damaged size must not reserve gigabytes.
    static constexpr int32_t kMaxSize = 4096;

    // Throws a text naming the file when it is missing, unreadable, damaged
    // or truncated.
    void Read(const std::wstring& path);

    int32_t size = 0;
    std::vector<Label> labels;
    std::vector<Cell> cells;
};
