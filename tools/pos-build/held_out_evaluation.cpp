#include "tools/pos-build/held_out_evaluation.h"

#include <map>
#include <memory>
#include <stdexcept>

#include "dravik/dravik.h"
#include "dravik/driver/one_text.h"
#include "dravik/handle/text_analyzer.h"
#include "dravik/shared/pipeline/process_text.h"
#include "dravik/shared/settings/settings.h"
#include "dravik/stages/correction/tagging/pos_disambiguator.h"
#include "dravik/stages/correction/tagging/pos_tags.h"
#include "platform/text/utf.h"
#include "tools/pos-build/pos_training.h"

namespace PosBuild {

namespace {

// The tagger's choice for one word, by its place in the sentence's text.
struct Choice {
    size_t length = 0;
    int tag = -1;
    bool ambiguous = false;
};

int ChosenTag(const Dravik::CWordResult& word) {
    if (!word.HasFirstAnalysis()) return -1;
    if (Dravik::CPOSDisambiguator::IsUnanalysed(word))
        return Dravik::FindPosTag(Dravik::NormalizeTag(word.GetFirstMarkedTag()));
    std::vector<std::string> tags;
    for (size_t a = 0; a < word.GetAnalysisCount(0); ++a) tags.push_back(word.GetMarkedTag(0, a));
    const std::string folded = Dravik::FoldMorphemeTags(tags);
    return folded == "[S]" ? Dravik::kSentenceTag : Dravik::FindPosTag(Dravik::NormalizeTag(folded));
}

// Stands in for the correction pass: lets the tagger choose and records the
// choice, before the morphemes are merged and split.
class CRecordingTagger : public IWordStage {
public:
    CRecordingTagger(CTextAnalyzer& handle, std::map<int32_t, Choice>& choices) : choices_(choices) {
        tagger_.LoadModel(handle.settings->posModelPath);
        tagger_.logger = handle.logger.get();
        tagger_.settings = handle.settings.get();
    }

    void Run(CProcessText& sentence) override {
        std::vector<bool> ambiguous;
        for (const auto& w : sentence.words) ambiguous.push_back(w->GetGroupCount() > 1);
        tagger_.Disambiguate(sentence);
        for (size_t i = 0; i < sentence.words.size(); ++i) {
            const Dravik::CWordResult& w = *sentence.words[i];
            choices_[w.GetSourceOffset()] = {w.GetText().size(), ChosenTag(w), ambiguous[i]};
        }
    }

private:
    Dravik::CPOSDisambiguator tagger_;
    std::map<int32_t, Choice>& choices_;
};

class CSilentProsody : public IProsodyStage {
public:
    void Process(CProcessText&, int32_t) override {}
    int32_t GetVoiceIndex() const override { return 0; }
    void Reload(int32_t, bool) override {}
};

void Score(const std::vector<std::pair<int32_t, UdCorpus::TaggedWord>>& gold, const std::map<int32_t, Choice>& choices,
           Accuracy& accuracy) {
    for (const auto& [offset, word] : gold) {
        const auto it = choices.find(offset);
        const size_t length = kel::text::Utf8ToWide(word.text).size();
        if (it == choices.end() || it->second.length != length) continue;
        const bool right = it->second.tag == TagNumberOf(word.tag);
        ++accuracy.words;
        accuracy.correct += right;
        if (it->second.ambiguous) {
            ++accuracy.ambiguous;
            accuracy.ambiguousCorrect += right;
        }
    }
}

} // namespace

Evaluation EvaluateTagger(const std::wstring& settingsPath, const std::vector<UdCorpus::TaggedSentence>& sentences) {
    CTextAnalyzer* handle = Load(settingsPath.c_str(), 0, 0, DRAVIK_PIPELINE_GENITIVE, 0);
    if (!handle) throw std::runtime_error("the library does not load from " + kel::text::WideToUtf8(settingsPath));
    std::unique_ptr<CTextAnalyzer, void (*)(CTextAnalyzer*)> unload(handle, [](CTextAnalyzer* h) { Unload(h); });
    std::map<int32_t, Choice> choices;
    handle->correction = std::make_unique<CRecordingTagger>(*handle, choices);
    handle->genitive.reset();
    handle->prosody = std::make_unique<CSilentProsody>();

    Evaluation evaluation;
    for (const UdCorpus::TaggedSentence& s : sentences) {
        // The words as the corpus cuts them, one blank apart.
        std::wstring text;
        std::vector<std::pair<int32_t, UdCorpus::TaggedWord>> gold;
        for (const UdCorpus::TaggedWord& w : s.words) {
            if (!text.empty()) text += L' ';
            gold.emplace_back(static_cast<int32_t>(text.size()), w);
            text += kel::text::Utf8ToWide(w.text);
        }
        evaluation.goldWords += gold.size();
        for (const bool search : {true, false}) {
            choices.clear();
            handle->settings->pipelineFlags = search ? DRAVIK_PIPELINE_GENITIVE : 0;
            AnalyseOneText(handle, text);
            Score(gold, choices, search ? evaluation.search : evaluation.mostProbable);
        }
    }
    return evaluation;
}

} // namespace PosBuild
