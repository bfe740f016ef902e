#include <gtest/gtest.h>

#include "dravik/shared/lexicon/tree_builder.h"
#include "dravik/shared/lexicon/tst_dictionary.h"
#include "tools/lexicon-compiler/tests/lexicon_test_helpers.h"

using lexicon_test::Describe;
using lexicon_test::DescribeTags;

namespace {

CLexiconEntry Entry(const std::wstring& word, const std::string& tag, int32_t code = 1) {
    CLexiconEntry e;
    e.word = word;
    e.secondText = word;
    e.tag = tag;
    e.code = code;
    return e;
}

// Every field of every entry found, segmentations joined by "|".
std::string Whole(const CSegmentationList& list) {
    std::string out;
    for (int s = 0; s < list.Count(); ++s) {
        if (s) out += "|";
        for (int p = 0; p < list.At(s)->Count(); ++p) {
            const CLexiconEntry& e = *list.At(s)->At(p);
            out += (p ? "+" : "") + kel::text::WideToUtf8(e.word) + "/" + e.tag + "/" + std::to_string(e.code) + "/" +
                   e.phones + "/" + kel::text::WideToUtf8(e.secondText) + "/" + std::to_string(e.probability);
        }
    }
    return out;
}

class TreeTest : public ::testing::Test {
protected:
    std::string Search(const Tst::CTSTDictionary& tree, const std::wstring& word, bool fromFree, bool exactOnly,
                       const CConnectionRules& rules) {
        Tst::CPartialMatch match;
        if (fromFree)
            tree.SearchFromFree(word, match, rules, exactOnly);
        else
            tree.Search(word, match, rules, exactOnly);
        CSegmentationList list;
        list.FromMatch(match);
        return DescribeTags(list);
    }

    kel::testing::ScratchDir dir {"tst"};
};

TEST_F(TreeTest, SearchesOverASmallKeySet) {
    Tst::CTSTDictionary tree;
    for (const wchar_t* key : {L"a", L"ab", L"b", L"bc", L"c", L"abcd"}) tree.Insert(key, Entry(key, "N"));
    tree.Insert(L"x", Entry(L"x", "!s", 2)); // bound: never first in a free search, never exact
    tree.Insert(L"y", Entry(L"y", "A*", 2)); // may not stand first
    tree.Insert(L"z", Entry(L"z", "", 2));   // no tag: not free
    tree.Insert(L"d", Entry(L"d", "N", 3));
    CConnectionRules rules = lexicon_test::Rules(dir, 4, {{1, 3}}); // nothing of class 3 after class 1

    struct Case {
        const wchar_t* word;
        bool fromFree;
        bool exactOnly;
        const char* expected;
    } cases[] = {
        {L"abc", false, false, "a/N+b/N+c/N|a/N+bc/N|ab/N+c/N"}, // shortest prefix first
        {L"ab", false, false, "ab/N"},                           // an exact entry wins over a+b
        {L"abcd", false, false, "abcd/N"},
        {L"bcd", false, false, ""}, // d (class 3) may not follow c (class 1)
        {L"abx", false, false, "a/N+b/N+x/!s|ab/N+x/!s"},
        {L"x", false, false, "x/!s"}, // not exact, but a one-part segmentation
        {L"x", true, false, ""},      // a free search needs a free first part
        {L"xa", true, false, ""},
        {L"ay", true, false, "a/N+y/A*"}, // "*" may follow
        {L"y", true, false, ""},
        {L"z", false, false, "z/"},
        {L"z", true, false, ""},
        {L"abc", false, true, ""}, // exact only: no segmentation
        {L"ab", false, true, "ab/N"},
        {L"", false, false, ""},
        {L"q", false, false, ""},
        {L"abq", false, false, ""}, // a prefix whose rest cannot be covered leaves nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(Search(tree, c.word, c.fromFree, c.exactOnly, rules), c.expected)
            << kel::text::WideToUtf8(c.word) << " fromFree=" << c.fromFree << " exactOnly=" << c.exactOnly;
}

TEST_F(TreeTest, KeyTakesManyValuesNewestFirst) {
    Tst::CTSTDictionary tree;
    CLexiconEntry older = Entry(L"k", "N"), bound = Entry(L"k", "!b"), newer = Entry(L"k", "V");
    older.phones = "old";
    newer.phones = "new";
    tree.Insert(L"k", older);
    tree.Insert(L"k", bound);
    tree.Insert(L"k", newer);
    Tst::CPartialMatch match;
    EXPECT_TRUE(tree.FindExact(L"k", 1, match));
    CSegmentationList list;
    list.FromMatch(match);
    EXPECT_EQ(DescribeTags(list), "k/V|k/N");
    EXPECT_EQ(list.At(0)->At(0)->phones, "new");
    EXPECT_EQ(list.At(2), nullptr);
    EXPECT_EQ(list.At(-1), nullptr);
    EXPECT_EQ(list.At(0)->At(-1), nullptr);
    EXPECT_EQ(list.At(0)->At(1), nullptr);
}

TEST_F(TreeTest, FindExactIsTrueOnlyWhenAFreeEntryWasAdded) {
    Tst::CTSTDictionary tree;
    tree.Insert(L"ab", Entry(L"ab", "!x"));
    tree.Insert(L"a", Entry(L"a", "N"));
    tree.Insert(L"b", Entry(L"b", "!y"));
    Tst::CPartialMatch match;
    EXPECT_FALSE(tree.FindExact(L"ab", 2, match));
    EXPECT_TRUE(match.Empty());
    // So the search goes on to segment the word.
    EXPECT_EQ(Search(tree, L"ab", true, false, lexicon_test::Rules(dir, 2)), "a/N+b/!y");
}

TEST_F(TreeTest, CharactersCompareAsUnsignedSixteenBitCodes) {
    Tst::CTSTDictionary tree;
    const std::wstring zwnj(1, 0x200C), alef(1, 0x0627);
    for (const std::wstring& key : {alef, zwnj, std::wstring(L"a"), alef + zwnj + L"a", std::wstring(1, 0xFFFF)})
        tree.Insert(key, Entry(key, "N"));
    CConnectionRules rules = lexicon_test::Rules(dir, 2);
    for (const std::wstring& key : {alef, zwnj, std::wstring(L"a"), alef + zwnj + L"a", std::wstring(1, 0xFFFF)})
        EXPECT_EQ(Search(tree, key, false, false, rules), kel::text::WideToUtf8(key) + "/N");
    // A character above U+FFFF is never a key character: it finds nothing and cannot be stored.
    EXPECT_EQ(Search(tree, std::wstring(1, 0x1F600), false, false, rules), "");
    EXPECT_EQ(Search(tree, L"a" + std::wstring(1, 0x10000 + L'a'), false, false, rules), "");
    EXPECT_NE(lexicon_test::Thrown([&] { tree.Insert(std::wstring(1, 0x1F600), Entry(L"e", "N")); }).find("U+FFFF"),
              std::string::npos);
}

TEST_F(TreeTest, EmptyKeyIsRefused) {
    Tst::CTSTDictionary tree;
    EXPECT_EQ(lexicon_test::Thrown([&] { tree.Insert(L"", Entry(L"", "N")); }), "trying to add empty pwszkey");
    EXPECT_EQ(lexicon_test::Thrown([&] { tree.Insert(std::wstring(L"\0a", 2), Entry(L"", "N")); }),
              "trying to add empty pwszkey");
    EXPECT_TRUE(tree.Empty());
}

TEST_F(TreeTest, RuleOutsideTheMatrixLeavesTheSearch) {
    Tst::CTSTDictionary tree;
    tree.Insert(L"a", Entry(L"a", "N", 1));
    tree.Insert(L"b", Entry(L"b", "N", 7));
    CConnectionRules rules = lexicon_test::Rules(dir, 2);
    Tst::CPartialMatch match;
    EXPECT_EQ(lexicon_test::Thrown([&] { tree.Search(L"ab", match, rules, false); }),
              "Error(CDynamicMatrix<Type>::Get): Out of range index.");
}

TEST_F(TreeTest, SegmentationOfLongRunsIsBounded) {
    Tst::CTSTDictionary tree;
    tree.Insert(L"h", Entry(L"h", "N"));
    tree.Insert(L"hh", Entry(L"hh", "N"));
    tree.Insert(L"hhh", Entry(L"hhh", "N"));
    CConnectionRules rules = lexicon_test::Rules(dir, 2);

    // Unbounded, these would take billions of steps.
    Tst::CPartialMatch many;
    tree.Search(std::wstring(60, L'h'), many, rules, false);
    CSegmentationList list;
    list.FromMatch(many);
    EXPECT_GT(list.Count(), 0);
    EXPECT_LE(static_cast<size_t>(list.Count()), Tst::CTSTDictionary::kMaxSegmentations);
    for (int s = 0; s < list.Count(); ++s) {
        std::wstring joined;
        for (int p = 0; p < list.At(s)->Count(); ++p) joined += list.At(s)->At(p)->word;
        EXPECT_EQ(joined, std::wstring(60, L'h'));
    }

    Tst::CPartialMatch none;
    tree.Search(std::wstring(60, L'h') + L"q", none, rules, false);
    EXPECT_TRUE(none.Empty()); // failed branches leave no trace

    Tst::CPartialMatch tooLong;
    tree.Search(std::wstring(Tst::CTSTDictionary::kMaxSegmentedLength + 1, L'h'), tooLong, rules, false);
    EXPECT_TRUE(tooLong.Empty());
}

TEST_F(TreeTest, VeryLongKeyIsStoredAndFreedWithoutRecursion) {
    auto tree = std::make_unique<Tst::CTSTDictionary>();
    std::wstring key(300000, L'a');
    for (size_t i = 0; i < key.size(); i += 3) key[i] = L'b';
    tree->Insert(key, Entry(L"long", "N"));
    Tst::CPartialMatch match;
    EXPECT_TRUE(tree->FindExact(key.data(), key.size(), match));
    // Built and copied the same way, without recursion either.
    Tst::CTSTDictionary built, copied;
    Tst::CTreeBuilder builder(built);
    builder.Add(key, Entry(L"long", "N"));
    builder.Build();
    copied.CopySelected(*tree, {true});
    for (const Tst::CTSTDictionary* other : {&built, &copied}) {
        Tst::CPartialMatch found;
        EXPECT_TRUE(other->FindExact(key.data(), key.size(), found));
        EXPECT_EQ(other->NodeCount(), tree->NodeCount());
    }
    tree.reset();
}

// The three ways a tree is filled: one insert at a time, the builder of the
// lexicon load, and a copy of the selected values of another tree.
enum class Filled { Inserted, Built, Copied };

void Fill(Tst::CTSTDictionary& tree, Filled how, const std::vector<std::pair<std::wstring, CLexiconEntry>>& items) {
    if (how == Filled::Inserted) {
        for (const auto& [key, e] : items) tree.Insert(key, e);
    } else if (how == Filled::Built) {
        Tst::CTreeBuilder builder(tree);
        for (const auto& [key, e] : items) builder.Add(key, e);
        builder.Build();
    } else {
        // Each item between two decoys that the copy leaves out.
        Tst::CTSTDictionary full;
        std::vector<bool> selected;
        for (const auto& [key, e] : items) {
            full.Insert(key + L"q", e);
            selected.resize(full.Insert(key, e) + 1);
            selected.back() = true;
            full.Insert(key, Entry(key, "decoy"));
        }
        tree.CopySelected(full, selected);
    }
}

TEST_F(TreeTest, EntriesComeBackWholeHoweverTheTreeWasFilled) {
    const std::wstring big(1, static_cast<wchar_t>(0x1F600));
    auto entry = [](std::wstring key, std::string tag, std::string phones, std::wstring second) {
        CLexiconEntry e = Entry(key, tag, 7);
        e.phones = std::move(phones);
        e.secondText = std::move(second);
        e.probability = -1.75f;
        return e;
    };
    // Texts the compact store handles each its own way.
    std::vector<std::pair<std::wstring, CLexiconEntry>> items = {
        {L"a", entry(L"a", "N", "p", L"a")},                                         // second text repeats the key
        {L"a", entry(L"a", "N", "p", L"other")},                                     // same key, same phones
        {L"a", entry(L"a", "!x", "q", L"other")},                                    // same key, same second text
        {L"b", entry(L"b", "", "", L"")},                                            // empty texts
        {L"c", entry(L"c", "V", std::string("x\0y", 3), L"c" + big)},                // a zero byte; beyond 16 bits
        {L"d", entry(L"d", "A*", std::string(200, 'p'), std::wstring(40000, L'w'))}, // long texts
        {L"e", entry(L"e", "N", std::string(20000, 'r'), std::wstring(1, 0x200C))},
    };
    CConnectionRules rules = lexicon_test::Rules(dir, 8);
    std::string expected;
    for (Filled how : {Filled::Inserted, Filled::Built, Filled::Copied}) {
        Tst::CTSTDictionary tree;
        Fill(tree, how, items);
        std::string found;
        for (const wchar_t* key : {L"a", L"b", L"c", L"d", L"e"}) {
            Tst::CPartialMatch match;
            tree.Segment(key, 1, 0, match, nullptr, rules);
            CSegmentationList list;
            list.FromMatch(match);
            ASSERT_GT(list.Count(), 0) << kel::text::WideToUtf8(key);
            for (int s = 0; s < list.Count(); ++s) {
                CLexiconEntry e = *list.At(s)->At(0);
                e.word = key;
                bool known = false;
                for (const auto& item : items) known = known || item.second == e;
                EXPECT_TRUE(known) << "tree " << static_cast<int>(how) << ": " << e.tag << " " << e.phones.size();
            }
            found += Whole(list) + "\n";
        }
        if (how == Filled::Inserted) expected = found;
        EXPECT_EQ(found, expected) << "tree " << static_cast<int>(how);
    }
}

TEST_F(TreeTest, BuiltAndCopiedTreesAnswerAsInsertedOnes) {
    // Keys over a few characters, with repeats, prefixes of one another,
    // the joiner and the highest 16-bit character, in a scrambled order.
    const std::wstring letters = {L'a', L'b', static_cast<wchar_t>(0x0627), static_cast<wchar_t>(0x200C),
                                  static_cast<wchar_t>(0xFFFF)};
    const char* tags[] = {"N", "!p", "A*", "V", ""};
    std::vector<std::pair<std::wstring, CLexiconEntry>> items;
    uint32_t seed = 7;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int i = 0; i < 120; ++i) {
        std::wstring key;
        for (size_t n = 1 + next() % 4; n > 0; --n) key += letters[next() % letters.size()];
        CLexiconEntry e = Entry(key, tags[next() % 5], static_cast<int32_t>(next() % 3));
        e.phones = std::to_string(i);
        items.emplace_back(key, e);
    }
    std::vector<std::wstring> probes = {L"", std::wstring(1, 0x1F600)};
    for (size_t i = 0; i < items.size(); ++i) {
        const std::wstring& key = items[i].first;
        probes.push_back(key);
        probes.push_back(key.substr(0, key.size() - 1) + L"a");
        if (i % 4 == 0) probes.push_back(key + items[(i * 7) % items.size()].first);
    }
    CConnectionRules rules = lexicon_test::Rules(dir, 3, {{2, 1}});
    auto answers = [&](const Tst::CTSTDictionary& tree) {
        std::string out;
        for (const std::wstring& word : probes)
            for (int mode = 0; mode < 3; ++mode) { // segmenting, from a free part, exact only
                Tst::CPartialMatch match;
                if (mode == 1)
                    tree.SearchFromFree(word, match, rules, false);
                else
                    tree.Search(word, match, rules, mode == 2);
                CSegmentationList list;
                list.FromMatch(match);
                out += Whole(list) + "\n";
            }
        return out;
    };

    Tst::CTSTDictionary inserted, built, copied;
    Fill(inserted, Filled::Inserted, items);
    Fill(built, Filled::Built, items);
    Fill(copied, Filled::Copied, items);
    const std::string expected = answers(inserted);
    EXPECT_NE(expected.find("+"), std::string::npos); // segmentations of several parts among them
    EXPECT_EQ(answers(built), expected);
    EXPECT_EQ(answers(copied), expected);
    // One node per distinct prefix of the keys, whatever the order.
    EXPECT_EQ(built.NodeCount(), inserted.NodeCount());
    EXPECT_EQ(copied.NodeCount(), inserted.NodeCount());
    EXPECT_EQ(built.ValueCount(), inserted.ValueCount());

    // Values inserted later go on top of built and copied ones.
    for (Tst::CTSTDictionary* tree : {&inserted, &built, &copied}) {
        tree->Insert(L"ab", Entry(L"ab", "N", 1));
        tree->Insert(L"zz", Entry(L"zz", "N", 1));
    }
    const std::string after = answers(inserted);
    EXPECT_EQ(answers(built), after);
    EXPECT_EQ(answers(copied), after);
}

TEST_F(TreeTest, BuilderRefusesWhatInsertRefuses) {
    Tst::CTSTDictionary tree;
    Tst::CTreeBuilder builder(tree);
    EXPECT_EQ(lexicon_test::Thrown([&] { builder.Add(L"", Entry(L"", "N")); }), "trying to add empty pwszkey");
    EXPECT_EQ(lexicon_test::Thrown([&] { builder.Add(std::wstring(L"\0a", 2), Entry(L"", "N")); }),
              "trying to add empty pwszkey");
    EXPECT_NE(lexicon_test::Thrown([&] { builder.Add(std::wstring(1, 0x1F600), Entry(L"e", "N")); }).find("U+FFFF"),
              std::string::npos);
    builder.Add(std::wstring(L"k\0rest", 6), Entry(L"k", "N")); // stored under "k", as Insert does
    builder.Build();
    Tst::CPartialMatch match;
    EXPECT_TRUE(tree.FindExact(L"k", 1, match));
    EXPECT_EQ(tree.NodeCount(), 1u);
    EXPECT_NE(lexicon_test::Thrown([&] { Tst::CTreeBuilder again(tree); }), "ok");
    Tst::CTSTDictionary copy;
    copy.Insert(L"x", Entry(L"x", "N"));
    EXPECT_NE(lexicon_test::Thrown([&] { copy.CopySelected(tree, {true}); }), "ok");
}

TEST(PartialMatchTest, RemoveTakesTheValueWithEverythingBelowIt) {
    Tst::CPartialMatch match;
    CLexiconEntry a = Entry(L"a", "N"), b = Entry(L"b", "N");
    Tst::CBaseAttributeValue* first = match.Add(a, nullptr);
    Tst::CBaseAttributeValue* second = match.Add(b, first);
    match.Add(a, second);
    Tst::CBaseAttributeValue* other = match.Add(b, first);
    EXPECT_EQ(first->NextPartCount(), 2u);
    EXPECT_EQ(match.Remove(other), first);
    EXPECT_EQ(first->NextPartCount(), 1u);
    EXPECT_EQ(match.Remove(first), nullptr);
    EXPECT_TRUE(match.Empty());
}

} // namespace
