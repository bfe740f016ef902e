#include "platform/eci/flite_utterances.h"

#include <algorithm>
#include <cstring>

namespace kel::eci {
namespace {

bool IsBlank(char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7F;
}

// A token ending in one of these ends a phrase, a good place for a cut.
bool EndsPhrase(const std::string& token) { return !token.empty() && std::strchr(".,;:!?", token.back()) != nullptr; }

bool WithinBounds(const std::string& latin1) {
    if (latin1.size() > kFliteMaxUtterance) return false;
    size_t token = 0;
    for (char c : latin1) {
        token = IsBlank(c) ? 0 : token + 1;
        if (token > kFliteMaxToken) return false;
    }
    return true;
}

class Packer {
public:
    explicit Packer(std::vector<std::string>& out) : out_(out) {}

    // Adds a token with the blanks before it (dropped at an utterance's start).
    void Add(const std::string& blanks, const std::string& token) {
        if (!current_.empty() && current_.size() + blanks.size() + token.size() > kFliteMaxUtterance) Cut();
        if (!current_.empty()) current_ += blanks;
        current_ += token;
        if (EndsPhrase(token)) phraseEnd_ = current_.size();
    }

    void Finish() {
        if (!current_.empty()) out_.push_back(std::move(current_));
        current_.clear();
    }

private:
    // Ends the utterance at the last phrase end in its second half, else here.
    void Cut() {
        if (phraseEnd_ >= kFliteMaxUtterance / 2 && phraseEnd_ < current_.size()) {
            out_.push_back(current_.substr(0, phraseEnd_));
            size_t rest = phraseEnd_;
            while (rest < current_.size() && IsBlank(current_[rest])) ++rest;
            current_.erase(0, rest);
        } else {
            out_.push_back(std::move(current_));
            current_.clear();
        }
        phraseEnd_ = 0;
    }

    std::vector<std::string>& out_;
    std::string current_;
    size_t phraseEnd_ = 0;
};

} // namespace

std::vector<std::string> FliteUtterances(const std::string& latin1) {
    std::vector<std::string> utterances;
    if (WithinBounds(latin1)) return {latin1};
    Packer packer(utterances);
    size_t at = 0;
    while (at < latin1.size()) {
        size_t start = at;
        while (at < latin1.size() && IsBlank(latin1[at])) ++at;
        // A long run of blanks says no more than a short one.
        std::string blanks = latin1.substr(start, std::min(at - start, kFliteMaxToken));
        size_t end = at;
        while (end < latin1.size() && !IsBlank(latin1[end])) ++end;
        for (size_t part = at; part < end; part += kFliteMaxToken) {
            packer.Add(part == at ? blanks : " ", latin1.substr(part, std::min(kFliteMaxToken, end - part)));
        }
        at = end;
    }
    packer.Finish();
    return utterances;
}

} // namespace kel::eci
