#pragma once
// Readable decision-tree sources, compiled to the tree the library reads.
//
//   # Vowels: z-scores of each vowel's Duration.dat row.
//   features duration
//   if syl_place_in_phrase == 3 {          # the phrase's last syllable
//       if syl_class == 2 { 1.5 } else { 1.2 }
//   } else if syl_stress == 1 {
//       0.4
//   } else {
//       -0.5
//   }
//
// The first line names the feature layout ("duration" or "pitch"). A node is
// a leaf value or "if CONDITION { node } else { node }", where the else may be
// followed directly by another if. A condition compares one feature, named as
// the layout names it ("syl_stress" or "D27"; "sentence_type", "I24" or
// "R2" for the pitch trees), with ==, !=, <, >, <= or >=, or tests
// membership with "in [a, b]".
// Values are numbers, or a phone code in single quotes ('a:' is not one: the
// long a is 'A') for the phone's index. "#" starts a comment.
#include <memory>
#include <stdexcept>
#include <string>

#include "dravik/shared/trees/feature_collection.h"
#include "dravik/shared/trees/node.h"
#include "tools/tree-compiler/model_layouts.h"

namespace prosody_models {

// "source:line: what is wrong".
class TreeSourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CompiledTree {
    const ModelLayout* layout = nullptr;
    std::unique_ptr<CFeatureCollection> features;
    std::unique_ptr<CNode> root;
};

// The layout's feature collection, every slot declared with its type.
std::unique_ptr<CFeatureCollection> MakeCollection(const ModelLayout& layout);

// Compiles text; name is the source's name for the messages.
CompiledTree CompileTreeSource(const std::string& text, const std::string& name);

} // namespace prosody_models
