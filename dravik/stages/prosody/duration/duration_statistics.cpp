#include "dravik/stages/prosody/duration/duration_statistics.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

#include "dravik/shared/error/error.h"
#include "platform/files/input_file.h"
#include "platform/text/utf.h"

namespace nsDSP {
namespace {

const char* const kPathError = "Error(CDurationPrediction::LoadModel): path of data file wasn't correct.";
const char* const kCorrupted = "Error(CDurationPrediction::LoadModel): Data File corrupted.";
// A phone's duration is a 16-bit number of milliseconds: a mean or a
// deviation above it could not be held.
constexpr double kLongestPhone = 32767.0;
// Far more than 33 records can take; a larger file is not a duration table.
constexpr uint64_t kSizeLimit = 1 << 20;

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
    // The next word, empty at the end.
    std::string Word() {
        Skip();
        const size_t start = at_;
        while (at_ < text_.size() && !IsSpace(text_[at_])) ++at_;
        return text_.substr(start, at_ - start);
    }

private:
    void Skip() {
        while (at_ < text_.size() && IsSpace(text_[at_])) ++at_;
    }
    const std::string& text_;
    size_t at_ = 0;
};

// The whole word as a number; none when it is not one.
std::optional<double> NumberOf(const std::string& word) {
    const size_t start = !word.empty() && word[0] == '+' ? 1 : 0;
    double value = 0.0;
    const auto [end, error] = std::from_chars(word.data() + start, word.data() + word.size(), value);
    if (error != std::errc() || end == word.data() + start || end != word.data() + word.size()) return std::nullopt;
    return value;
}

} // namespace

void ReadDurationStatistics(const std::wstring& path, PhoneStatisticsTable& statistics) {
    // The text it always had, then the file and the real cause.
    const std::string file = kel::text::WideToUtf8(path);
    auto corrupted = [&](const std::string& why) {
        return Dravik::CError(std::string(kCorrupted) + " " + file + ": " + why);
    };
    kel::files::InputFile read = kel::files::ReadInputFile(file, kSizeLimit);
    if (!read.Read()) {
        if (read.tooLarge) throw corrupted("it is larger than a duration table can be");
        throw Dravik::CError(std::string(kPathError) + " " + file + ": " +
                             (file.empty() ? "no file was named" : read.problem));
    }
    const std::string text = std::move(read.bytes);

    const auto& table = PhoneTable();
    Scanner scan(text);
    for (size_t row = 0; row < kPhoneCount; ++row) {
        const std::string expected(1, table[row].code);
        char code = 0;
        if (!scan.Code(code))
            throw corrupted("it ends after " + std::to_string(row) + " of its " + std::to_string(kPhoneCount) +
                            " records");
        if (code != table[row].code)
            throw corrupted("record " + std::to_string(row + 1) + " is for '" + std::string(1, code) + "' where '" +
                            expected + "' belongs");
        float values[2] = {};
        const char* const names[2] = {"mean", "deviation"};
        for (int i = 0; i < 2; ++i) {
            const std::string word = scan.Word();
            const std::optional<double> value = NumberOf(word);
            if (!value)
                throw corrupted("the " + std::string(names[i]) + " of '" + expected + "' is " +
                                (word.empty() ? "missing" : "\"" + word + "\", no number"));
            if (!std::isfinite(*value) || *value < 0.0 || *value > kLongestPhone)
                throw corrupted("the " + std::string(names[i]) + " of '" + expected + "', " + word +
                                ", is outside 0 to 32767 ms");
            values[i] = static_cast<float>(*value);
        }
        statistics[row].durationMean = values[0];
        statistics[row].durationStd = values[1];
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
