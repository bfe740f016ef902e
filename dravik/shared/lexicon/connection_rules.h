#pragma once
// Which entry classes may follow one another inside a word: the adjacency
// matrix (may directly follow), the precedence matrix (may come anywhere
// after), and the label of each class code.
#include <cstdint>
#include <string>

#include "dravik/shared/lexicon/dynamic_matrix.h"

namespace Tst {
class CBaseAttributeValue;
}

class CConnectionRules {
public:
    // Reads the adjacency file first (it sizes the label table), then the
    // precedence file; a code labelled in both keeps the precedence label.
    // Throws a text when either file is missing, unreadable or damaged.
    void Load(const std::wstring& adjacencyPath, const std::wstring& precedencePath);

    // Whether an entry of class candidate may follow the part previous (of
    // class previousCode): both matrices allow the junction, and every earlier
    // part of the word allows the candidate after it.
    bool Allows(int32_t candidate, int32_t previousCode, const Tst::CBaseAttributeValue* previous) const;

    // The label of a class code; empty when unlabelled. Throws for a code
    // outside the label table.
    const std::wstring& GetCodeName(int32_t code) const { return codeNames_.Get(0, code); }

    // Number of class codes each matrix covers.
    uint32_t AdjacencySize() const { return adjacency_.Rows(); }
    uint32_t PrecedenceSize() const { return precedence_.Rows(); }

private:
    CDynamicMatrix<uint8_t> adjacency_;
    CDynamicMatrix<uint8_t> precedence_;
    CDynamicMatrix<std::wstring> codeNames_;
};
