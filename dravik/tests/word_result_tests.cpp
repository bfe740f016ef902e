#include <gtest/gtest.h>

#include "dravik/shared/words/word_result.h"

using Dravik::CAnalysisValue;
using Dravik::CWordResult;

namespace {

CAnalysisValue Value(const wchar_t* text, const char* phones = "", int16_t code = 0) {
    CAnalysisValue v;
    v.text = text;
    v.tag = L"N";
    v.code = code;
    v.phones = phones;
    v.markedTag = "Nc-s";
    v.secondText = L"second";
    v.probability = 0.25f;
    return v;
}

// The texts of every reading, group by group.
std::vector<std::vector<std::wstring>> Shape(const CWordResult& w) {
    std::vector<std::vector<std::wstring>> out;
    for (size_t g = 0; g < w.GetGroupCount(); ++g) {
        out.emplace_back();
        for (size_t i = 0; i < w.GetAnalysisCount(g); ++i) out.back().push_back(w.GetAnalysisText(g, i));
    }
    return out;
}

TEST(WordResult, NewWords) {
    CWordResult token(L"کتاب", 2, 17, 1065);
    EXPECT_EQ(token.GetGroupCount(), 0u);
    EXPECT_EQ(token.GetEnglishText(), L"");
    EXPECT_EQ(token.GetFlag(), 0);
    int32_t fragment = 0, offset = 0;
    token.GetPosition(fragment, offset);
    EXPECT_EQ(fragment, 2);
    EXPECT_EQ(offset, 17);
    EXPECT_EQ(token.GetLanguage(), 1065);

    CWordResult built(Value(L"ها", "ha:", 12));
    EXPECT_EQ(Shape(built), (std::vector<std::vector<std::wstring>> {{L"ها"}}));
    EXPECT_EQ(built.GetFragmentIndex(), -1);
    EXPECT_EQ(built.GetSourceOffset(), -1);
    EXPECT_EQ(built.GetLanguage(), -1);
    // Every field of the value lands in the reading.
    EXPECT_EQ(built.GetFirstTag(), L"N");
    EXPECT_EQ(built.GetCode(0, 0), 12);
    EXPECT_EQ(built.GetFirstPhones(), "ha:");
    EXPECT_EQ(built.GetFirstMarkedTag(), "Nc-s");
    EXPECT_EQ(built.GetFirstSecondText(), L"second");
    EXPECT_FLOAT_EQ(built.GetProbability(0, 0), 0.25f);
}

TEST(WordResult, GroupStructure) {
    CWordResult w(L"w", 0, 0, 1065);
    w.AddGroup(Value(L"a"));
    w.AddAnalysis(0, Value(L"b"));
    w.AddAnalysis(1, Value(L"c")); // g equal to the count: a new group at the end
    w.AddAnalysis(9, Value(L"d")); // g past the count: still one new group, at index 2
    EXPECT_EQ(Shape(w), (std::vector<std::vector<std::wstring>> {{L"a", L"b"}, {L"c"}, {L"d"}}));

    w.RemoveAnalysis(1, 0); // an emptied group stays
    EXPECT_EQ(w.GetGroupCount(), 3u);
    EXPECT_EQ(w.GetAnalysisCount(1), 0u);
    w.RemoveGroup(1); // the old third group moves to index 1
    EXPECT_EQ(Shape(w), (std::vector<std::vector<std::wstring>> {{L"a", L"b"}, {L"d"}}));
    w.RemoveAnalysis(0, 0);
    EXPECT_EQ(Shape(w), (std::vector<std::vector<std::wstring>> {{L"b"}, {L"d"}}));
}

TEST(WordResult, AccessorsRefuseMissingReadings) {
    CWordResult w(L"w", 0, 0, 1065);
    EXPECT_FALSE(w.HasFirstAnalysis());
    EXPECT_THROW(w.GetFirstPhones(), std::out_of_range);
    EXPECT_THROW(w.RemoveGroup(0), std::out_of_range);
    EXPECT_THROW(w.GetAnalysisCount(0), std::out_of_range);
    w.AddGroup(Value(L"a"));
    EXPECT_THROW(w.SetPhones(0, 1, "x"), std::out_of_range);
    EXPECT_THROW(w.RemoveAnalysis(1, 0), std::out_of_range);
    EXPECT_THROW(w.GetTag(3, 0), std::out_of_range);
    w.SetFirstPhones("a^b");
    w.SetMarkedTag(0, 0, "!Nc");
    w.SetTag(0, 0, L"$");
    w.SetCode(0, 0, 83);
    EXPECT_EQ(w.GetPhones(0, 0), "a^b");
    EXPECT_EQ(w.GetFirstMarkedTag(), "!Nc");
    EXPECT_EQ(w.GetFirstTag(), L"$");
    EXPECT_EQ(w.GetCode(0, 0), 83);
}

} // namespace
