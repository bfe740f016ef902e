#include "dravik/stages/prosody/duration/duration_statistics.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "dravik/shared/error/error.h"
#include "dravik/shared/error/file_problem.h"
#include "platform/text/utf.h"

namespace nsDSP {
namespace {

const char* const kPathError = "Error(CDurationPrediction::LoadModel): path of data file wasn't correct.";
const char* const kCorrupted = "Error(CDurationPrediction::LoadModel): Data File corrupted.";
constexpr double kLongestPhone = 60000.0;
// Far more than 33 records can take; a larger file is not a duration table.
constexpr std::streamsize kSizeLimit = 1 << 20;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

class Scanner {
public:
    explicit Scanner(const std::string& text) : text_(text) {
        if (text_.compare(0, 3, "\xEF\xBB\xBF") == 0) at_ = 3;
    }
    bool Code(char& c) {
        Skip();
        if (at_ >= text_.size()) return false;
        c = text_[at_++];
        return true;
    }
    bool Number(float& out) {
        Skip();
        size_t start = at_;
        if (start < text_.size() && text_[start] == '+') ++start;
        double value = 0.0;
        const auto [end, error] = std::from_chars(text_.data() + start, text_.data() + text_.size(), value);
        if (error != std::errc() || end == text_.data() + start) return false;
        if (!std::isfinite(value) || value < 0.0 || value > kLongestPhone) return false;
        at_ = static_cast<size_t>(end - text_.data());
        out = static_cast<float>(value);
        return true;
    }

private:
    void Skip() {
        while (at_ < text_.size() && IsSpace(text_[at_])) ++at_;
    }
    const std::string& text_;
    size_t at_ = 0;
};

} // namespace

void ReadDurationStatistics(const std::wstring& path, PhoneStatisticsTable& statistics) {
    // The text it always had, then the file and the real cause.
    if (const std::string problem = Dravik::FileProblem(path); !problem.empty())
        throw Dravik::CError(std::string(kPathError) + " " + kel::text::WideToUtf8(path) + ": " + problem);
    std::ifstream in(std::filesystem::path(kel::text::WideToUtf8(path)), std::ios::binary);
    if (!in) throw Dravik::CError(std::string(kPathError) + " " + kel::text::WideToUtf8(path));
    std::string text;
    text.resize(static_cast<size_t>(kSizeLimit));
    in.read(text.data(), kSizeLimit);
    text.resize(static_cast<size_t>(in.gcount()));
    if (in.gcount() == kSizeLimit) throw Dravik::CError(kCorrupted);

    const auto& table = PhoneTable();
    Scanner scan(text);
    for (size_t row = 0; row < kPhoneCount; ++row) {
        char code = 0;
        float mean = 0.0f;
        float deviation = 0.0f;
        if (!scan.Code(code) || code != table[row].code || !scan.Number(mean) || !scan.Number(deviation))
            throw Dravik::CError(kCorrupted);
        statistics[row].durationMean = mean;
        statistics[row].durationStd = deviation;
    }
}

PhoneStatisticsTable DefaultDurationStatistics() {
    // Means and deviations in ms, in phone-table order, from general Persian
    // read-speech timing; the shipped voices carry their own tuned tables.
    static const float kValues[kPhoneCount][2] = {
        {100, 10}, {55, 15}, {85, 25},  {115, 30}, {60, 15}, {95, 20}, {55, 15}, {80, 25},  {85, 15},
        {60, 15},  {60, 15}, {60, 15},  {95, 25},  {80, 20}, {70, 15}, {70, 15}, {55, 15},  {65, 20},
        {60, 20},  {90, 25}, {130, 30}, {75, 15},  {65, 20}, {45, 15}, {90, 15}, {100, 15}, {65, 15},
        {110, 30}, {60, 15}, {90, 15},  {60, 15},  {80, 20}, {85, 20},
    };
    PhoneStatisticsTable out;
    for (size_t i = 0; i < kPhoneCount; ++i) {
        out[i].durationMean = kValues[i][0];
        out[i].durationStd = kValues[i][1];
    }
    return out;
}

} // namespace nsDSP
