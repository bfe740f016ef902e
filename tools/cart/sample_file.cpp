#include "tools/cart/sample_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include "platform/text/numbers.h"

namespace Cart {

namespace {

std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    size_t at = 0;
    while (at < line.size()) {
        const size_t start = line.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos) break;
        const size_t end = std::min(line.find_first_of(" \t\r", start), line.size());
        tokens.push_back(line.substr(start, end - start));
        at = end;
    }
    return tokens;
}

} // namespace

Samples ReadSamples(std::string_view text, const std::string& sourceName) {
    Samples samples;
    size_t lineNumber = 0;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        const std::vector<std::string_view> tokens = Tokens(line);
        if (tokens.empty() || tokens[0][0] == '#') continue;
        const auto fail = [&](const std::string& what) {
            throw std::runtime_error(sourceName + ":" + std::to_string(lineNumber) + ": " + what);
        };
        const std::optional<double> answer = kel::text::ToDouble(tokens[0]);
        if (!answer || !std::isfinite(*answer)) fail("the answer is not a number");
        std::vector<int32_t> row;
        for (size_t i = 1; i < tokens.size(); ++i) {
            const std::optional<int64_t> value = kel::text::ToInteger(tokens[i]);
            if (!value || *value < INT32_MIN || *value > INT32_MAX)
                fail("feature " + std::to_string(i) + " is not an integer");
            row.push_back(static_cast<int32_t>(*value));
        }
        if (row.empty()) fail("the line has no features");
        try {
            samples.Add(std::move(row), *answer);
        } catch (const std::invalid_argument& e) {
            fail(e.what());
        }
    }
    return samples;
}

std::string FormatSample(const std::vector<int32_t>& row, double answer) {
    std::string line = kel::text::FormatDouble(answer);
    for (int32_t value : row) line += " " + std::to_string(value);
    return line;
}

} // namespace Cart
