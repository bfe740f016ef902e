#pragma once
// The tagger's search over the part-of-speech model: it weighs the words'
// readings against their neighbours' and keeps, per word, the groups whose
// tag it chose. The disambiguator runs it when the pipeline asks for the
// fuller tagging and one is attached: the trigram search once the model is
// loaded (pos_trigram_search.h).
class CProcessText;

namespace Dravik {

class IPosSearch {
public:
    virtual ~IPosSearch() = default;
    // Texts thrown here leave the correction pass for this sentence.
    virtual void Run(CProcessText& sentence) = 0;
};

} // namespace Dravik
