#pragma once
// What the lexicon compiler's source readers and file writers throw: a text
// naming the source line or the field that could not be compiled.
#include <stdexcept>
#include <string>

class LexiconCompileError : public std::runtime_error {
public:
    explicit LexiconCompileError(const std::string& text) : std::runtime_error(text) {}
};
