#include "tools/prosody-model-tool/feature_dump.h"

#include <memory>
#include <ostream>
#include <sstream>
#include <vector>

#include "dravik/dravik.h"
#include "dravik/handle/text_analyzer.h"
#include "dravik/shared/error/error.h"
#include "dravik/shared/pipeline/process_text.h"
#include "dravik/stages/prosody/driver/process_dsp.h"
#include "dravik/stages/prosody/duration/duration_prediction.h"
#include "platform/text/numbers.h"
#include "platform/text/utf.h"

namespace prosody_models {
namespace {

using nsDSP::CDurationPrediction;

class Dump {
public:
    explicit Dump(std::ostream& out) : out_(out) {
        out_ << "# sentence\tword\ttext\tphoneme\tsymbol\ttree\tduration";
        for (std::string_view name : nsDSP::kDurationFeatureNames) out_ << '\t' << name;
        out_ << '\n';
    }
    CDurationPrediction::FeatureObserver Observer() {
        return [this](const nsDSP::CDataTree& tree, size_t w, size_t j, const nsDSP::DurationVector& d,
                      CDurationPrediction::Tree asked) {
            const nsDSP::CWord& word = tree.words[w];
            const nsDSP::CPhoneme& p = word.phonemes[j];
            out_ << sentence_ << '\t' << w << '\t' << kel::text::WideToUtf8(word.text) << '\t' << j << '\t'
                 << p.symbol << '\t' << static_cast<int>(asked) << '\t' << p.duration;
            for (int32_t value : d) out_ << '\t' << value;
            out_ << '\n';
        };
    }
    void EndSentence() { ++sentence_; }

private:
    std::ostream& out_;
    int sentence_ = 0;
};

int32_t OnSentence(CTextAnalyzer* handle, TextFragment* first, TextFragment*, void* context) {
    static_cast<Dump*>(context)->EndSentence();
    TextFragment* head = first;
    ClearWords(handle, &head);
    return 0;
}

std::vector<std::string> Split(const std::string& line, char at) {
    std::vector<std::string> parts;
    std::stringstream in(line);
    for (std::string part; std::getline(in, part, at);) parts.push_back(part);
    return parts;
}

} // namespace

int DumpText(const std::string& settings, int voice, const std::string& text, std::ostream& out, std::ostream& err) {
    const std::wstring path = kel::text::Utf8ToWide(settings);
    CTextAnalyzer* handle = Load(path.c_str(), 0, voice, DRAVIK_PIPELINE_LTS | DRAVIK_PIPELINE_PROSODY, 0);
    if (!handle) {
        err << "prosody-model-tool: the library could not load " << settings << "\n";
        return 1;
    }
    auto* dsp = dynamic_cast<nsDSP::CProcessDSP*>(handle->prosody.get());
    CDurationPrediction* model = dsp ? dsp->DurationModel() : nullptr;
    if (!model) {
        err << "prosody-model-tool: voice " << voice << " has no duration trees\n";
        Unload(handle);
        return 1;
    }
    // Marks are read as by a newly installed voice: most are pauses.
    SetOptions(handle, DRAVIK_OPTION_PUNCTUATION_MODE, 0);
    Dump dump(out);
    model->observer = dump.Observer();
    const std::wstring wide = kel::text::Utf8ToWide(text);
    FragmentState speak {DRAVIK_ACTION_SPEAK};
    TextFragment fragment {};
    fragment.state = &speak;
    fragment.text = wide.c_str();
    fragment.length = static_cast<int32_t>(wide.size());
    RegisterCallback(handle, &OnSentence, &dump);
    TextFragment* first = &fragment;
    VeskWords(handle, &first);
    ClearWords(handle, &first);
    model->observer = nullptr;
    Unload(handle);
    return out.good() ? 0 : 1;
}

int DumpWords(const std::string& voiceFolder, const std::string& wordsText, std::ostream& out, std::ostream& err) {
    const std::wstring folder = kel::text::Utf8ToWide(voiceFolder);
    std::unique_ptr<nsDSP::CProcessDSP> dsp;
    try {
        dsp = std::make_unique<nsDSP::CProcessDSP>(std::vector<std::wstring> {folder, folder}, nullptr, 0, true);
    } catch (const std::exception& error) {
        err << "prosody-model-tool: " << voiceFolder << ": " << error.what() << "\n";
        return 1;
    }
    CDurationPrediction* model = dsp->DurationModel();
    if (!model) {
        err << "prosody-model-tool: " << voiceFolder << " has no duration trees\n";
        return 1;
    }
    Dump dump(out);
    model->observer = dump.Observer();
    CProcessText::WordList words;
    int lineNumber = 0;
    auto run = [&] {
        if (words.empty()) return;
        dsp->Process(words, 1);
        dump.EndSentence();
        words.clear();
    };
    std::stringstream in(wordsText);
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) {
            run();
            continue;
        }
        if (line[0] == '#') continue;
        const std::vector<std::string> parts = Split(line, '\t');
        if (parts.size() < 3 || parts.size() > 5) {
            err << "prosody-model-tool: line " << lineNumber << ": text, marked tag and phones, tab-separated\n";
            return 1;
        }
        int16_t language = Dravik::kPersian;
        if (parts.size() == 5) {
            const auto id = kel::text::ToInteger(parts[4]);
            if (!id || *id < 0 || *id > 0xFFFF) {
                err << "prosody-model-tool: line " << lineNumber << ": \"" << parts[4] << "\" is no language id\n";
                return 1;
            }
            language = static_cast<int16_t>(*id);
        }
        const std::wstring text = kel::text::Utf8ToWide(parts[0]);
        auto result = std::make_unique<Dravik::CWordResult>(text, 0, 0, language);
        Dravik::CAnalysisValue reading;
        reading.text = text;
        reading.markedTag = parts[1];
        reading.phones = parts[2];
        if (parts.size() >= 4) reading.secondText = kel::text::Utf8ToWide(parts[3]);
        result->AddGroup(reading);
        words.push_back(std::move(result));
    }
    run();
    return out.good() ? 0 : 1;
}

} // namespace prosody_models
