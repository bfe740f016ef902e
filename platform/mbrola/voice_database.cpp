#include "platform/mbrola/voice_database.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/files/input_file.h"
#include "platform/text/numbers.h"

namespace kel::mbrola {
namespace {

std::optional<PhoneClass> ClassNamed(const std::string& name) {
    static const std::map<std::string, PhoneClass> kClasses = {
        {"pause", PhoneClass::Pause},
        {"glottal", PhoneClass::Glottal},
        {"vowel", PhoneClass::Vowel},
        {"nasal", PhoneClass::Nasal},
        {"approximant", PhoneClass::Approximant},
        {"trill", PhoneClass::Trill},
        {"fricative", PhoneClass::Fricative},
        {"stop", PhoneClass::Stop},
        {"affricate", PhoneClass::Affricate},
    };
    auto it = kClasses.find(name);
    return it == kClasses.end() ? std::nullopt : std::optional(it->second);
}

// Every number of the file lies here ("nan" and "inf" do not).
constexpr double kLargest = 1e6;

std::optional<double> Number(const std::string& text) {
    auto v = text::ToDouble(text);
    if (!v || !std::isfinite(*v) || *v < 0 || *v > kLargest) return std::nullopt;
    return v;
}

std::optional<std::array<double, 3>> Triple(const std::string& text) {
    std::array<double, 3> out {};
    std::stringstream in(text);
    std::string part;
    for (double& v : out) {
        if (!std::getline(in, part, ',')) return std::nullopt;
        auto n = Number(part);
        if (!n) return std::nullopt;
        v = *n;
    }
    if (std::getline(in, part, ',')) return std::nullopt;
    return out;
}

} // namespace

std::optional<VoiceDatabase> VoiceDatabase::Load(const std::string& path, std::string& error) {
    const files::InputFile text = files::ReadInputFile(path, files::kVoiceFileBound);
    if (!text.Read()) {
        error = "the voice database " + files::UnreadFileMessage(path, text.problem);
        return std::nullopt;
    }
    std::optional<VoiceDatabase> db = Parse(text.bytes, error);
    if (!db) error = "the voice database " + path + " " + error;
    return db;
}

std::optional<VoiceDatabase> VoiceDatabase::Parse(const std::string& text, std::string& error) {
    VoiceDatabase db;
    double scale = 1.0;
    bool magic = false;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string word;
        if (!(words >> word)) continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        std::string value;
        if (!magic) {
            if (word != "kelmoro-formant-voice" || !(words >> value) || value != "1")
                return fail("not a kelmoro-formant-voice 1 file");
            magic = true;
        } else if (word == "name") {
            if (!(words >> db.name_)) return fail("name has no value");
        } else if (word == "rate" || word == "pitch" || word == "formant_scale") {
            words >> value;
            const std::optional<double> n = Number(value);
            const std::string given = word + " " + value + ": ";
            if (word == "rate") {
                if (!n || *n < 4000 || *n > 96000 || *n != std::floor(*n))
                    return fail(given + "rate is a whole number of hertz from 4000 to 96000");
                db.rate_ = static_cast<int>(*n);
            } else if (!n || *n <= 0) {
                return fail(given + word + " is a number above 0, at most 1000000");
            } else if (word == "pitch") {
                db.pitch_ = *n;
            } else {
                scale = *n;
            }
        } else if (word == "phone") {
            PhoneSpec spec;
            std::string kind;
            if (!(words >> spec.symbol >> kind)) return fail("phone needs a symbol and a class");
            std::optional<PhoneClass> c = ClassNamed(kind);
            if (!c)
                return fail("phone " + spec.symbol + ": unknown class " + kind +
                            " (pause, glottal, vowel, nasal, approximant, trill, fricative, stop or affricate)");
            spec.kind = *c;
            while (words >> value) {
                size_t eq = value.find('=');
                if (eq == std::string::npos) return fail("phone " + spec.symbol + ": " + value + " is no key=value");
                std::string key = value.substr(0, eq), v = value.substr(eq + 1);
                const std::string given = "phone " + spec.symbol + ": " + value + ": ";
                if (key == "F" || key == "BW" || key == "Fend") {
                    auto t = Triple(v);
                    if (!t) return fail(given + key + " is three numbers from 0 to 1000000");
                    if (key == "F")
                        spec.formants = *t;
                    else if (key == "BW")
                        spec.bandwidths = *t;
                    else
                        spec.endFormants = *t;
                    continue;
                }
                double* field = key == "voice"     ? &spec.voice
                                : key == "noise"   ? &spec.noise
                                : key == "noiseF"  ? &spec.noiseF
                                : key == "noiseBW" ? &spec.noiseBW
                                : key == "burstF"  ? &spec.burstF
                                                   : nullptr;
                if (!field)
                    return fail(given + "unknown key " + key +
                                " (F, BW, Fend, voice, noise, noiseF, noiseBW or burstF)");
                auto n = Number(v);
                if (!n) return fail(given + key + " is a number from 0 to 1000000");
                *field = *n;
            }
            db.phones_[spec.symbol] = spec;
        } else {
            return fail("unknown entry " + word + " (name, rate, pitch, formant_scale or phone)");
        }
    }
    if (!magic) {
        error = "is empty";
        return std::nullopt;
    }
    double nyquist = db.rate_ / 2.0 - 200;
    for (auto& [symbol, spec] : db.phones_) {
        for (double& f : spec.formants) f = std::min(f * scale, nyquist);
        if (spec.endFormants)
            for (double& f : *spec.endFormants) f = std::min(f * scale, nyquist);
        spec.noiseF = std::min(spec.noiseF * scale, nyquist);
        spec.burstF = std::min(spec.burstF * scale, nyquist);
    }
    return db;
}

const PhoneSpec* VoiceDatabase::Find(const std::string& symbol) const {
    auto renamed = renames_.find(symbol);
    auto it = phones_.find(renamed == renames_.end() ? symbol : renamed->second);
    return it == phones_.end() ? nullptr : &it->second;
}

std::vector<std::string> VoiceDatabase::Symbols() const {
    std::vector<std::string> out;
    for (const auto& [symbol, spec] : phones_) out.push_back(symbol);
    return out;
}

bool VoiceDatabase::AddRenames(const std::string& pairs, std::string& error) {
    std::istringstream in(pairs);
    std::string from, to;
    while (in >> from) {
        if (!(in >> to) || !phones_.count(to)) {
            error = "bad rename of " + from;
            return false;
        }
        renames_[from] = to;
    }
    return true;
}

bool VoiceDatabase::AddClones(const std::string& pairs, std::string& error) {
    std::istringstream in(pairs);
    std::string phone, copy;
    while (in >> phone) {
        if (!(in >> copy) || !phones_.count(phone)) {
            error = "bad clone of " + phone;
            return false;
        }
        PhoneSpec spec = phones_[phone];
        spec.symbol = copy;
        phones_[copy] = spec;
    }
    return true;
}

} // namespace kel::mbrola
