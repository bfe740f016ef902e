#pragma once
// The lexicon tree saved as it lies in memory, so that a voice's start reads
// it in one go instead of building it from the lexicon file's records. The
// build writes one image beside the lexicon file for each way the engine
// loads it by default (no extra word lists; with and without the forms
// written without U+200C). An image names the lexicon file it was made from
// (its size and a hash of its bytes) and the load options; an image that does
// not match, is damaged or is missing is passed over and the tree is built
// from the records as before. A tree read from an image uses its nodes and
// records where the file is mapped, so a start copies none of them. Every
// index in an image is checked before use, and every link must point forward,
// so no image can make a search read outside the tree or walk in a circle.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "dravik/shared/lexicon/lexicon_tree.h"

namespace Tst {

class CLexiconImage {
public:
    // What an image must have been made from.
    struct Key {
        uint64_t lexiconBytes = 0;
        uint64_t lexiconHash = 0;
        uint32_t lexiconFlags = 0;
        bool variants = false;
    };
    static Key KeyOf(const CLexiconFileReader& lexiconFile, uint32_t lexiconFlags, bool variants);

    // Where the image of a lexicon file lies for these options: beside it,
    // "lexicon.dat.tree0" (".tree0v" with the forms without U+200C).
    static std::wstring PathFor(const std::wstring& lexiconPath, uint32_t lexiconFlags, bool variants);

    // False, with the reason in error, when the file cannot be written.
    static bool Write(const std::wstring& path, const Key& key, const CLexiconTree& tree, std::string& error);
    // True when the image at path matches key and passes every check; tree
    // is then filled. Never throws for a bad image.
    static bool Read(const std::wstring& path, const Key& key, CLexiconTree& tree);

private:
    class File;
    class Mapped;
    static void AppendTree(std::string& bytes, const CTSTDictionary& tree);
    // Null when the tree's part of the file is cut short or fails a check.
    static std::unique_ptr<CTSTDictionary> ReadTree(Mapped& in, int32_t highestCode);
};

} // namespace Tst
