#include "platform/espeak/passed_over.h"

#include <gtest/gtest.h>

#include "platform/text/utf.h"

namespace kel::espeak {
namespace {

TEST(PassedOver, WhatEspeakPassesOverIsTakenOutAndWhatItReadsStays) {
    const struct {
        std::wstring text;
        std::wstring expected;
        bool phonemes;
    } rows[] = {
        {L"x.\u200Cwww", L"x.www", false},                                // ZWNJ
        {L"x.\u200Dwww", L"x.www", false},                                // ZWJ
        {L"x.\u00ADwww", L"x.www", false},                                // soft hyphen
        {L"x.\u0640www", L"x.www", false},                                // tatweel
        {L"x.\uFEFFwww", L"x.www", false},                                // byte-order mark
        {L"x.\u200Ewww \u202Bz", L"x.www z", false},                      // direction marks
        {std::wstring(L"x.\0\u0001\u001B\u0085www", 9), L"x.www", false}, // NUL and other controls
        {L"x.\uFE0Fwww\U000E0101", L"x.www", false},                      // variation selectors
        {L"x.\u0301www", L"x.www", false},                                // a mark on a dot
        {L"\u0301a", L"a", false},                                        // on nothing
        {L"e\u0301 \u0628\u064E", L"e\u0301 \u0628\u064E", false},        // marks on letters stay
        {L"a\u0301\u0302b", L"a\u0301\u0302b", false},
        {L"1\u0301 .\u0301", L"1 .", false},
        {L"a\tb\nc\r\n", L"a\tb\nc\r\n", false},              // blanks stay
        {L"[[a\u200Cb]] x\u200Cy", L"[[a\u200Cb]] xy", true}, // phoneme input stays as it is
        {L"[[a\u200Cb", L"[[a\u200Cb", true},
        {L"[[a\u200Cb]]", L"[[ab]]", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(WithoutPassedOver(row.text, row.phonemes), row.expected) << text::WideToUtf8(row.text);
}

} // namespace
} // namespace kel::espeak
