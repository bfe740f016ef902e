#include "tools/prosody-model-tool/train_duration.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <ostream>
#include <stdexcept>

#include "dravik/dravik.h"
#include "platform/text/numbers.h"
#include "tools/prosody-model-tool/duration_harvest.h"
#include "tools/prosody-model-tool/duration_training.h"
#include "tools/prosody-teacher/teacher_file.h"
#include "tools/prosody-teacher/training_text.h"

namespace prosody_models {
namespace {

// What the engine runs a diphone voice with under predicted prosody.
constexpr uint32_t kEnginePipeline = DRAVIK_PIPELINE_PROSODY | DRAVIK_PIPELINE_GENITIVE;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Percent(double part, double whole) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %%", whole != 0.0 ? 100.0 * part / whole : 0.0);
    return text;
}

std::string Ms(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

void ReportAlignment(std::ostream& out, const char* part, const AlignmentCount& count) {
    out << part << " words aligned: " << count.aligned << " of " << count.words << " ("
        << Percent(static_cast<double>(count.aligned), static_cast<double>(count.words)) << ")";
    for (const auto& [why, n] : count.failures) out << "; " << why << " " << n;
    out << "\n";
}

void WriteSamples(const std::string& path, const std::vector<DurationSample>& samples) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << "# id\tsentence\tword\ttext\tphoneme\tsymbol\ttree\tduration";
    for (std::string_view name : nsDSP::kDurationFeatureNames) file << '\t' << name;
    file << "\tteacher\n";
    for (const DurationSample& s : samples) file << FormatSample(s) << '\n';
    if (!file.flush()) throw std::runtime_error("cannot write " + path);
}

} // namespace

int TrainDuration(const std::vector<std::string>& args, const std::string& defaultSettings, std::ostream& out,
                  std::ostream& err) {
    std::string settings = defaultSettings;
    std::string samplesPath;
    int voice = 0;
    DurationTrainingOptions options;
    std::vector<std::string> paths;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool value = i + 1 < args.size();
        auto count = [&](size_t low) {
            const auto v = kel::text::ToInteger(args[++i]);
            if (!v || *v < static_cast<int64_t>(low) || *v > 1000000) throw std::invalid_argument(a);
            return static_cast<size_t>(*v);
        };
        try {
            if (a == "--settings" && value)
                settings = args[++i];
            else if (a == "--samples" && value)
                samplesPath = args[++i];
            else if (a == "--voice" && value)
                voice = static_cast<int>(count(0));
            else if (a == "--min-leaf" && value)
                options.minLeaf = count(1);
            else if (a == "--max-depth" && value)
                options.maxDepth = count(0);
            else if (a == "--stress-contrast" && value) {
                const auto v = kel::text::ToDouble(args[++i]);
                if (!v || *v < 0.5 || *v > 2.0) return 2;
                options.stressContrast = *v;
            }
            else if (a.rfind("--", 0) == 0)
                return 2;
            else
                paths.push_back(a);
        } catch (const std::invalid_argument&) {
            return 2;
        }
    }
    if (paths.size() != 3 || voice > 1) return 2;

    try {
        const auto sentences = ProsodyTeacher::ParseTrainingText(ReadFile(paths[0]));
        const auto teacher = ProsodyTeacher::ParseTeacherFile(ReadFile(paths[1]));
        TextRun run(settings, voice, kEnginePipeline);
        Harvest harvest = HarvestDurations(run, sentences, teacher);
        const double tempo = MatchTempo(harvest.samples);
        const StressFactors stress = DrawOutStressedVowels(harvest.samples, options.stressContrast);
        if (!samplesPath.empty()) WriteSamples(samplesPath, harvest.samples);
        const DurationTrees trees = TrainDurationTrees(harvest.samples, options);
        Cart::WriteTree(paths[2] + "/Duration1.mdl", *trees.consonants, nsDSP::kDurationFeatureCount);
        Cart::WriteTree(paths[2] + "/Duration2.mdl", *trees.vowels, nsDSP::kDurationFeatureCount);

        ReportAlignment(out, "training", harvest.training);
        ReportAlignment(out, "held-out", harvest.heldOut);
        char factor[32];
        std::snprintf(factor, sizeof factor, "%.4f", tempo);
        out << "teacher's ms times " << factor << " to the voice's tempo\n";
        std::snprintf(factor, sizeof factor, "%.4f", stress.stressed);
        out << "training vowels: stressed times " << factor;
        std::snprintf(factor, sizeof factor, "%.4f", stress.unstressed);
        out << ", unstressed times " << factor << " (contrast " << options.stressContrast << ")\n";
        out << "training samples: " << trees.consonantSamples << " consonants, " << trees.vowelSamples << " vowels\n";
        out << "trees: Duration1.mdl " << Cart::CountNodes(*trees.consonants) << " nodes, Duration2.mdl "
            << Cart::CountNodes(*trees.vowels) << " nodes (minimum leaf " << options.minLeaf << ", depth at most "
            << options.maxDepth << ")\n";
        const HeldOutErrors errors = MeasureHeldOut(harvest.samples, paths[2]);
        out << "held-out RMSE against the teacher (at the voice's tempo) over " << errors.samples
            << " phones, ms: neutral " << Ms(errors.neutral) << ", the voice's trees " << Ms(errors.voice);
        out << ", trained " << Ms(errors.trained) << " (" << Percent(errors.neutral - errors.trained, errors.neutral)
            << " below neutral)\n";
        out << "held-out RMSE with one tree trained, ms: trained Duration1.mdl and the voice's Duration2.mdl "
            << Ms(errors.trainedConsonants) << " ("
            << Percent(errors.neutral - errors.trainedConsonants, errors.neutral)
            << " below neutral); the voice's Duration1.mdl and trained Duration2.mdl " << Ms(errors.trainedVowels)
            << " (" << Percent(errors.neutral - errors.trainedVowels, errors.neutral) << " below neutral)\n";
    } catch (const std::exception& error) {
        err << "prosody-model-tool: " << error.what() << "\n";
        return 1;
    }
    return out.good() ? 0 : 1;
}

} // namespace prosody_models
