#include "dravik/stages/correction/pronunciation/pronunciation_stage.h"

#include "dravik/shared/error/error.h"
#include "dravik/shared/script/persian_letters.h"
#include "dravik/stages/correction/pronunciation/letter_rule_table.h"
#include "dravik/stages/correction/pronunciation/probability_lts.h"
#include "platform/text/utf.h"

namespace Dravik {

namespace {

constexpr wchar_t kFatha = 0x064E;
constexpr wchar_t kDamma = 0x064F;
constexpr wchar_t kKasra = 0x0650;
constexpr wchar_t kSukun = 0x0652;

bool IsTanwin(wchar_t c) { return c == 0x064B || c == 0x064C || c == 0x064D; }

} // namespace

bool CPronunciationStage::IsVowelPhone(char p) {
    return p == 'A' || p == 'I' || p == 'U' || p == 'a' || p == 'e' || p == 'o';
}

bool CPronunciationStage::IsVowelLetter(wchar_t c) {
    return c == kAlefMadda || c == kAlef || c == kVav || c == kFatha || c == kDamma || c == kKasra || c == kYeh;
}

bool CPronunciationStage::IsShortVowelMark(wchar_t c) { return c == kFatha || c == kDamma || c == kKasra; }

void CPronunciationStage::LoadModel(const std::wstring& path) {
    auto model = std::make_unique<CProbabilityLTS>();
    CProbabilityLTS& lts = *model;
    model_ = std::move(model);
    lts.LoadModel(kel::text::WideToUtf8(path));
}

std::string CPronunciationStage::Predict(const std::wstring& word) {
    if (!model_) throw Dravik::CError("Error(CPronunciationStage::Predict): no letter-to-sound model is loaded.");
    return model_->Predict(word);
}

void CPronunciationStage::Release() {
    if (!model_) return;
    model_->Clear();
    model_.reset();
}

void CPronunciationStage::Normalise(std::wstring& w) {
    for (size_t i = 0; i < w.size(); ++i) {
        switch (w[i]) {
        case 0x0629: w[i] = kHeh; continue;
        case 0x0643: w[i] = 0x06A9; continue;
        case 0x0649:
        case 0x064A: w[i] = kYeh; continue;
        case kShadda: break;
        default: continue;
        }
        if (i == 0) {
            w.erase(0, 1);
            --i; // look at the new first character
        } else if (IsShortVowelMark(w[i - 1])) {
            // consonant, mark, shadda -> consonant, sukun, consonant, mark
            w.erase(i, 1);
            if (i >= 2) {
                w.insert(i - 1, {kSukun, w[i - 2]});
                ++i; // past the mark, which now sits at i + 1
            } else {
                --i;
            }
        } else {
            // consonant, shadda -> consonant, sukun, consonant
            w[i] = kSukun;
            w.insert(i + 1, 1, w[i - 1]);
        }
    }
}

std::string CPronunciationStage::CorrectPhones(std::wstring w) const {
    Normalise(w);
    std::string out;
    int counter = 0;
    const size_t n = w.size();
    for (size_t i = 0; i < n; ++i) {
        const wchar_t c = w[i];
        const wchar_t prev = i > 0 ? w[i - 1] : 0;
        const wchar_t next = i + 1 < n ? w[i + 1] : 0;
        const wchar_t next2 = i + 2 < n ? w[i + 2] : 0;

        if (c == kSukun || c == kZwnj || c == 0x0640) continue;
        ++counter;
        if (c == 0x00A0 || c == 0x0020) {
            out += '_';
            continue;
        }
        if (c == kHeh && i == n - 1) {
            // A final heh is heard after a long vowel or in a two-letter word;
            // otherwise it only marks the final e.
            if (counter == 2 || prev == kAlef || prev == kVav || prev == kYeh || prev == kFatha || prev == kDamma)
                out += 'h';
            else if (!out.empty() && out.back() == 'a')
                out.back() = 'e';
            continue;
        }
        if (i == 0) {
            if (c == kAlefMadda) {
                out += "?A";
                continue;
            }
            if (c == kAlef && !IsShortVowelMark(next)) {
                out += "?a";
                continue;
            }
            if (c == kVav) {
                out += 'v';
                continue;
            }
            if (c == kYeh) {
                out += 'y';
                continue;
            }
        } else if (i == 1 && IsVowelLetter(c) && !IsShortVowelMark(c) && !out.empty() && !IsVowelPhone(out.back())) {
            if (c == kAlefMadda) {
                out += 'A';
                continue;
            }
            if (c == kVav) {
                out += 'u';
                continue;
            }
            if (c == kYeh) {
                out += 'i';
                continue;
            }
        }

        // The general rule: the letter's phone, then what the next letter or
        // mark says about the vowel after it.
        if (const LetterRule* rule = FindLetterRule(c)) {
            if (!IsVowelPhone(rule->phone) || !IsShortVowelMark(next)) out += rule->phone;
        }
        if (next == kAlefMadda || next == kAlef) {
            out += 'A';
            ++counter;
            ++i;
        } else if (next == kVav) {
            out += 'U';
            ++counter;
            ++i;
        } else if (next == kYeh) {
            out += 'I';
            if (next2 == kAlef) out += 'y';
            ++counter;
            ++i;
        } else if (IsShortVowelMark(next)) {
            out += next == kFatha ? 'a' : next == kDamma ? 'o' : 'e';
            ++i;
        } else if (IsTanwin(next)) {
            out += next == 0x064B ? "an" : next == 0x064C ? "on" : "en";
            ++i;
        } else if (next != 0 && c != kAlef && next != kSukun) {
            if (next == kShadda) {
                if (!out.empty()) out += out.back();
                ++i;
            }
            if (!IsShortVowelMark(prev)) out += 'a';
        }
    }
    if (finalVowel_) out += !out.empty() && IsVowelPhone(out.back()) ? "?a" : "a";
    return ConvertPhones(out);
}

std::string CPronunciationStage::ConvertPhones(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const char next = i + 1 < s.size() ? s[i + 1] : '\0';
        if (i == 0 && IsVowelPhone(c)) {
            out += '?';
            out += c;
            continue;
        }
        const bool backNext = next == 'A' || next == 'U' || next == 'o';
        switch (c) {
        case ' ': continue;
        case 'A': out += "a:"; break;
        case 'I': out += 'i'; break;
        case 'U': out += 'u'; break;
        case 'a':
        case 'e':
        case 'o': out += c; break;
        case 'S': out += "s:"; continue;
        case 'Z': out += "z:"; continue;
        case 'c': out += "c:"; continue;
        case 'j': out += "j:"; continue;
        case 'k': out += backNext ? "k" : "c"; continue;
        case 'g': out += backNext ? "g" : "g:"; continue;
        default: out += c; continue;
        }
        // Two vowels never meet: a glottal stop goes between them.
        if (IsVowelPhone(next)) out += '?';
    }
    return out;
}

} // namespace Dravik
