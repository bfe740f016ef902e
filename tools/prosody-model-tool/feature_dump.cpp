#include "tools/prosody-model-tool/feature_dump.h"

#include <charconv>
#include <memory>
#include <ostream>
#include <sstream>
#include <vector>

#include "dravik/shared/error/error.h"
#include "dravik/shared/pipeline/process_text.h"
#include "dravik/stages/prosody/driver/process_dsp.h"
#include "dravik/stages/prosody/duration/duration_prediction.h"
#include "dravik/stages/prosody/pitch/f0_prediction.h"
#include "platform/text/numbers.h"
#include "platform/text/split.h"
#include "platform/text/utf.h"
#include "tools/prosody-model-tool/text_run.h"

namespace prosody_models {
namespace {

using nsDSP::CDurationPrediction;
using nsDSP::CF0Prediction;

// The fewest digits that read back as the same float.
std::string Shortest(float value) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string("nan");
}

class Dump {
public:
    Dump(std::ostream& out, bool pitch) : out_(out), pitch_(pitch) {
        if (pitch_) {
            out_ << "# sentence\ttarget\tword\ttext\tsyllable\ttype\tspan\ttime\tslope\tvalue\tshape";
            for (size_t k = 0; k < nsDSP::kPitchIntegerCount; ++k)
                out_ << "\tI" << k << ' ' << nsDSP::kPitchIntegerNames[k];
            for (size_t k = 0; k < nsDSP::kPitchRealCount; ++k) out_ << "\tR" << k << ' ' << nsDSP::kPitchRealNames[k];
        } else {
            out_ << "# sentence\tword\ttext\tphoneme\tsymbol\ttree\tduration";
            for (std::string_view name : nsDSP::kDurationFeatureNames) out_ << '\t' << name;
        }
        out_ << '\n';
    }
    // Hands the model in use to the dump; false when it has none.
    bool Watch(nsDSP::CProcessDSP& dsp) {
        if (pitch_) {
            pitchModel_ = dsp.PitchModel();
            if (pitchModel_) pitchModel_->observer = PitchObserver();
            return pitchModel_ != nullptr;
        }
        durationModel_ = dsp.DurationModel();
        if (durationModel_) durationModel_->observer = DurationObserver();
        return durationModel_ != nullptr;
    }
    ~Dump() {
        if (pitchModel_) pitchModel_->observer = nullptr;
        if (durationModel_) durationModel_->observer = nullptr;
    }
    void EndSentence() { ++sentence_; }

private:
    CDurationPrediction::FeatureObserver DurationObserver() {
        return [this](const nsDSP::CDataTree& tree, size_t w, size_t j, const nsDSP::DurationVector& d,
                      CDurationPrediction::Tree asked) {
            const nsDSP::CWord& word = tree.words[w];
            const nsDSP::CPhoneme& p = word.phonemes[j];
            out_ << sentence_ << '\t' << w << '\t' << kel::text::WideToUtf8(word.text) << '\t' << j << '\t' << p.symbol
                 << '\t' << static_cast<int>(asked) << '\t' << p.duration;
            for (int32_t value : d) out_ << '\t' << value;
            out_ << '\n';
        };
    }
    CF0Prediction::FeatureObserver PitchObserver() {
        return
            [this](const nsDSP::CDataTree& tree, size_t n, const nsDSP::PitchIntegers& i, const nsDSP::PitchReals& r) {
                const nsDSP::F0Target& t = tree.pitchTargets[n];
                const nsDSP::CWord& word = tree.words[static_cast<size_t>(t.m_nWord)];
                out_ << sentence_ << '\t' << n << '\t' << t.m_nWord << '\t' << kel::text::WideToUtf8(word.text) << '\t'
                     << t.m_nSyllable << '\t' << t.m_nType;
                for (float v : {t.m_fSpan, t.m_fTime, t.m_fSlope, t.m_fValue, t.m_fShape}) out_ << '\t' << Shortest(v);
                for (int32_t value : i) out_ << '\t' << value;
                for (double value : r) out_ << '\t' << kel::text::FormatDouble(value);
                out_ << '\n';
            };
    }

    std::ostream& out_;
    bool pitch_;
    int sentence_ = 0;
    CDurationPrediction* durationModel_ = nullptr;
    CF0Prediction* pitchModel_ = nullptr;
};

} // namespace

int DumpText(const std::string& settings, int voice, uint32_t pipeline, const std::string& text, bool pitch,
             std::ostream& out, std::ostream& err) {
    try {
        TextRun run(settings, voice, pipeline);
        nsDSP::CProcessDSP* dsp = run.Prosody();
        Dump dump(out, pitch);
        if (!dsp || !dump.Watch(*dsp)) {
            err << "prosody-model-tool: voice " << voice << " has no " << (pitch ? "pitch" : "duration") << " trees\n";
            return 1;
        }
        run.Analyse(text, [&dump] { dump.EndSentence(); });
    } catch (const std::exception& error) {
        err << "prosody-model-tool: " << error.what() << "\n";
        return 1;
    }
    return out.good() ? 0 : 1;
}

int DumpWords(const std::string& voiceFolder, const std::string& wordsText, bool pitch, std::ostream& out,
              std::ostream& err) {
    const std::wstring folder = kel::text::Utf8ToWide(voiceFolder);
    std::unique_ptr<nsDSP::CProcessDSP> dsp;
    try {
        dsp = std::make_unique<nsDSP::CProcessDSP>(std::vector<std::wstring> {folder, folder}, nullptr, 0, true);
    } catch (const std::exception& error) {
        err << "prosody-model-tool: " << voiceFolder << ": " << error.what() << "\n";
        return 1;
    }
    Dump dump(out, pitch);
    if (!dump.Watch(*dsp)) {
        err << "prosody-model-tool: " << voiceFolder << " has no " << (pitch ? "pitch" : "duration") << " trees\n";
        return 1;
    }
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
        const std::vector<std::string> parts = kel::text::Split(line, '\t');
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
