#include "dravik/stages/correction/tagging/pos_model.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "dravik/shared/error/error.h"
#include "platform/files/input_file.h"
#include "platform/text/numbers.h"
#include "platform/text/utf.h"

namespace Dravik {

namespace {

const char kBadPath[] = "Error(CPOSDisambiguator::LoadModel): path of model file wasn't correct.";
const char kPairRange[] = "Error(CPOSDisambiguator::LoadModel): iPOS or iPOS L1 exceed maximum.";
const char kTripleRange[] = "Error(CPOSDisambiguator::LoadModel): iPOS or iPOSL1 or iPOSL2 exceed maximum.";
const char kSingleRange[] = "Error(CPOSDisambiguator::LoadModel): iPOS exceed maximum.";
const char kShortFile[] = "Error(CPOSDisambiguator::LoadModel): the file is shorter than its counts.";
const char kBadNumber[] = "Error(CPOSDisambiguator::LoadModel): a number of the file can't be read.";

// A model file never comes near this; anything larger is not one.
constexpr uint64_t kMaxFileBytes = kel::files::kDataFileBound;

[[noreturn]] void Fail(const char* text) { throw CError(text); }

std::string ReadWholeFile(const std::wstring& path) {
    kel::files::InputFile file = kel::files::ReadInputFile(kel::text::WideToUtf8(path), kMaxFileBytes);
    if (file.Read()) return std::move(file.bytes);
    if (file.status == kel::files::ReadStatus::Missing) Fail(kBadPath);
    throw CError(std::string(kBadPath) + " " + kel::text::WideToUtf8(path) + ": " + file.problem);
}

// The file's numbers one after another, whatever blanks and line breaks
// stand between them.
class CNumbers {
public:
    explicit CNumbers(std::string_view text) : rest_(text) {}

    std::string_view Next() {
        const size_t start = rest_.find_first_not_of(" \t\r\n");
        if (start == std::string_view::npos) Fail(kShortFile);
        rest_.remove_prefix(start);
        const size_t end = std::min(rest_.find_first_of(" \t\r\n"), rest_.size());
        const std::string_view token = rest_.substr(0, end);
        rest_.remove_prefix(end);
        return token;
    }

    int64_t Integer() {
        const std::optional<int64_t> v = kel::text::ToInteger(Next());
        if (!v) Fail(kBadNumber);
        return *v;
    }

    int64_t Count() {
        const int64_t v = Integer();
        if (v < 0) Fail(kBadNumber);
        return v;
    }

    float Real() {
        const std::optional<double> v = kel::text::ToDouble(Next());
        if (!v || !std::isfinite(*v)) Fail(kBadNumber);
        return static_cast<float>(*v);
    }

private:
    std::string_view rest_;
};

bool IsTag(int64_t tag) { return tag >= 0 && tag < kPosTagCount; }

} // namespace

CPosModel::CPosModel()
    : singles_(kPosTagCount, Pair {kImpossible, 0.0f}), pairs_(kPosTagCount * kPosTagCount),
      triples_(kPosTagCount * kPosTagCount * kPosTagCount, kAbsent) {}

bool CPosModel::LoadModel(const std::wstring& path) {
    if (loaded_) return true;
    Parse(ReadWholeFile(path));
    loaded_ = true;
    return true;
}

void CPosModel::Parse(const std::string& text) {
    CNumbers numbers(text);
    const int64_t singles = numbers.Count(), pairs = numbers.Count(), triples = numbers.Count();
    for (int64_t i = 0; i < singles; ++i) {
        const int64_t tag = numbers.Integer();
        if (!IsTag(tag)) Fail(kSingleRange);
        const float logProb = numbers.Real(), backoff = numbers.Real();
        singles_[tag] = {logProb, backoff};
        tagMap_[PosTagTable[tag]] = static_cast<int>(tag);
    }
    for (int64_t i = 0; i < pairs; ++i) {
        const int64_t earlier = numbers.Integer(), later = numbers.Integer();
        if (!IsTag(earlier) || !IsTag(later)) Fail(kPairRange);
        const float logProb = numbers.Real(), backoff = numbers.Real();
        pairs_[earlier * kPosTagCount + later] = {logProb, backoff};
    }
    for (int64_t i = 0; i < triples; ++i) {
        const int64_t twoBack = numbers.Integer(), previous = numbers.Integer(), current = numbers.Integer();
        if (!IsTag(twoBack) || !IsTag(previous) || !IsTag(current)) Fail(kTripleRange);
        triples_[(twoBack * kPosTagCount + previous) * kPosTagCount + current] = numbers.Real();
    }
}

int CPosModel::GetTagIndex(const std::string& tag) const {
    const auto it = tagMap_.find(tag);
    return it == tagMap_.end() ? -1 : it->second;
}

float CPosModel::GetSingleLogProb(int tag) const { return IsTag(tag) ? singles_[tag].logProb : kImpossible; }

float CPosModel::GetBigramLogProb(int current, int previous) const {
    if (IsTag(current) && IsTag(previous) && PairAt(previous, current).logProb < kAbsent)
        return PairAt(previous, current).logProb;
    return IsTag(current) ? singles_[current].logProb : kImpossible;
}

float CPosModel::GetTrigramLogProb(int current, int previous, int twoBack) const {
    if (IsTag(previous) && IsTag(twoBack)) {
        if (IsTag(current)) {
            const float triple = triples_[(twoBack * kPosTagCount + previous) * kPosTagCount + current];
            if (triple < kAbsent) return triple;
        }
        const Pair& context = PairAt(twoBack, previous);
        if (context.logProb < kAbsent) return GetBigramLogProb(current, previous) + context.backoff;
    }
    return GetBigramLogProb(current, previous);
}

} // namespace Dravik
