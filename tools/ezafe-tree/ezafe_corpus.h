#pragma once
// The tagged corpus through the library as the engine runs it (VeskWords,
// pipeline flags 4: the tagger's search and the ezafe), word by word against
// the corpus's own ezafe marks: the samples the trained tree learns from,
// and how well a tree does on the held-out sentences.
//
// A corpus word is compared with the library's word that starts where it
// starts and ends no later than it does (a clitic split off stays with its
// host); words the tokeniser or the lexicon search cut otherwise are counted
// as left out.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/cart/cart_tree.h"
#include "tools/ud-convert/tagged_corpus.h"

namespace EzafeTree {

// The corpus word takes the ezafe: its own tag (before any clitic's) has "g".
bool GoldEzafe(const UdCorpus::TaggedWord& word);
// The corpus can say whether the word takes the ezafe: not for a word it tags
// as a preposition ("Sp"), whose tag has no place for the mark, though many
// (زیر, کنار, مثل) take it.
bool GoldKnowsEzafe(const UdCorpus::TaggedWord& word);

struct Scores {
    size_t words = 0;   // corpus words compared
    size_t leftOut = 0; // corpus words the library cut otherwise
    size_t unknown = 0; // corpus words whose tag cannot carry the ezafe
    size_t truePositive = 0;
    size_t falsePositive = 0;
    size_t falseNegative = 0;

    double Precision() const;
    double Recall() const;
    double F1() const;
};

// heard, when given, counts the same words as a listener hears them: a
// word whose written form carries the ezafe (روی, شورای, همهٔ: phones that
// end in it, a written kasra or hamza) is heard with it whatever the tags
// say, on either side.

// One word the library and the corpus disagree on.
struct Miss {
    std::string sentId;
    std::string word;
    std::string goldTag;
    std::string tag;     // the library's tag before the ezafe stage
    std::string context; // the library's tags of the sentence, the word's in brackets
    bool goldEzafe = false;
    bool byRule = false; // the rules decided, not the tree
};

// The pipeline flags the library is loaded with: what a diphone voice of a
// fresh installation runs, the ezafe and the tagger's search with
// letter-to-sound for the words the lexicon lacks.
constexpr uint32_t kPipeline = 0x5;

// The words of the training sentences that reach the tree after the rules:
// their features E0 to E36 and 1 or 0 for the corpus's ezafe. Each such
// word is then marked as the corpus has it, so the words after it see the
// marks they would see behind a tree that decides well.
Cart::Samples CollectSamples(const std::wstring& settingsPath, const std::vector<UdCorpus::TaggedSentence>& sentences,
                             uint32_t pipeline = kPipeline);

// The growth limits of the trained tree; see data/ezafe/README.md.
constexpr size_t kMinLeaf = 10;
constexpr size_t kMaxDepth = 8;

// A tree grown by cart on the samples, its leaves rounded to 0 or 1 (the
// stage reads a leaf truncated toward zero) and the questions whose two
// leaves then agree folded away.
std::unique_ptr<Cart::Node> TrainTree(const Cart::Samples& samples, size_t minLeaf = kMinLeaf,
                                      size_t maxDepth = kMaxDepth);

// The ezafe of the library loaded from settingsPath (its own tree) against
// the corpus; misses, when given, receive each disagreement.
Scores Evaluate(const std::wstring& settingsPath, const std::vector<UdCorpus::TaggedSentence>& sentences,
                std::vector<Miss>* misses = nullptr, uint32_t pipeline = kPipeline, Scores* heard = nullptr);

// Words whose reading was reviewed, read in context: a word of the corpus
// that the library reads whole (its clitics joined to it, as the word's
// node carries them; the ezafe left out) against the reading the reviewed
// list accepts for it alone, stress marks left out.
struct ReadingScores {
    size_t compared = 0;
    size_t otherwise = 0;
    std::vector<std::string> examples; // "word: read, reviewed"

    double Share() const {
        return compared ? static_cast<double>(otherwise) / static_cast<double>(compared) : 0.0;
    }
};

ReadingScores CompareReadings(const std::wstring& settingsPath, const std::vector<UdCorpus::TaggedSentence>& sentences,
                              const std::map<std::wstring, std::string>& reviewed, uint32_t pipeline = kPipeline);

// The reviewed list: word, tab, reading; lines starting with "#" are notes.
std::map<std::wstring, std::string> ReadReviewedList(const std::string& text);

} // namespace EzafeTree
