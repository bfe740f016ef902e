#pragma once
// A voice database of the stand-in: a text file of our own giving the sample
// rate, the voice's mean pitch, a formant scale and, for every phone, its
// class and the targets the formant synthesizer moves to.
//
//   kelmoro-formant-voice 1
//   name formant-dalo
//   rate 16000
//   pitch 110
//   formant_scale 1.0
//   phone a vowel F=700,1600,2550 BW=90,110,170 voice=1
//   phone s fricative F=400,1700,2600 BW=100,120,200 noise=0.45 noiseF=5200 noiseBW=1400
//
// Classes: pause, glottal, vowel, nasal, approximant, trill, fricative, stop,
// affricate. Keys: F and BW (three formants, Hz), Fend (the end targets of a
// gliding vowel), voice (voicing level), noise (noise level), noiseF and
// noiseBW (the noise band; noiseF 0 sends the noise through the formants),
// burstF (the release band of a stop or affricate). '#' starts a comment.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kel::mbrola {

enum class PhoneClass { Pause, Glottal, Vowel, Nasal, Approximant, Trill, Fricative, Stop, Affricate };

struct PhoneSpec {
    std::string symbol;
    PhoneClass kind = PhoneClass::Pause;
    std::array<double, 3> formants {500, 1500, 2500};
    std::array<double, 3> bandwidths {90, 110, 170};
    std::optional<std::array<double, 3>> endFormants;
    double voice = 0;
    double noise = 0;
    double noiseF = 0;
    double noiseBW = 1000;
    double burstF = 2000;

    bool Silent() const { return kind == PhoneClass::Pause || kind == PhoneClass::Glottal; }
};

class VoiceDatabase {
public:
    // None with a reason in error when the file is missing or malformed.
    static std::optional<VoiceDatabase> Load(const std::string& path, std::string& error);
    static std::optional<VoiceDatabase> Parse(const std::string& text, std::string& error);

    const std::string& Name() const { return name_; }
    int Rate() const { return rate_; }
    double Pitch() const { return pitch_; }
    // Null for a phone the database does not have.
    const PhoneSpec* Find(const std::string& symbol) const;
    std::vector<std::string> Symbols() const;

    // "from to" pairs: input name from is read as the database phone to.
    bool AddRenames(const std::string& pairs, std::string& error);
    // "phone copy" pairs: copy becomes a phone like phone.
    bool AddClones(const std::string& pairs, std::string& error);

private:
    std::string name_;
    int rate_ = 16000;
    double pitch_ = 110;
    std::map<std::string, PhoneSpec> phones_;
    std::map<std::string, std::string> renames_;
};

} // namespace kel::mbrola
