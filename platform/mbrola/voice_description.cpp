#include "platform/mbrola/voice_description.h"

#include <cmath>
#include <sstream>

#include "platform/text/numbers.h"

namespace kel::mbrola {

std::optional<VoiceDescription> VoiceDescription::Parse(const std::string& text, const std::string& folder,
                                                        std::string& error) {
    VoiceDescription voice;
    bool magic = false;
    auto path = [&](const std::string& p) { return p.empty() || p[0] == '/' || folder.empty() ? p : folder + "/" + p; };
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string key, value, extra;
        if (!(words >> key)) continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        if (!(words >> value)) return fail(key + " has no value");
        const std::string given = key + " " + value;
        if (words >> extra) return fail(given + " " + extra + ": " + key + " takes one value");
        if (!magic) {
            if (key != kMagic || value != "1") return fail(std::string("not a ") + kMagic + " 1 file");
            magic = true;
        } else if (key == "program") {
            voice.program = path(value);
        } else if (key == "database") {
            voice.database = path(value);
        } else if (key == "fallback") {
            voice.fallback = path(value);
        } else if (key == "pitch_ratio") {
            auto v = text::ToDouble(value);
            if (!v || !std::isfinite(*v) || *v < 0.1 || *v > 10)
                return fail(given + ": pitch_ratio is a number from 0.1 to 10");
            voice.pitchRatio = *v;
        } else if (key == "output_rate") {
            auto v = text::ToDouble(value);
            if (!v || *v != std::floor(*v) || *v < 4000 || *v > 96000)
                return fail(given + ": output_rate is a whole number of hertz from 4000 to 96000");
            voice.outputRate = static_cast<int>(*v);
        } else {
            return fail("unknown key " + key + " (program, database, pitch_ratio, output_rate or fallback)");
        }
    }
    if (!magic) {
        error = std::string("not a ") + kMagic + " 1 file";
        return std::nullopt;
    }
    if (voice.database.empty()) {
        error = "no database line (the MBROLA database the program runs with)";
        return std::nullopt;
    }
    return voice;
}

} // namespace kel::mbrola
