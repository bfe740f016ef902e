#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/hook/shared_block.h"

namespace kel::hook {
namespace {

std::string UniqueName(const char* what) {
    static int counter = 0;
    return std::string("KelHookTest-") + what + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

TEST(SharedBlock, NameIsPerUserAndRefusesSlashes) {
    EXPECT_EQ(SharedBlockObjectName("Kestrip"), "/Kestrip-" + std::to_string(::geteuid()));
    EXPECT_EQ(SharedBlockObjectName(""), "");
    EXPECT_EQ(SharedBlockObjectName("../x"), "");
}

TEST(SharedBlock, WritesAreSeenByTheNextReadAndTheOwnerStartsZeroed) {
    std::string name = UniqueName("rw");
    SharedBlockOwner owner(name, 36);
    ASSERT_TRUE(owner.Created());
    SharedBlock block(name);
    uint32_t value = 7;
    ASSERT_TRUE(block.Read(32, &value, 4));
    EXPECT_EQ(value, 0u);
    value = 0x01020304;
    ASSERT_TRUE(block.Write(16, &value, 4));
    uint8_t bytes[4] = {};
    ASSERT_TRUE(SharedBlock(name).Read(16, bytes, 4));
    EXPECT_EQ(bytes[0], 0x04); // little-endian, as the other program lays it out
    EXPECT_EQ(bytes[3], 0x01);
    // A second owner cannot take the same name.
    EXPECT_FALSE(SharedBlockOwner(name, 36).Created());
}

TEST(SharedBlock, ABlockWhoseOwnerIsGoneIsTakenOver) {
    // What a killed owner leaves: the block, with nobody holding it.
    std::string name = UniqueName("left");
    std::string object = SharedBlockObjectName(name);
    int fd = ::shm_open(object.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 36), 0);
    uint32_t stale = 5;
    ASSERT_TRUE(SharedBlock(name).Write(16, &stale, 4));
    ::close(fd);
    {
        SharedBlockOwner owner(name, 36);
        ASSERT_TRUE(owner.Created());
        uint32_t value = 7;
        ASSERT_TRUE(SharedBlock(name).Read(16, &value, 4));
        EXPECT_EQ(value, 0u) << "a new block, not the one left behind";
        EXPECT_FALSE(SharedBlockOwner(name, 36).Created()) << "a live owner keeps it";
    }
    EXPECT_FALSE(SharedBlock(name).Read(16, &stale, 4)) << "removed when its owner goes";
}

TEST(SharedBlock, MissingTooSmallAndForeignBlocksAreRefused) {
    uint32_t value = 0xAAAAAAAA;
    EXPECT_FALSE(SharedBlock(UniqueName("missing")).Read(0, &value, 4));

    std::string small = UniqueName("small");
    SharedBlockOwner owner(small, 35);
    ASSERT_TRUE(owner.Created());
    EXPECT_TRUE(SharedBlock(small).Read(28, &value, 4));
    EXPECT_FALSE(SharedBlock(small).Read(32, &value, 4));
    EXPECT_FALSE(SharedBlock(small).Write(32, &value, 4));
    EXPECT_FALSE(SharedBlock(small).Read(SIZE_MAX, &value, 4));
    EXPECT_FALSE(SharedBlock(small, 36).Read(0, &value, 4));

    // A block that other users may write is not trusted.
    std::string open = UniqueName("open");
    std::string object = SharedBlockObjectName(open);
    int fd = ::shm_open(object.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 36), 0);
    ASSERT_EQ(::fchmod(fd, 0666), 0);
    ::close(fd);
    EXPECT_FALSE(SharedBlock(open).Read(0, &value, 4));
    ::shm_unlink(object.c_str());
    EXPECT_EQ(value, 0u) << "the one good read above left its value";
}

} // namespace
} // namespace kel::hook
