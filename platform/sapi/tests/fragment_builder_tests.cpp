#include <gtest/gtest.h>

#include <vector>

#include "platform/sapi/fragment_builder.h"

using namespace kel::sapi;

namespace {

struct Frag {
    SPVACTIONS action;
    std::wstring text;
    ULONG offset;
    LONG rate = 0;
    ULONG volume = 100;
    LONG pitch = 0;
    ULONG silence = 0;
};

std::vector<Frag> Read(const FragmentList& list) {
    std::vector<Frag> out;
    size_t n = 0;
    for (const SPVTEXTFRAG* f = list.First(); f; f = f->pNext, ++n)
        out.push_back({f->State.eAction, std::wstring(f->pTextStart, f->ulTextLen), f->ulTextSrcOffset,
                       f->State.RateAdj, f->State.Volume, f->State.PitchAdj.MiddleAdj, f->State.SilenceMSecs});
    EXPECT_EQ(n, list.Count());
    return out;
}

void PrintTo(const Frag& f, std::ostream* os) {
    *os << "{" << f.action << " \"" << testing::PrintToString(f.text) << "\" @" << f.offset << " rate " << f.rate
        << " vol " << f.volume << " pitch " << f.pitch << " silence " << f.silence << "}";
}

bool operator==(const Frag& a, const Frag& b) {
    return a.action == b.action && a.text == b.text && a.offset == b.offset && a.rate == b.rate &&
           a.volume == b.volume && a.pitch == b.pitch && a.silence == b.silence;
}

} // namespace

TEST(FragmentBuilder, PlainTextIsOneSpeakFragment) {
    auto list = BuildTextFragments(L"سلام <دنیا>");
    EXPECT_EQ(Read(*list), (std::vector<Frag> {{SPVA_Speak, L"سلام <دنیا>", 0}}));
    EXPECT_EQ(BuildTextFragments(L"")->First(), nullptr);
}

TEST(FragmentBuilder, OffsetsCountTheCallersCharactersTagsIncluded) {
    struct Case {
        const wchar_t* xml;
        std::vector<Frag> expected;
    } cases[] = {
        {L"سلام<bookmark mark=\"42\"/>دنیا",
         {{SPVA_Speak, L"سلام", 0}, {SPVA_Bookmark, L"42", 4}, {SPVA_Speak, L"دنیا", 25}}},
        {L"a <rate speed=\"5\">fast <pitch middle='-3'>low</pitch></rate> end",
         {{SPVA_Speak, L"a ", 0},
          {SPVA_Speak, L"fast ", 18, 5},
          {SPVA_Speak, L"low", 42, 5, 100, -3},
          {SPVA_Speak, L" end", 60}}},
        {L"<volume level=\"30\"/>x<silence msec=\"250\"/>y",
         {{SPVA_Speak, L"x", 20, 0, 30}, {SPVA_Silence, L"", 21, 0, 30, 0, 250}, {SPVA_Speak, L"y", 42, 0, 30}}},
        {L"<spell>ب</spell>", {{SPVA_SpellOut, L"ب", 7}}},
        {L"<emph>x</emph>",
         {{SPVA_ParseUnknownTag, L"<emph>", 0}, {SPVA_Speak, L"x", 6}, {SPVA_ParseUnknownTag, L"</emph>", 7}}},
        {L"<?xml version=\"1.0\"?><!-- a > b -->hi", {{SPVA_Speak, L"hi", 35}}},
        {L"R&amp;D", {{SPVA_Speak, L"R", 0}, {SPVA_Speak, L"&", 1}, {SPVA_Speak, L"D", 6}}},
        {L"&#x628;&foo; &", {{SPVA_Speak, L"ب", 0}, {SPVA_Speak, L"&foo; &", 7}}},
        {L"<RATE ABSSPEED=\"-20\">s</RATE>", {{SPVA_Speak, L"s", 21, -10}}},
        // A relative change beyond what a number holds still ends at the limit.
        {L"<rate speed=\"3\"><rate speed=\"99999999999999999999\">s", {{SPVA_Speak, L"s", 51, 10}}},
        {L"<pitch middle=\"-3\"><pitch middle=\"-99999999999999999999\">p", {{SPVA_Speak, L"p", 57, 0, 100, -10}}},
        // Attribute values are read as XML reads them.
        {L"<bookmark mark=\"a&lt;b&amp;c&#x41;&#66;\"/>", {{SPVA_Bookmark, L"a<b&cAB", 0}}},
        {L"<bookmark mark='&quot;&apos;&gt;'/>", {{SPVA_Bookmark, L"\"'>", 0}}},
        {L"<bookmark mark=\"&nope; & x&#0;\"/>", {{SPVA_Bookmark, L"&nope; & x&#0;", 0}}},
        {L"<volume level=\"&#52;0\">v</volume>", {{SPVA_Speak, L"v", 23, 0, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.xml)));
        std::wstring error;
        auto list = BuildXmlFragments(c.xml, error);
        ASSERT_TRUE(list) << testing::PrintToString(error);
        EXPECT_EQ(Read(*list), c.expected);
    }
}

TEST(FragmentBuilder, MalformedMarkupIsRefusedWithAReason) {
    for (const wchar_t* xml : {L"a <bookmark mark=\"1\"", L"<rate speed=fast>x</rate>", L"<volume level=\"loud\"/>",
                               L"<pitch middle>x</pitch>", L"<bookmark mark=\"1/>"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(xml)));
        std::wstring error;
        EXPECT_FALSE(BuildXmlFragments(xml, error));
        EXPECT_FALSE(error.empty());
    }
}
