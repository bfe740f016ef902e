#include "tools/ezafe-tree/ezafe_corpus.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

#include "dravik/dravik.h"
#include "dravik/driver/one_text.h"
#include "dravik/handle/text_analyzer.h"
#include "dravik/shared/pipeline/process_text.h"
#include "dravik/stages/ezafe/genitive_detector.h"
#include "platform/text/utf.h"

namespace EzafeTree {

namespace {

struct GoldWord {
    int32_t end = 0;
    const UdCorpus::TaggedWord* word = nullptr;
    bool compared = false;
};

// The corpus words one blank apart, and where each starts.
struct SentenceText {
    std::wstring text;
    std::map<int32_t, GoldWord> gold;
};

SentenceText Join(const UdCorpus::TaggedSentence& s) {
    SentenceText joined;
    for (const UdCorpus::TaggedWord& w : s.words) {
        if (!joined.text.empty()) joined.text += L' ';
        const int32_t start = static_cast<int32_t>(joined.text.size());
        joined.text += kel::text::Utf8ToWide(w.text);
        joined.gold[start] = {static_cast<int32_t>(joined.text.size()), &w, false};
    }
    return joined;
}

GoldWord* Aligned(SentenceText& sentence, const Dravik::CWordResult& word) {
    const auto it = sentence.gold.find(word.GetSourceOffset());
    if (it == sentence.gold.end()) return nullptr;
    const int32_t end = word.GetSourceOffset() + static_cast<int32_t>(word.GetText().size());
    return end <= it->second.end ? &it->second : nullptr;
}

std::string MarkedTagOf(const Dravik::CWordResult& word) {
    return word.HasFirstAnalysis() ? word.GetFirstMarkedTag() : std::string();
}

bool Marked(const Dravik::CWordResult& word) { return MarkedTagOf(word).find('g') != std::string::npos; }

// The written word says its ezafe: a final kasra, hamza or heh with yeh, or
// a ی read "ye".
bool WrittenEzafe(const Dravik::CWordResult& word) {
    const std::wstring text = word.GetText();
    if (text.empty() || !word.HasFirstAnalysis()) return false;
    const wchar_t last = text.back();
    return last == 0x0650 || last == 0x0654 || last == 0x06C0 ||
           Dravik::CEzafePredictor::PhonesCarryEzafe(text, word.GetFirstPhones());
}

void Count(Scores& scores, bool expected, bool marked) {
    ++scores.words;
    if (expected && marked) ++scores.truePositive;
    if (!expected && marked) ++scores.falsePositive;
    if (expected && !marked) ++scores.falseNegative;
}

class CStageHook : public IWordStage {
public:
    explicit CStageHook(std::function<void(CProcessText&)> run) : run_(std::move(run)) {}
    void Run(CProcessText& sentence) override { run_(sentence); }

private:
    std::function<void(CProcessText&)> run_;
};

class CSilentProsody : public IProsodyStage {
public:
    void Process(CProcessText&, int32_t) override {}
    int32_t GetVoiceIndex() const override { return 0; }
    void Reload(int32_t, bool) override {}
};

// The library as the engine loads it for a diphone voice under the default
// reading mode, with the ezafe stage in the caller's hands and no prosody.
class CLibrary {
public:
    CLibrary(const std::wstring& settingsPath, uint32_t pipeline)
        : handle_(Load(settingsPath.c_str(), 0, 0, pipeline | DRAVIK_PIPELINE_GENITIVE, 0)) {
        if (!handle_) throw std::runtime_error("the library does not load from " + kel::text::WideToUtf8(settingsPath));
        detector_ = std::move(handle_->genitive);
        handle_->prosody = std::make_unique<CSilentProsody>();
    }
    ~CLibrary() { Unload(handle_); }
    CLibrary(const CLibrary&) = delete;
    CLibrary& operator=(const CLibrary&) = delete;

    Dravik::CGenitiveDetector& Detector() const { return dynamic_cast<Dravik::CGenitiveDetector&>(*detector_); }

    void Analyse(const std::wstring& text, std::function<void(CProcessText&)> ezafe) {
        handle_->genitive = std::make_unique<CStageHook>(std::move(ezafe));
        AnalyseOneText(handle_, text);
    }

private:
    CTextAnalyzer* handle_;
    std::unique_ptr<IWordStage> detector_;
};

std::string ContextText(const CProcessText& s, const std::vector<std::string>& tags, size_t i) {
    std::string text;
    const size_t from = i >= 3 ? i - 3 : 0;
    for (size_t k = from; k < s.words.size() && k <= i + 3; ++k) {
        if (!text.empty()) text += ' ';
        const std::string word = kel::text::WideToUtf8(s.words[k]->GetText()) + "/" + tags[k];
        text += k == i ? "[" + word + "]" : word;
    }
    return text;
}

} // namespace

bool GoldEzafe(const UdCorpus::TaggedWord& word) {
    const std::vector<std::string> parts = UdCorpus::TagParts(word.tag);
    return !parts.empty() && parts[0].find('g') != std::string::npos;
}

bool GoldKnowsEzafe(const UdCorpus::TaggedWord& word) { return word.tag.rfind("S", 0) != 0; }

double Scores::Precision() const {
    const size_t marked = truePositive + falsePositive;
    return marked ? static_cast<double>(truePositive) / static_cast<double>(marked) : 0.0;
}

double Scores::Recall() const {
    const size_t gold = truePositive + falseNegative;
    return gold ? static_cast<double>(truePositive) / static_cast<double>(gold) : 0.0;
}

double Scores::F1() const {
    const double p = Precision();
    const double r = Recall();
    return p + r > 0.0 ? 2.0 * p * r / (p + r) : 0.0;
}

Cart::Samples CollectSamples(const std::wstring& settingsPath, const std::vector<UdCorpus::TaggedSentence>& sentences,
                             uint32_t pipeline) {
    using Dravik::CEzafePredictor;
    using Dravik::CGenitiveDetector;
    CLibrary library(settingsPath, pipeline);
    Cart::Samples samples;
    samples.featureCount = CEzafePredictor::kFeatureCount;
    for (const UdCorpus::TaggedSentence& s : sentences) {
        SentenceText sentence = Join(s);
        library.Analyse(sentence.text, [&](CProcessText& words) {
            for (size_t i = 0; i + 1 < words.words.size(); ++i) {
                std::optional<CEzafePredictor::Context> context = CGenitiveDetector::ContextOf(words, i);
                if (!context) continue;
                Dravik::CWordResult& word = *words.words[i];
                const std::optional<bool> ruled = CEzafePredictor::DecideBeforeTree(
                    word.GetText(), word.GetFirstPhones(), *context, CGenitiveDetector::NextText(words, i));
                if (ruled) {
                    if (*ruled) CGenitiveDetector::AddEzafe(word);
                    continue;
                }
                const GoldWord* gold = Aligned(sentence, word);
                if (!gold || !GoldKnowsEzafe(*gold->word)) continue;
                const bool ezafe = GoldEzafe(*gold->word);
                const CEzafePredictor::Features features = CEzafePredictor::ComputeFeatures(*context);
                samples.Add(std::vector<int32_t>(features.begin(), features.end()), ezafe ? 1.0 : 0.0);
                if (ezafe) CGenitiveDetector::AddEzafe(word);
            }
        });
    }
    return samples;
}

std::unique_ptr<Cart::Node> TrainTree(const Cart::Samples& samples, size_t minLeaf, size_t maxDepth) {
    Cart::Options options;
    options.minLeaf = minLeaf;
    options.maxDepth = maxDepth;
    auto tree = Cart::Train(samples, options);
    Cart::MapLeaves(*tree, [](double mean) { return mean >= 0.5 ? 1.0 : 0.0; });
    Cart::MergeEqualLeaves(*tree);
    return tree;
}

Scores Evaluate(const std::wstring& settingsPath, const std::vector<UdCorpus::TaggedSentence>& sentences,
                std::vector<Miss>* misses, uint32_t pipeline, Scores* heard) {
    using Dravik::CEzafePredictor;
    using Dravik::CGenitiveDetector;
    CLibrary library(settingsPath, pipeline);
    Scores scores;
    for (const UdCorpus::TaggedSentence& s : sentences) {
        SentenceText sentence = Join(s);
        library.Analyse(sentence.text, [&](CProcessText& words) {
            std::vector<std::string> before;
            std::vector<bool> written;
            for (const auto& w : words.words) {
                before.push_back(MarkedTagOf(*w));
                written.push_back(WrittenEzafe(*w));
            }
            library.Detector().GenitiveDetection(words);
            for (size_t i = 0; i < words.words.size(); ++i) {
                const Dravik::CWordResult& word = *words.words[i];
                GoldWord* gold = Aligned(sentence, word);
                if (!gold) continue;
                gold->compared = true;
                if (!GoldKnowsEzafe(*gold->word)) {
                    ++scores.unknown;
                    continue;
                }
                const bool expected = GoldEzafe(*gold->word);
                const bool marked = Marked(word);
                Count(scores, expected, marked);
                if (heard) Count(*heard, expected || written[i], marked || written[i]);
                if (!misses || expected == marked) continue;
                // Whether the rules decided, asked again with the word as the stage found it.
                std::optional<CEzafePredictor::Context> context = CGenitiveDetector::ContextOf(words, i);
                bool byRule = true;
                if (context) {
                    (*context)[CEzafePredictor::kSelf] = before[i];
                    byRule =
                        CEzafePredictor::DecideBeforeTree(word.GetText(), word.GetFirstPhones(), *context,
                                                          CGenitiveDetector::NextText(words, i))
                            .has_value();
                }
                misses->push_back({s.sentId, gold->word->text, gold->word->tag, before[i],
                                   ContextText(words, before, i), expected, byRule});
            }
        });
        for (const auto& [start, gold] : sentence.gold) scores.leftOut += gold.compared ? 0 : 1;
    }
    return scores;
}

std::map<std::wstring, std::string> ReadReviewedList(const std::string& text) {
    std::map<std::wstring, std::string> reviewed;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const size_t tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
        std::string reading = line.substr(tab + 1);
        const size_t next = reading.find('\t');
        if (next != std::string::npos) reading.resize(next);
        if (!reading.empty() && reading.back() == '\r') reading.pop_back();
        reviewed.emplace(kel::text::Utf8ToWide(line.substr(0, tab)), reading);
    }
    return reviewed;
}

namespace {

struct Node {
    int32_t source = 0;
    std::string phones;
};

// The phone names of a node's MBROLA lines, pauses left out: the word as a
// listener hears it.
int32_t CollectNodes(CTextAnalyzer* handle, TextFragment* first, TextFragment* last, void* context) {
    auto* nodes = static_cast<std::vector<Node>*>(context);
    for (TextFragment* f = first; f; f = f->next) {
        for (WordNode* w = f->words; w; w = w->next) {
            Node node {w->sourceOffset, ""};
            const std::string lines = w->phones ? w->phones : "";
            for (size_t at = 0; at < lines.size();) {
                size_t end = lines.find('\n', at);
                if (end == std::string::npos) end = lines.size();
                const std::string name = lines.substr(at, lines.find(' ', at) - at);
                if (!name.empty() && name != "_" && name != "\r" && name.find('\n') == std::string::npos)
                    node.phones += name.substr(0, std::min(name.size(), end - at));
                at = end + 1;
            }
            nodes->push_back(node);
        }
        if (f == last) break;
    }
    TextFragment* head = first;
    ClearWords(handle, &head);
    return 0;
}

} // namespace

ReadingScores CompareReadings(const std::wstring& settingsPath, const std::vector<UdCorpus::TaggedSentence>& sentences,
                              const std::map<std::wstring, std::string>& reviewed, uint32_t pipeline) {
    // The library as the voice runs it, without the ezafe (the list holds
    // each word read alone) and without predicted prosody.
    const uint32_t flags = (pipeline | DRAVIK_PIPELINE_GENITIVE) & ~DRAVIK_PIPELINE_PROSODY;
    CTextAnalyzer* handle = Load(settingsPath.c_str(), 0, 0, flags, 0);
    if (!handle) throw std::runtime_error("the library does not load from " + kel::text::WideToUtf8(settingsPath));
    handle->genitive = std::make_unique<CStageHook>([](CProcessText&) {});
    std::vector<Node> nodes;
    RegisterCallback(handle, &CollectNodes, &nodes);
    ReadingScores scores;
    for (const UdCorpus::TaggedSentence& s : sentences) {
        SentenceText sentence = Join(s);
        nodes.clear();
        FragmentState speak {DRAVIK_ACTION_SPEAK};
        TextFragment fragment {};
        fragment.state = &speak;
        fragment.text = sentence.text.c_str();
        fragment.length = static_cast<int32_t>(sentence.text.size());
        TextFragment* first = &fragment;
        VeskWords(handle, &first);
        ClearWords(handle, &first);
        for (size_t i = 0; i < nodes.size(); ++i) {
            const auto gold = sentence.gold.find(nodes[i].source);
            if (gold == sentence.gold.end()) continue;
            // The library read the written word as one word.
            if (i + 1 < nodes.size() && nodes[i + 1].source < gold->second.end) continue;
            const auto accepted = reviewed.find(kel::text::Utf8ToWide(gold->second.word->text));
            if (accepted == reviewed.end()) continue;
            ++scores.compared;
            if (nodes[i].phones == accepted->second) continue;
            ++scores.otherwise;
            scores.examples.push_back(gold->second.word->text + ": " + nodes[i].phones + ", reviewed " +
                                      accepted->second);
        }
    }
    Unload(handle);
    return scores;
}

} // namespace EzafeTree
