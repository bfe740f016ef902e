#include "dravik/stages/ezafe/ezafe_predictor.h"

#include <cmath>

#include "dravik/shared/error/error.h"
#include "dravik/shared/script/persian_letters.h"
#include "dravik/shared/trees/decision_tree.h"
#include "dravik/stages/ezafe/ezafe_tags.h"
#include "dravik/stages/ezafe/ezafe_word_lists.h"

namespace Dravik {

namespace {

constexpr wchar_t kFathatan = 0x064B;
constexpr wchar_t kDammatan = 0x064C;
constexpr wchar_t kFatha = 0x064E;
constexpr wchar_t kDamma = 0x064F;
constexpr wchar_t kKasra = 0x0650;
constexpr wchar_t kHamzaAbove = 0x0654;
constexpr wchar_t kHehWithYehAbove = 0x06C0;
constexpr wchar_t kArabicYeh = 0x064A;

const char kFormatText[] = "Error(CDecisionTree::LoadTreeFromFile) : Incorrect file format";

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

bool StartsWithAny(const std::string& s, const char* letters) {
    return !s.empty() && std::string(letters).find(s[0]) != std::string::npos;
}

// The character at 1-based place n, when the text is that long.
bool CharAt(const std::string& s, size_t n, char c) { return s.size() >= n && s[n - 1] == c; }

bool EndsWith(const std::wstring& text, wchar_t c) { return !text.empty() && text.back() == c; }

// The last two characters are ای or یی, with at least one before them.
bool EndsWithPair(const std::wstring& text, wchar_t first, wchar_t second) {
    return text.size() >= 3 && text[text.size() - 2] == first && text.back() == second;
}

// Rules 2 to 10: the word's own tag rules the ezafe out.
bool OwnTagRulesOut(const std::string& t) {
    const size_t n = t.size();
    if (IsEzafePunctuation(t)) return true;
    if (StartsWithAny(t, "VDCSYI@")) return true;
    if (n >= 3 && StartsWith(t, "Pp") && t[2] != '1') return true;
    if (StartsWith(t, "P") && CharAt(t, 9, 'y')) return true;
    if (StartsWith(t, "N") && CharAt(t, 6, 'n')) return true;
    if (StartsWithAny(t, "AM") && CharAt(t, 7, 'n')) return true;
    if (StartsWith(t, "Py")) return true;
    if (n >= 3 && StartsWith(t, "Px") && t[2] != '-') return true;
    return StartsWith(t, "R-c");
}

// Rule 11: the next word cannot follow an ezafe.
bool NextTagRulesOut(const std::string& u) {
    if (IsEzafePunctuation(u) || StartsWith(u, "!") || StartsWith(u, "C")) return true;
    if (u.size() >= 4 && StartsWith(u, "V") && u[2] != 'p') return true;
    return u.size() >= 3 && StartsWith(u, "St");
}

int32_t Pair(int32_t high, int32_t low) { return high * 100 + low; }

int32_t HasGenitive(const std::string& tag) { return tag.find('g') != std::string::npos ? 1 : 0; }

std::string WithoutLeadingMark(const std::string& tag) {
    return !tag.empty() && (tag[0] == '@' || tag[0] == '!') ? tag.substr(1) : tag;
}

} // namespace

CEzafePredictor::CEzafePredictor() = default;
CEzafePredictor::~CEzafePredictor() = default;

void CEzafePredictor::Load(const std::string& path) {
    auto tree = std::make_unique<CDecisionTree>();
    tree->LoadTreeFromFile(path);
    const CFeatureCollection* declared = tree->GetFeatureCollection();
    // A tree over other features would load and then fail every prediction.
    if (!declared || declared->Count() != kFeatureCount + 1) throw CError(kFormatText);
    for (int32_t i = 1; i <= kFeatureCount; ++i) {
        const CtxCommon::CFeature* f = (*declared)[i];
        if (!f || f->Type() != CtxCommon::kIntegerFeature) throw CError(kFormatText);
    }
    auto features = std::make_unique<CFeatureCollection>(*declared);
    tree_ = std::move(tree);
    features_ = std::move(features);
    loaded_ = 1;
}

bool CEzafePredictor::Predict(const std::wstring& text, const std::string& phones, Context tags, bool& decidedByRule,
                              const std::wstring& nextText) {
    decidedByRule = false;
    const std::optional<bool> decided = DecideBeforeTree(text, phones, tags, nextText);
    if (decided) {
        decidedByRule = true;
        return *decided;
    }
    if (!tree_ || !features_) throw CError("Error(CEzafePredictor::Predict): no ezafe tree is loaded.");
    values_ = ComputeFeatures(tags);
    features_->LoadValuesFromArraies(nullptr, 0, values_.data(), kFeatureCount);
    return std::trunc(tree_->Predict(features_.get())) != 0.0;
}

std::optional<bool> CEzafePredictor::DecideBeforeTree(const std::wstring& text, const std::string& phones,
                                                      Context& tags, const std::wstring& nextText) {
    NormalizeContext(tags);
    const std::string& self = tags[kSelf];
    const std::string& next = tags[kSelf + 1];
    if (text.empty() || self.empty() || IsEzafePunctuation(self) || IsEzafePunctuation(next)) return false;
    MaskContext(tags);
    return ApplyRules(self, next, text, phones, nextText);
}

void CEzafePredictor::NormalizeContext(Context& tags) {
    for (std::string& tag : tags) tag = NormalizeEzafeTag(tag);
}

// Words beyond a sentence end on either side are not context.
void CEzafePredictor::MaskContext(Context& tags) {
    for (size_t k = 0; k < kSelf; ++k)
        if (tags[k] == ".")
            for (size_t j = 0; j <= k; ++j) tags[j] = "X";
    for (size_t k = kSelf + 2; k + 1 < kContextSize; ++k)
        if (tags[k] == ".")
            for (size_t j = k + 1; j < kContextSize; ++j) tags[j] = "X";
}

bool CEzafePredictor::PhonesCarryEzafe(const std::wstring& text, const std::string& phones) {
    return (EndsWith(text, kYeh) || EndsWith(text, kArabicYeh)) && phones.size() >= 3 &&
           phones.compare(phones.size() - 2, 2, "ye") == 0;
}

std::optional<bool> CEzafePredictor::ApplyRules(const std::string& t, const std::string& u, const std::wstring& text,
                                                const std::string& phones, const std::wstring& nextText) {
    if (t.find('g') != std::string::npos) return true;
    if (OwnTagRulesOut(t)) return false;
    if (NextTagRulesOut(u)) return false;
    if (text.empty()) return false;
    if (EndsWith(text, kKasra)) return true;
    if (EndsWith(text, kFatha) || EndsWith(text, kDamma) || EndsWith(text, kAlef) || EndsWith(text, kFathatan))
        return false;
    if (EndsWith(text, kVav) && !phones.empty() && phones.back() == 'u') return false;
    if (EndsWith(text, kHehWithYehAbove) || EndsWith(text, kDammatan) || EndsWith(text, kHamzaAbove)) return true;
    if (EndsWithPair(text, kAlef, kYeh) && text[text.size() - 3] == kZwnj) return false;
    if (EndsWithPair(text, kAlef, kYeh) && t.size() >= 4 && StartsWith(t, "Nc-p")) return true;
    if (EndsWithPair(text, kYeh, kYeh)) return false;
    // 19: the ezafe is written and read already; the word takes only the mark.
    if (PhonesCarryEzafe(text, phones)) return true;
    // 20: conjunctions, prepositions and adverbs, whatever the tagger made of them.
    if (IsClosedClassWord(text)) return false;
    // 21: a title before a name (a pronoun after it is what it belongs to).
    if (IsTitle(text) && !StartsWith(u, "P")) return false;
    // 22: the noun of a light verb before the verb.
    if (StartsWith(t, "N") && IsLightVerbForm(nextText)) return false;
    // 23: nothing runs on into a preposition.
    if (IsPlainPreposition(nextText)) return false;
    // 24: a noun before an ordinal it is counted by (کلاس سوم, قرن ۲۱ام).
    if (StartsWith(t, "N") && StartsWith(u, "Mo")) return true;
    return std::nullopt;
}

CEzafePredictor::Features CEzafePredictor::ComputeFeatures(const Context& tags) {
    Features e {};
    std::array<int32_t, kContextSize> c {};
    for (size_t k = 0; k < kContextSize; ++k) c[k] = EzafeTagCode(tags[k]);
    for (size_t k = 0; k < kContextSize; ++k) e[k] = c[k];
    e[9] = c[2] != -1 && c[3] != -1 ? Pair(c[2], c[3]) : -1;
    e[10] = c[3] != -1 ? Pair(c[3], c[4]) : -1;
    e[11] = c[5] != -1 ? Pair(c[4], c[5]) : -1;
    e[12] = c[5] != -1 && c[6] != -1 ? Pair(c[5], c[6]) : -1;
    const int32_t g1 = HasGenitive(tags[1]);
    const int32_t g2 = HasGenitive(tags[2]);
    const int32_t g3 = HasGenitive(tags[3]);
    e[13] = g3;
    e[14] = g3 + 10 * g2;
    e[15] = g3 + 10 * g2 + 100 * g1;
    size_t f = 16;
    for (size_t k = 1; k <= 7; ++k) {
        const std::string tag = WithoutLeadingMark(tags[k]);
        for (int attribute = 1; attribute <= 3; ++attribute) e[f++] = EzafeTagAttribute(tag, attribute);
    }
    return e;
}

} // namespace Dravik
