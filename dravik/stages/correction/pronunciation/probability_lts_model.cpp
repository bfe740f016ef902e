// The letter-to-sound model's tables: reading the scrambled model file and
// the back-off look-ups.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "dravik/shared/error/error.h"
#include "dravik/stages/correction/pronunciation/lts_letter_table.h"
#include "dravik/stages/correction/pronunciation/lts_model_format.h"
#include "dravik/stages/correction/pronunciation/probability_lts.h"

namespace Dravik {

namespace {

constexpr float kMissingLogProb = -99.0f;

// The reader of one model text: white-space separated words, counts and
// numbers read as a stream would read them (a number ends where its digits
// do); every failure names what it was reading.
class CModelTextReader {
public:
    explicit CModelTextReader(std::string_view text) : text_(text) {}

    // The next word; `what` is asked for only when there is none.
    template <typename Where>
    std::string_view Word(const Where& what) {
        SkipBlanks();
        const size_t start = at_;
        while (at_ < text_.size() && !IsBlank(text_[at_])) ++at_;
        if (at_ == start) Fail(what());
        return text_.substr(start, at_ - start);
    }

    template <typename Where>
    float Number(const Where& what) {
        SkipBlanks();
        const char* first = text_.data() + at_;
        const char* last = text_.data() + text_.size();
        if (first != last && *first == '+') ++first;
        float value = 0;
        const auto [end, error] = std::from_chars(first, last, value);
        if (error != std::errc() || !std::isfinite(value)) Fail(what());
        at_ = static_cast<size_t>(end - text_.data());
        return value;
    }

    int64_t Count(const std::string& what) {
        SkipBlanks();
        const char* first = text_.data() + at_;
        const char* last = text_.data() + text_.size();
        if (first != last && *first == '+') ++first;
        int64_t count = 0;
        const auto [end, error] = std::from_chars(first, last, count);
        if (error != std::errc()) Fail(what);
        if (count < 0) throw CError("Error(CProbabilityLTS::LoadModel): " + what + " is negative.");
        at_ = static_cast<size_t>(end - text_.data());
        return count;
    }

    size_t Left() const { return text_.size() - at_; }

private:
    static bool IsBlank(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
    void SkipBlanks() {
        while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
    }
    [[noreturn]] static void Fail(const std::string& what) {
        throw CError("Error(CProbabilityLTS::LoadModel): the model text ends or is unreadable at " + what + ".");
    }

    std::string_view text_;
    size_t at_ = 0;
};

// "unigram 12", written only when a read fails.
struct EntryName {
    const char* kind;
    int64_t index;
    std::string operator()() const { return std::string(kind) + " " + std::to_string(index + 1); }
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
    // The whole file in one read; every stored byte is unscrambled, whatever its value.
    std::string text;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        text.resize(static_cast<size_t>(size));
        in.read(text.data(), size);
        text.resize(static_cast<size_t>(in.gcount()));
    }
    for (char& c : text) c = static_cast<char>(LtsModelFormat::Unscramble(static_cast<unsigned char>(c)));
    return text;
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
    const auto groupCount = reader.Count("the number of letter groups");
    if (groupCount < LtsModelFormat::kMinimumGroups)
        throw CError("Error(CProbabilityLTS::LoadModel): the model has " + std::to_string(groupCount) +
                     " letter groups; the letter table needs " + std::to_string(LtsModelFormat::kMinimumGroups) + ".");
    groups_.clear();
    for (int64_t g = 0; g < groupCount; ++g) {
        const auto where = [g] { return "letter group " + std::to_string(g + 1); };
        const auto size = reader.Count("the size of " + where());
        auto& group = groups_.emplace_back();
        for (int64_t k = 0; k < size; ++k) {
            std::string unit(reader.Word(where));
            const float weight = reader.Number(where);
            group.emplace_back(std::move(unit), weight);
        }
    }
    const auto unigramCount = reader.Count("the number of unigrams");
    const auto bigramCount = reader.Count("the number of bigrams");
    const auto trigramCount = reader.Count("the number of trigrams");
    // An entry takes at least four characters of text (its words and blanks),
    // and its key no more than the text it stands in: counts beyond that are
    // not trusted for the room.
    const auto room = [&](int64_t count) { return static_cast<size_t>(std::min<int64_t>(count, reader.Left() / 4)); };
    const size_t keyRoom = reader.Left();
    unigrams_.Reserve(room(unigramCount), std::min(keyRoom, room(unigramCount) * 8));
    bigrams_.Reserve(room(bigramCount), std::min(keyRoom, room(bigramCount) * 16));
    trigrams_.Reserve(room(trigramCount), std::min(keyRoom, room(trigramCount) * 24));
    std::string key;
    for (int64_t i = 0; i < unigramCount; ++i) {
        const EntryName where {"unigram", i};
        const std::string_view unit = reader.Word(where);
        Scored s;
        s.logProb = reader.Number(where);
        s.backOff = reader.Number(where);
        unigrams_.Insert(unit, s); // a repeated key keeps its first entry
    }
    for (int64_t i = 0; i < bigramCount; ++i) {
        const EntryName where {"bigram", i};
        key.assign(reader.Word(where));
        key.append(reader.Word(where));
        Scored s;
        s.logProb = reader.Number(where);
        s.backOff = reader.Number(where);
        bigrams_.Insert(key, s);
    }
    for (int64_t i = 0; i < trigramCount; ++i) {
        const EntryName where {"trigram", i};
        key.assign(reader.Word(where));
        key.append(reader.Word(where));
        trigramContexts_.Insert(key, true);
        key.append(reader.Word(where));
        trigrams_.Insert(key, reader.Number(where));
    }
}

void CProbabilityLTS::Clear() {
    groups_.clear();
    unigrams_.Clear();
    bigrams_.Clear();
    trigrams_.Clear();
    trigramContexts_.Clear();
}

std::vector<std::string> CProbabilityLTS::GroupUnits(size_t g) const {
    std::vector<std::string> units;
    if (g < groups_.size())
        for (const auto& [unit, weight] : groups_[g]) units.push_back(unit);
    return units;
}

float CProbabilityLTS::UnigramLogProb(const std::string& u) const {
    const Scored* found = unigrams_.Find(u);
    return found ? found->logProb : kMissingLogProb;
}

const CProbabilityLTS::Scored* CProbabilityLTS::FindBigram(const std::string& u, const std::string& v) const {
    key_.assign(u).append(v);
    return bigrams_.Find(key_);
}

const float* CProbabilityLTS::FindTrigram(const std::string& t, const std::string& u, const std::string& v) const {
    key_.assign(t).append(u).append(v);
    return trigrams_.Find(key_);
}

float CProbabilityLTS::BigramLogProb(const std::string& u, const std::string& v) const {
    if (const Scored* listed = FindBigram(u, v)) return listed->logProb;
    const float lower = UnigramLogProb(v);
    const Scored* context = unigrams_.Find(u);
    return context ? lower + context->backOff : lower;
}

float CProbabilityLTS::TrigramLogProb(const std::string& t, const std::string& u, const std::string& v) const {
    if (const float* listed = FindTrigram(t, u, v)) return *listed;
    const Scored* context = FindBigram(t, u);
    const float lower = BigramLogProb(u, v);
    return context ? lower + context->backOff : lower;
}

} // namespace Dravik
