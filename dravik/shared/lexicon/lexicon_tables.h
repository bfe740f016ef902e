#pragma once
// The tables the lexicon search reads beside the trees, filled from the
// lexicon file's XML part and replacement list and from the dictionaries.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A prefix or particle the search splits off, with what it becomes.
struct CConvertRecord {
    std::wstring text;
    std::wstring convert;
    std::string pronunciation;
    std::string ana;
};

// How a word fuses with the word before it.
struct CAnalysisRecord {
    char prv = 0;       // first letter of the previous word's tag, '*' for any, 0 for an empty tag
    std::string result; // tag of the fused word
};

// Word (or class name) to its code; the search reads the codes of words as
// the compound bits that join them with their neighbours.
using CCodeMap = std::map<std::wstring, int32_t>;
using CConvertTable = std::vector<CConvertRecord>;
using CAnalysisMap = std::map<std::wstring, CAnalysisRecord>;
using CReplacementTable = std::map<std::wstring, std::wstring>;
