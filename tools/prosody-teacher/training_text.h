#pragma once
// The duration trees' training text (data/prosody/sentences.txt), one
// sentence a line: id TAB text. A corpus sentence's id is its source, ":" and
// its sent_id (the treebanks reuse sent_ids). A sentence is held out of
// training, and used to measure the trees, by the rule every model of the
// project shares (tools/ud-convert/held_out_split.h), on its sent_id.
#include <cstddef>
#include <string>
#include <vector>

namespace ProsodyTeacher {

struct TrainingSentence {
    std::string id;
    std::string text;
    bool heldOut = false;
};

// The sent_id of an id: what follows its last ":", else all of it.
std::string SentIdOf(const std::string& id);

// Throws std::runtime_error naming a malformed line or a repeated id.
std::vector<TrainingSentence> ParseTrainingText(const std::string& text);

std::string FormatTrainingText(const std::vector<TrainingSentence>& sentences);

struct Selection {
    size_t minWords = 4; // written words, marks not counted
    size_t maxWords = 20;
    unsigned trainingPercent = 30; // of the training sentences that fit, by their sent_id's hash
    unsigned heldOutPercent = 40;  // of the held-out ones
};

// Sentences of the tagged corpus (data/pos/corpus.txt) that fit: their words
// joined by blanks, no Latin letters among them; each kept when its sent_id's
// hash, past the held-out rule's own range, falls within the share asked for.
// Then the project's own sentences (same format as the training text), all.
std::vector<TrainingSentence> SelectSentences(const std::string& corpus, const std::string& written,
                                              const Selection& selection);

} // namespace ProsodyTeacher
