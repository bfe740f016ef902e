#include "tools/prosody-model-tool/duration_harvest.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "dravik/stages/prosody/driver/process_dsp.h"
#include "dravik/stages/prosody/duration/duration_prediction.h"
#include "dravik/stages/prosody/phones/phone_table.h"
#include "platform/text/utf.h"
#include "tools/prosody-teacher/word_alignment.h"
#include "tools/tree-compiler/model_layouts.h"

namespace prosody_models {
namespace {

using nsDSP::CDurationPrediction;

// The voices speak through MBROLA diphones, which render a phone shorter than
// 20 ms as a click or not at all; eSpeak times some plosives and glottal
// stops below that, so no target is shorter.
constexpr double kShortestTarget = 20.0;

// One phoneme as the duration step saw it.
struct Seen {
    bool observed = false;
    int tree = 0;
    int duration = 0;
    nsDSP::DurationVector features {};
};

// The words of one training sentence, over all the sentences the library cut
// it into.
struct SeenWord {
    int utterance = 0;
    size_t index = 0; // within its utterance
    std::string text;
    ProsodyTeacher::LibraryWord word;
    std::vector<std::string> symbols;
    std::vector<Seen> phonemes;
};

class Collector {
public:
    explicit Collector(CDurationPrediction& model) : model_(model) {
        model_.observer = [this](const nsDSP::CDataTree& tree, size_t w, size_t j, const nsDSP::DurationVector& d,
                                 CDurationPrediction::Tree asked) { Observe(tree, w, j, d, asked); };
    }
    ~Collector() { model_.observer = nullptr; }
    Collector(const Collector&) = delete;
    Collector& operator=(const Collector&) = delete;

    // Counts as the dump counts: every sentence the library cut.
    void EndSentence() {
        ++utterance_;
        first_.clear();
        seen_ = false;
    }
    std::vector<SeenWord> Take() {
        std::vector<SeenWord> words = std::move(words_);
        words_.clear();
        first_.clear();
        utterance_ = 0;
        seen_ = false;
        return words;
    }

private:
    void Observe(const nsDSP::CDataTree& tree, size_t w, size_t j, const nsDSP::DurationVector& d,
                 CDurationPrediction::Tree asked) {
        if (!seen_) Snapshot(tree);
        SeenWord& word = words_[first_.at(w)];
        Seen& seen = word.phonemes.at(j);
        seen.observed = true;
        seen.tree = static_cast<int>(asked);
        seen.duration = tree.words[w].phonemes[j].duration;
        seen.features = d;
        if (asked != CDurationPrediction::kNoTree) word.word.spoken = true;
    }
    void Snapshot(const nsDSP::CDataTree& tree) {
        seen_ = true;
        const auto& table = nsDSP::PhoneTable();
        for (size_t w = 0; w < tree.words.size(); ++w) {
            const nsDSP::CWord& source = tree.words[w];
            SeenWord word;
            word.utterance = utterance_;
            word.index = w;
            word.text = kel::text::WideToUtf8(source.text);
            word.word.offset = source.sourceOffset;
            for (const nsDSP::CPhoneme& p : source.phonemes) {
                word.word.phones += table[static_cast<size_t>(p.phoneIndex) % nsDSP::kPhoneCount].code;
                word.symbols.emplace_back(p.symbol, strnlen(p.symbol, sizeof p.symbol));
            }
            word.phonemes.resize(source.phonemes.size());
            first_.push_back(words_.size());
            words_.push_back(std::move(word));
        }
    }

    CDurationPrediction& model_;
    std::vector<SeenWord> words_;
    std::vector<size_t> first_; // the utterance's word w is words_[first_[w]]
    int utterance_ = 0;
    bool seen_ = false;
};

void Count(AlignmentCount& count, const ProsodyTeacher::AlignmentResult& result) {
    count.words += result.groups;
    count.aligned += result.alignedGroups;
    for (const auto& [why, n] : result.failures) count.failures[why] += n;
}

} // namespace

Harvest HarvestDurations(TextRun& run, const std::vector<ProsodyTeacher::TrainingSentence>& sentences,
                         const std::map<std::string, ProsodyTeacher::TeacherSentence>& teacher) {
    nsDSP::CProcessDSP* dsp = run.Prosody();
    CDurationPrediction* model = dsp ? dsp->DurationModel() : nullptr;
    if (!model || !model->Loaded()) throw std::runtime_error("the voice has no duration trees");
    const auto& table = nsDSP::PhoneTable();
    Harvest harvest;
    Collector collector(*model);
    const ProsodyTeacher::TeacherSentence none;
    for (const ProsodyTeacher::TrainingSentence& sentence : sentences) {
        run.Analyse(sentence.text, [&collector] { collector.EndSentence(); });
        const std::vector<SeenWord> words = collector.Take();
        std::vector<ProsodyTeacher::LibraryWord> library;
        for (const SeenWord& w : words) library.push_back(w.word);
        const auto found = teacher.find(sentence.id);
        const auto alignment = ProsodyTeacher::AlignWords(library, found == teacher.end() ? none : found->second);
        Count(sentence.heldOut ? harvest.heldOut : harvest.training, alignment);
        for (size_t w = 0; w < words.size(); ++w)
            for (size_t j = 0; j < words[w].phonemes.size(); ++j) {
                const Seen& seen = words[w].phonemes[j];
                const int ms = alignment.milliseconds[w][j];
                if (ms < 0 || !seen.observed || seen.tree == CDurationPrediction::kNoTree) continue;
                const nsDSP::PhoneRow& row = table[static_cast<size_t>(seen.features[0]) % nsDSP::kPhoneCount];
                if (!(row.durationStd > 0.0f)) continue;
                DurationSample s;
                s.sentenceId = sentence.id;
                s.heldOut = sentence.heldOut;
                s.utterance = words[w].utterance;
                s.word = words[w].index;
                s.text = words[w].text;
                s.phoneme = j;
                s.symbol = words[w].symbols[j];
                s.tree = seen.tree;
                s.libraryDuration = seen.duration;
                s.features = seen.features;
                s.mean = row.durationMean;
                s.deviation = row.durationStd;
                s.teacher = ms;
                s.target = ms;
                harvest.samples.push_back(std::move(s));
            }
    }
    return harvest;
}

double MatchTempo(std::vector<DurationSample>& samples) {
    double means = 0.0;
    double teacher = 0.0;
    for (const DurationSample& s : samples)
        if (!s.heldOut) {
            means += s.mean;
            teacher += s.teacher;
        }
    double factor = teacher > 0.0 ? means / teacher : 1.0;
    // Raising the shortest phones to the floor lengthens the whole; the
    // factor is brought down until the raised targets add up to the means.
    for (int round = 0; round < 20 && teacher > 0.0; ++round) {
        double raised = 0.0;
        for (const DurationSample& s : samples)
            if (!s.heldOut) raised += std::max(s.teacher * factor, kShortestTarget);
        factor *= means / raised;
    }
    for (DurationSample& s : samples) s.target = std::max(s.teacher * factor, kShortestTarget);
    return factor;
}

size_t DurationFeatureAt(std::string_view name) {
    return static_cast<size_t>(ModelLayout::Duration().Find(name).value().slot - 1);
}

StressFactors DrawOutStressedVowels(std::vector<DurationSample>& samples, double contrast) {
    const size_t stressAt = DurationFeatureAt("syl_stress");
    const size_t placeAt = DurationFeatureAt("syl_place_in_phrase");
    constexpr int32_t kPhraseFinal = 3;
    auto trained = [](const DurationSample& s) {
        return !s.heldOut && s.tree == nsDSP::CDurationPrediction::kVowelTree;
    };
    // A phrase's last syllable counts with the stressed ones: a sentence-final
    // verb is stressed on its first syllable, and its last is drawn out.
    auto drawn = [&](const DurationSample& s) {
        return s.features[stressAt] == 1 || s.features[placeAt] == kPhraseFinal;
    };
    double stressed = 0.0;
    double unstressed = 0.0;
    for (const DurationSample& s : samples)
        if (trained(s)) (drawn(s) ? stressed : unstressed) += s.target;
    StressFactors factors;
    if (stressed <= 0.0 || unstressed <= 0.0 || contrast <= 0.0) return factors;
    factors.unstressed = (stressed + unstressed) / (contrast * stressed + unstressed);
    factors.stressed = contrast * factors.unstressed;
    for (DurationSample& s : samples)
        if (trained(s))
            s.target = std::max(s.target * (drawn(s) ? factors.stressed : factors.unstressed), kShortestTarget);
    return factors;
}

std::string FormatSample(const DurationSample& s) {
    std::string line = s.sentenceId + '\t' + std::to_string(s.utterance) + '\t' + std::to_string(s.word) + '\t' +
                       s.text + '\t' + std::to_string(s.phoneme) + '\t' + s.symbol + '\t' + std::to_string(s.tree) +
                       '\t' + std::to_string(s.libraryDuration);
    for (int32_t value : s.features) line += '\t' + std::to_string(value);
    return line + '\t' + std::to_string(s.teacher);
}

} // namespace prosody_models
