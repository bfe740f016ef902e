#include <gtest/gtest.h>

#include "dravik/shared/phones/phone_strings.h"

using namespace Dravik;

TEST(PhoneStrings, VowelEnds) {
    struct Case {
        const char* phones;
        bool ends;
        bool starts;
    } cases[] = {
        {"ba:", true, false}, {"ow", true, true},     {"bu:", false, false}, {"", false, false},    {"w", true, false},
        {"a:b", false, true}, {"sag:", false, false}, {"pA", true, false},   {"xAne", true, false}, {"ir", false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EndsWithVowel(c.phones), c.ends) << c.phones;
        EXPECT_EQ(StartsWithVowel(c.phones), c.starts) << c.phones;
    }
}

TEST(PhoneStrings, Junctions) {
    struct Case {
        const char* left;
        const char* right;
        const char* joined;
    } cases[] = {
        {"xAne", "ast", "xAne?ast"}, // two vowels: glottal stop
        {"pA", "i", "pAyi"},         // i on either side: y
        {"bi", "a", "biya"},
        {"bo", "u", "bovu"}, // o or u after a vowel: v
        {"ba:", "a", "ba:?a"},
        {"yec", "ozv", "yekozv"},  // c before o, u or a: becomes k
        {"sag:", "a:n", "saga:n"}, // g: before a: becomes g
        {"sag:", "an", "sag:an"},  // a short a changes nothing
        {"bAb", "e", "bAbe"},      // no glide after a consonant
        {"ab", "dar", "abdar"},    // no rule before a consonant
        {"", "ab", ""},            // an empty left gives nothing
        {"ab", "", "ab"},
    };
    for (const auto& c : cases) EXPECT_EQ(JoinPhoneStrings(c.left, c.right), c.joined) << c.left << "+" << c.right;
}
