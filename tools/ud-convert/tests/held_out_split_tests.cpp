// The held-out rule: FNV-1a over the sent_id's bytes, below 15 of 100.
#include <gtest/gtest.h>

#include <string>

#include "tools/ud-convert/held_out_split.h"

TEST(HeldOutSplit, FnvOneAMatchesThePublishedVectors) {
    EXPECT_EQ(HeldOutSplit::Fnv1a32(""), 0x811c9dc5u);
    EXPECT_EQ(HeldOutSplit::Fnv1a32("a"), 0xe40c292cu);
    EXPECT_EQ(HeldOutSplit::Fnv1a32("foobar"), 0xbf9cf968u);
}

TEST(HeldOutSplit, DecidesOnTheTrimmedIdModuloOneHundred) {
    // Hashes worked out beside the rule, by a separate script.
    struct Case {
        const char* id;
        uint32_t hash;
        bool heldOut;
    };
    for (const Case& c :
         {Case {"dev-s1", 0xaf50cf73u, false}, Case {"dev-s2", 0xb050d106u, true}, Case {"dev-s17", 0x4036480cu, true},
          Case {"dev-s35", 0xce3ba4c4u, true}, Case {"foobar", 0xbf9cf968u, false}}) {
        EXPECT_EQ(HeldOutSplit::Fnv1a32(c.id), c.hash) << c.id;
        EXPECT_EQ(HeldOutSplit::IsHeldOut(c.id), c.heldOut) << c.id;
        EXPECT_EQ(HeldOutSplit::IsHeldOut(std::string(" \t") + c.id + " \r\n"), c.heldOut) << c.id;
    }
    EXPECT_EQ(HeldOutSplit::TrimSentId("  dev-s1 "), "dev-s1");
    EXPECT_EQ(HeldOutSplit::TrimSentId(" \t "), "");
    // The hash runs over the UTF-8 bytes, each taken unsigned.
    EXPECT_EQ(HeldOutSplit::Fnv1a32("\xc3\xa9"), (((0x811c9dc5u ^ 0xc3u) * 16777619u) ^ 0xa9u) * 16777619u);
}
