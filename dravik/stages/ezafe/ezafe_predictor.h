#pragma once
// Decides whether one word takes the ezafe: by fixed rules on its tag, the
// next word's tag, its written form and its phones, and otherwise with a
// decision tree over 37 integer features (E0 to E36) of the tags of the word
// and of the four words on each side.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CDecisionTree;
class CFeatureCollection;

namespace Dravik {

class CEzafePredictor {
public:
    // The tags of words i - 4 to i + 4; the word itself at kSelf, "X" where
    // the sentence has no word.
    static constexpr size_t kContextSize = 9;
    static constexpr size_t kSelf = 4;
    static constexpr int32_t kFeatureCount = 37;
    using Context = std::array<std::string, kContextSize>;
    using Features = std::array<int32_t, kFeatureCount>;

    CEzafePredictor();
    ~CEzafePredictor();
    CEzafePredictor(const CEzafePredictor&) = delete;
    CEzafePredictor& operator=(const CEzafePredictor&) = delete;

    // Replaces the tree with the one in the file. The tree reader's texts
    // leave here; so does its format text for a tree that does not ask about
    // exactly 37 integer features and no real one.
    void Load(const std::string& path);
    bool IsLoaded() const { return loaded_ != 0; }

    // True when the word of text and phones takes the ezafe in the context of
    // tags (nextText the next word's text); decidedByRule tells whether the
    // tree was asked.
    bool Predict(const std::wstring& text, const std::string& phones, Context tags, bool& decidedByRule,
                 const std::wstring& nextText = std::wstring());

    // Everything Predict does before the tree: the markers read as "," and
    // ".", the cases that never take the ezafe, the context cut at a sentence
    // end on either side, and the rules. Returns their
    // decision, or nothing when the tree decides; tags are left as the
    // features read them.
    static std::optional<bool> DecideBeforeTree(const std::wstring& text, const std::string& phones, Context& tags,
                                                const std::wstring& nextText = std::wstring());

    // The markers read as "," and "."; the words beyond a sentence end on
    // either side of the word become "X", no word.
    static void NormalizeContext(Context& tags);
    static void MaskContext(Context& tags);

    // The fixed rules, first match decides: t the word's tag, u the next
    // word's, text and phones the word's, nextText the next word's text.
    // Nothing when no rule applies.
    static std::optional<bool> ApplyRules(const std::string& t, const std::string& u, const std::wstring& text,
                                          const std::string& phones, const std::wstring& nextText = std::wstring());

    // The word's phones already end in the ezafe: its written ی after a vowel
    // read as "ye" (شورای, نیروی).
    static bool PhonesCarryEzafe(const std::wstring& text, const std::string& phones);

    // E0 to E36 of tags already normalised and cut (DecideBeforeTree).
    static Features ComputeFeatures(const Context& tags);

private:
    std::unique_ptr<CDecisionTree> tree_;
    int32_t loaded_ = 0;
    std::unique_ptr<CFeatureCollection> features_;
    Features values_ {};
};

} // namespace Dravik
