// The library's C functions, called as a program linked to libmbrola.so would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mbrola/mbrola.h"

namespace {

const std::string kRuntime = KELMORO_RUNTIME_DIR;

TEST(MbrolaExportsTest, SpeaksThroughTheCFunctions) {
    ASSERT_EQ(init_MBR((kRuntime + "/voices/dalo/formant-dalo").c_str()), 0);
    EXPECT_EQ(getFreq_MBR(), 16000);
    setVolumeRatio_MBR(1.0f);
    EXPECT_FLOAT_EQ(getVolumeRatio_MBR(), 1.0f);
    EXPECT_EQ(write_MBR("_ 10\r\na 50 50 120\r\n"), 19);
    EXPECT_EQ(flush_MBR(), 1);
    short block[400];
    int total = 0, n;
    while ((n = read_MBR(block, 400)) > 0) total += n;
    EXPECT_EQ(total, 60 * 16);

    write_MBR("a 20\n");
    flush_MBR();
    unsigned char bytes[400];
    EXPECT_EQ(readtype_MBR(bytes, 400, LIN8), 320);

    char text[128];
    EXPECT_GT(getVersion_MBR(text, sizeof text), 0);
    EXPECT_GT(getDatabaseInfo_MBR(text, sizeof text, 0), 0);
    EXPECT_NE(std::string(text).find("formant-dalo"), std::string::npos);
    EXPECT_EQ(getDatabaseInfo_MBR(text, sizeof text, 1), 0);

    setNoError_MBR(1);
    EXPECT_EQ(getNoError_MBR(), 1);
    write_MBR("nosuch 10\n");
    flush_MBR();
    while (read_MBR(block, 400) > 0) {}
    EXPECT_EQ(lastError_MBR(), 0);
    setNoError_MBR(0);

    reset_MBR();
    Phone* phone = init_Phone("a", 100);
    appendf0_Phone(phone, 50, 120);
    reset_Phone(phone);
    close_Phone(phone);
    setParser_MBR(nullptr);
}

TEST(MbrolaExportsTest, RenamesAndClonesAtInit) {
    ASSERT_EQ(init_rename_MBR((kRuntime + "/voices/dalo/formant-dalo").c_str(), "A a:", "a aa"), 0);
    write_MBR("A 10\naa 10\n");
    flush_MBR();
    short block[400];
    EXPECT_EQ(read_MBR(block, 400), 320);
    EXPECT_EQ(lastError_MBR(), 0);
    EXPECT_LT(init_rename_MBR((kRuntime + "/voices/dalo/formant-dalo").c_str(), "A nosuch", nullptr), 0);
}

TEST(MbrolaExportsTest, FailuresAreReported) {
    EXPECT_LT(init_MBR((kRuntime + "/no-such-voice").c_str()), 0);
    EXPECT_LT(lastError_MBR(), 0);
    char text[256];
    EXPECT_GT(lastErrorStr_MBR(text, sizeof text), 0);
    EXPECT_NE(std::string(text).find("no-such-voice"), std::string::npos);
    short block[10];
    EXPECT_LT(read_MBR(block, 10), 0);
    EXPECT_LT(getFreq_MBR(), 0);
    close_MBR();
}

} // namespace
