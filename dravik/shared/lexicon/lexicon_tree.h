#pragma once
// The lexicon tree as the lexicon file gives it: every record of the loaded
// record sections, the lone U+200C entry and, when asked for, the forms
// written without U+200C; with what the user tree and the searches need of
// it: a tree of the entries bound to the word before them (the user tree
// starts as a copy of it) and the highest class code in use.
#include <cstdint>
#include <memory>
#include <vector>

#include "dravik/shared/lexicon/lexicon_entry.h"
#include "dravik/shared/lexicon/lexicon_file_reader.h"
#include "dravik/shared/lexicon/tst_dictionary.h"

struct CLexiconTree {
    std::unique_ptr<Tst::CTSTDictionary> tree;
    std::unique_ptr<Tst::CTSTDictionary> boundTree;
    int32_t highestCode = kZwnjCode;
};

// Builds it from the records; throws a text for a damaged record or a negative
// class code.
CLexiconTree BuildLexiconTree(const CLexiconFileReader& file, uint32_t lexiconFlags, bool variants);
