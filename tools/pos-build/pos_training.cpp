#include "tools/pos-build/pos_training.h"

#include <array>
#include <set>
#include <string>

#include "dravik/stages/correction/tagging/pos_tags.h"
#include "tools/ngram/ngram_counts.h"
#include "tools/ngram/witten_bell.h"

namespace PosBuild {

namespace {

int NumberOfFolded(const std::string& folded) {
    if (folded == "[S]") return Dravik::kSentenceTag;
    return Dravik::FindPosTag(Dravik::NormalizeTag(folded));
}

} // namespace

int TagNumberOf(const std::string& corpusTag) {
    const std::vector<std::string> parts = UdCorpus::TagParts(corpusTag);
    const int tag = NumberOfFolded(Dravik::FoldMorphemeTags(parts));
    return tag >= 0 ? tag : NumberOfFolded(Dravik::FoldMorphemeTags({parts.front()}));
}

std::vector<int> SentenceTags(const UdCorpus::TaggedSentence& sentence) {
    std::vector<int> tags;
    for (const UdCorpus::TaggedWord& w : sentence.words) {
        const int tag = TagNumberOf(w.tag);
        if (tag < 0) return {};
        tags.push_back(tag);
    }
    return tags;
}

PosModelTables TablesOf(const NGram::CBackoffModel& model) {
    PosModelTables tables;
    std::array<double, kTagCount> single {};
    for (int tag = 0; tag < kTagCount; ++tag) {
        const NGram::Entry* e = model.Find({std::to_string(tag)});
        single[tag] = e ? e->logProb : NGram::kLogZero;
        tables.singles[tag] = {single[tag], e ? e->logBackoff : 0.0};
    }
    for (int earlier = 0; earlier < kTagCount; ++earlier)
        for (int later = 0; later < kTagCount; ++later) {
            const NGram::Entry* e = model.Find({std::to_string(earlier), std::to_string(later)});
            const double p = model.LogProb({std::to_string(earlier)}, std::to_string(later));
            tables.pairs[{earlier, later}] = {p - single[later], e ? e->logBackoff : 0.0};
        }
    for (const auto& [gram, e] : model.grams[2]) {
        const int later = std::stoi(gram[2]);
        tables.triples[{std::stoi(gram[0]), std::stoi(gram[1]), later}] = e.logProb - single[later];
    }
    return tables;
}

NGram::CBackoffModel EstimatePosModel(const std::vector<UdCorpus::TaggedSentence>& sentences) {
    const std::string pad = std::to_string(Dravik::kSentenceTag);
    NGram::CNGramCounts counts;
    for (const UdCorpus::TaggedSentence& s : sentences) {
        const std::vector<int> tags = SentenceTags(s);
        if (tags.empty()) continue;
        std::vector<std::string> tokens = {pad};
        for (int tag : tags) tokens.push_back(std::to_string(tag));
        tokens.push_back(pad);
        counts.AddSequence(tokens, 1);
    }
    std::set<std::string> vocabulary;
    for (int tag = 0; tag < Dravik::kPosTagCount; ++tag) vocabulary.insert(std::to_string(tag));
    return NGram::EstimateWittenBell(counts, vocabulary);
}

} // namespace PosBuild
