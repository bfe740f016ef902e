#pragma once
// Reads words one by one through VeskWords with the shipped data and gives
// the phone names of their word nodes, pauses left out.
#include <string>
#include <utility>
#include <vector>

#include "dravik/dravik.h"

namespace LexiconTests {

class WordReader {
public:
    WordReader(); // loads the shipped settings; Loaded() tells whether that worked
    ~WordReader();
    WordReader(const WordReader&) = delete;
    WordReader& operator=(const WordReader&) = delete;

    bool Loaded() const { return handle_ != nullptr; }
    std::string Read(const std::string& utf8);

private:
    CTextAnalyzer* handle_ = nullptr;
    std::string phones_;
};

// The "word <TAB> phones" lines of a list in the sources folder, stress marks
// left out of the phones; comments and blank lines skipped.
std::vector<std::pair<std::string, std::string>> ReadWordList(const std::string& name);

} // namespace LexiconTests
