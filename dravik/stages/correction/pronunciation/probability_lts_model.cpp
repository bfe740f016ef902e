// The letter-to-sound model's tables: reading the scrambled model file and
// the back-off look-ups.
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <string_view>

#include "dravik/shared/error/error.h"
#include "dravik/stages/correction/pronunciation/lts_image.h"
#include "dravik/stages/correction/pronunciation/lts_letter_table.h"
#include "dravik/stages/correction/pronunciation/lts_model_format.h"
#include "dravik/stages/correction/pronunciation/probability_lts.h"
#include "platform/files/input_file.h"

namespace Dravik {

namespace {

constexpr float kMissingLogProb = -99.0f;

// White space as the C locale has it, looked up rather than compared.
constexpr auto kBlanks = [] {
    std::array<bool, 256> blanks {};
    for (unsigned char c : {' ', '\n', '\t', '\r', '\v', '\f'}) blanks[c] = true;
    return blanks;
}();

bool IsBlank(char c) { return kBlanks[static_cast<unsigned char>(c)]; }

// The model's numbers are short decimals, [-]digits[.digits]: such a number
// followed by a blank or the end is read here as its digits over a power of
// ten in double precision, then rounded to float. That second rounding gives
// what reading the decimal straight to float gives unless the double lies
// exactly halfway between two floats, which is left, with every other form,
// to the library. False when the number is not of that form.
bool ReadShortDecimal(const char* first, const char* last, float& value, const char*& end) {
    static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* at = first;
    const bool negative = at != last && *at == '-';
    if (negative) ++at;
    uint64_t digits = 0;
    int count = 0, decimals = 0;
    const char* start = at;
    for (; at != last && *at >= '0' && *at <= '9'; ++at, ++count) digits = digits * 10 + uint64_t(*at - '0');
    if (at == start) return false;
    if (at != last && *at == '.') {
        for (++at; at != last && *at >= '0' && *at <= '9'; ++at, ++count, ++decimals)
            digits = digits * 10 + uint64_t(*at - '0');
    }
    if (count > 15 || (at != last && !IsBlank(*at))) return false;
    const double exact = static_cast<double>(digits) / kTens[decimals];
    if (exact != 0 && (exact < 1e-30 || exact > 1e30)) return false;
    const auto bits = std::bit_cast<uint64_t>(exact);
    if ((bits & ((uint64_t {1} << 29) - 1)) == (uint64_t {1} << 28)) return false;
    value = static_cast<float>(negative ? -exact : exact);
    end = at;
    return true;
}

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
        const char* const start = text_.data() + at_;
        const char* const last = text_.data() + text_.size();
        const char* end = start;
        while (end != last && !IsBlank(*end)) ++end;
        if (end == start) Fail(what());
        at_ += static_cast<size_t>(end - start);
        return {start, static_cast<size_t>(end - start)};
    }

    template <typename Where>
    float Number(const Where& what) {
        SkipBlanks();
        const char* first = text_.data() + at_;
        const char* last = text_.data() + text_.size();
        if (first != last && *first == '+') ++first;
        float value = 0;
        const char* end = nullptr;
        if (!ReadShortDecimal(first, last, value, end)) {
            const auto read = std::from_chars(first, last, value);
            if (read.ec != std::errc() || !std::isfinite(value)) Fail(what());
            end = read.ptr;
        }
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
    void SkipBlanks() {
        const char* at = text_.data() + at_;
        const char* const last = text_.data() + text_.size();
        while (at != last && IsBlank(*at)) ++at;
        at_ = static_cast<size_t>(at - text_.data());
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
    kel::files::InputFile file = kel::files::ReadInputFile(path, kel::files::kDataFileBound);
    if (!file.Read()) {
        const std::string text = "Error(CProbabilityLTS::DecryptModelFile): path of model file wasn't correct.";
        if (file.status == kel::files::ReadStatus::Missing) throw CError(text);
        throw CError(text + " " + path + ": " + file.problem);
    }
    // Every stored byte is unscrambled, whatever its value.
    std::string text = std::move(file.bytes);
    for (char& c : text) c = static_cast<char>(LtsModelFormat::Unscramble(static_cast<unsigned char>(c)));
    return text;
}

void CProbabilityLTS::LoadModel(const std::string& path) {
    if (loaded_) return;
    CLtsImage::Key key;
    if (CLtsImage::KeyOf(path, key) && CLtsImage::Read(CLtsImage::PathFor(path), key, *this)) {
        loaded_ = true;
        return;
    }
    LoadModelText(path);
}

void CProbabilityLTS::LoadModelText(const std::string& path) {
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
        const float logProb = reader.Number(where);
        unigrams_.Insert(unit, {logProb, reader.Number(where)}); // a repeated key keeps its first entry
    }
    for (int64_t i = 0; i < bigramCount; ++i) {
        const EntryName where {"bigram", i};
        key.assign(reader.Word(where));
        key.append(reader.Word(where));
        const float logProb = reader.Number(where);
        bigrams_.Insert(key, {logProb, reader.Number(where)});
    }
    for (int64_t i = 0; i < trigramCount; ++i) {
        const EntryName where {"trigram", i};
        key.assign(reader.Word(where));
        key.append(reader.Word(where));
        trigramContexts_.Insert(key, {});
        key.append(reader.Word(where));
        trigrams_.Insert(key, {reader.Number(where)});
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
    const float* found = unigrams_.Find(u);
    return found ? found[0] : kMissingLogProb;
}

std::optional<CProbabilityLTS::Scored> CProbabilityLTS::FindBigram(const std::string& u, const std::string& v) const {
    key_.assign(u).append(v);
    const float* found = bigrams_.Find(key_);
    if (!found) return std::nullopt;
    return Scored {found[0], found[1]};
}

const float* CProbabilityLTS::FindTrigram(const std::string& t, const std::string& u, const std::string& v) const {
    key_.assign(t).append(u).append(v);
    return trigrams_.Find(key_);
}

float CProbabilityLTS::BigramLogProb(const std::string& u, const std::string& v) const {
    if (const auto listed = FindBigram(u, v)) return listed->logProb;
    const float lower = UnigramLogProb(v);
    const float* context = unigrams_.Find(u);
    return context ? lower + context[1] : lower;
}

float CProbabilityLTS::TrigramLogProb(const std::string& t, const std::string& u, const std::string& v) const {
    if (const float* listed = FindTrigram(t, u, v)) return *listed;
    const auto context = FindBigram(t, u);
    const float lower = BigramLogProb(u, v);
    return context ? lower + context->backOff : lower;
}

} // namespace Dravik
