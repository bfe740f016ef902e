// The letter-to-sound model's tables: reading the scrambled model file and
// the back-off look-ups.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <locale>
#include <sstream>

#include "dravik/shared/error/error.h"
#include "dravik/stages/correction/pronunciation/lts_letter_table.h"
#include "dravik/stages/correction/pronunciation/lts_model_format.h"
#include "dravik/stages/correction/pronunciation/probability_lts.h"

namespace Dravik {

namespace {

constexpr float kMissingLogProb = -99.0f;

// The reader of one model text; every failure names what it was reading.
class CModelTextReader {
public:
    explicit CModelTextReader(const std::string& text) : in_(text) { in_.imbue(std::locale::classic()); }

    template <typename T>
    T Read(const std::string& what) {
        T value {};
        if (!(in_ >> value))
            throw CError("Error(CProbabilityLTS::LoadModel): the model text ends or is unreadable at " + what + ".");
        return value;
    }

    int64_t ReadCount(const std::string& what) {
        const auto count = Read<int64_t>(what);
        if (count < 0) throw CError("Error(CProbabilityLTS::LoadModel): " + what + " is negative.");
        return count;
    }

private:
    std::istringstream in_;
};

} // namespace

CProbabilityLTS::CProbabilityLTS() {
    for (size_t row = 0; row < LtsLetterTable.size(); ++row) rowOf_.emplace(LtsLetterTable[row].character, row);
}

std::string CProbabilityLTS::DecryptModelFile(const std::string& path) {
    std::error_code error;
    std::ifstream in(path, std::ios::binary);
    if (!in || std::filesystem::is_directory(path, error))
        throw CError("Error(CProbabilityLTS::DecryptModelFile): path of model file wasn't correct.");
    // The whole file at once: every stored byte is unscrambled, whatever its value.
    const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return LtsModelFormat::UnscrambleAll(stored);
}

void CProbabilityLTS::LoadModel(const std::string& path) {
    if (loaded_) return;
    const std::string text = DecryptModelFile(path);
    try {
        ReadTables(text);
    } catch (...) {
        Clear(); // a partial model would fail word by word
        throw;
    }
    loaded_ = true;
}

void CProbabilityLTS::ReadTables(const std::string& text) {
    CModelTextReader reader(text);
    const auto groupCount = reader.ReadCount("the number of letter groups");
    if (groupCount < LtsModelFormat::kMinimumGroups)
        throw CError("Error(CProbabilityLTS::LoadModel): the model has " + std::to_string(groupCount) +
                     " letter groups; the letter table needs " + std::to_string(LtsModelFormat::kMinimumGroups) + ".");
    groups_.clear();
    for (int64_t g = 0; g < groupCount; ++g) {
        const std::string where = "letter group " + std::to_string(g + 1);
        const auto size = reader.ReadCount("the size of " + where);
        auto& group = groups_.emplace_back();
        for (int64_t k = 0; k < size; ++k) {
            auto unit = reader.Read<std::string>(where);
            const auto weight = reader.Read<float>(where);
            group.emplace_back(std::move(unit), weight);
        }
    }
    const auto unigramCount = reader.ReadCount("the number of unigrams");
    const auto bigramCount = reader.ReadCount("the number of bigrams");
    const auto trigramCount = reader.ReadCount("the number of trigrams");
    // Counts beyond what the text can hold are not trusted for the reservation.
    const auto room = [&](int64_t count) { return static_cast<size_t>(std::min<int64_t>(count, text.size() / 8)); };
    unigrams_.reserve(room(unigramCount));
    bigrams_.reserve(room(bigramCount));
    trigrams_.reserve(room(trigramCount));
    for (int64_t i = 0; i < unigramCount; ++i) {
        const std::string where = "unigram " + std::to_string(i + 1);
        auto unit = reader.Read<std::string>(where);
        Scored s;
        s.logProb = reader.Read<float>(where);
        s.backOff = reader.Read<float>(where);
        unigrams_.emplace(std::move(unit), s); // a repeated key keeps its first entry
    }
    for (int64_t i = 0; i < bigramCount; ++i) {
        const std::string where = "bigram " + std::to_string(i + 1);
        std::string key = reader.Read<std::string>(where);
        key += reader.Read<std::string>(where);
        Scored s;
        s.logProb = reader.Read<float>(where);
        s.backOff = reader.Read<float>(where);
        bigrams_.emplace(std::move(key), s);
    }
    for (int64_t i = 0; i < trigramCount; ++i) {
        const std::string where = "trigram " + std::to_string(i + 1);
        std::string key = reader.Read<std::string>(where);
        key += reader.Read<std::string>(where);
        trigramContexts_.insert(key);
        key += reader.Read<std::string>(where);
        trigrams_.emplace(std::move(key), reader.Read<float>(where));
    }
}

void CProbabilityLTS::Clear() {
    groups_.clear();
    unigrams_.clear();
    bigrams_.clear();
    trigrams_.clear();
    trigramContexts_.clear();
}

std::vector<std::string> CProbabilityLTS::GroupUnits(size_t g) const {
    std::vector<std::string> units;
    if (g < groups_.size())
        for (const auto& [unit, weight] : groups_[g]) units.push_back(unit);
    return units;
}

float CProbabilityLTS::UnigramLogProb(const std::string& u) const {
    const auto it = unigrams_.find(u);
    return it == unigrams_.end() ? kMissingLogProb : it->second.logProb;
}

const CProbabilityLTS::Scored* CProbabilityLTS::FindBigram(const std::string& u, const std::string& v) const {
    key_.assign(u).append(v);
    const auto it = bigrams_.find(key_);
    return it == bigrams_.end() ? nullptr : &it->second;
}

const float* CProbabilityLTS::FindTrigram(const std::string& t, const std::string& u, const std::string& v) const {
    key_.assign(t).append(u).append(v);
    const auto it = trigrams_.find(key_);
    return it == trigrams_.end() ? nullptr : &it->second;
}

float CProbabilityLTS::BigramLogProb(const std::string& u, const std::string& v) const {
    if (const Scored* listed = FindBigram(u, v)) return listed->logProb;
    const float lower = UnigramLogProb(v);
    const auto context = unigrams_.find(u);
    return context == unigrams_.end() ? lower : lower + context->second.backOff;
}

float CProbabilityLTS::TrigramLogProb(const std::string& t, const std::string& u, const std::string& v) const {
    if (const float* listed = FindTrigram(t, u, v)) return *listed;
    const Scored* context = FindBigram(t, u);
    const float lower = BigramLogProb(u, v);
    return context ? lower + context->backOff : lower;
}

} // namespace Dravik
