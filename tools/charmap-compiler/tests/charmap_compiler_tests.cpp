#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "dravik/shared/charmap/char_map_table.h"
#include "dravik/shared/charmap/char_mapper_wrapper.h"
#include "dravik/shared/error/error.h"
#include "testing/scratch_dir.h"
#include "tools/charmap-compiler/charmap_source.h"

namespace {

using Dravik::CCharMapTable;

struct Looked {
    uint32_t mapped;
    uint16_t cls;
    bool operator==(const Looked&) const = default;
};

Looked Look(const CCharMapTable& table, uint32_t code) {
    uint32_t mapped = 0;
    uint16_t cls = table.Lookup(code, mapped);
    return {mapped, cls};
}

std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

TEST(CharMapCompiler, WritesTheRecordFormatTheTableReads) {
    const std::string source = "# a comment, then blank lines and notes after the class\n"
                               "\n"
                               "U+0643  U+06A9    !   Arabic kaf\r\n"
                               "U+06F0..U+06F2  U+0030..  +\n"
                               "U+200E  drop  -\n"
                               "\tU+0041\t=\t@\n"
                               "U+0643  =  $  listed again: the later line counts\n";
    const std::string bytes = charmap::Encode(charmap::ParseSource(source));
    // Six bytes per record, every field 16-bit little-endian, no header.
    EXPECT_EQ(bytes, Bytes({0x43, 0x06, 0xA9, 0x06, 0x21, 0x00, //
                            0xF0, 0x06, 0x30, 0x00, 0x2B, 0x00, //
                            0xF1, 0x06, 0x31, 0x00, 0x2B, 0x00, //
                            0xF2, 0x06, 0x32, 0x00, 0x2B, 0x00, //
                            0x0E, 0x20, 0x00, 0x00, 0x2D, 0x00, //
                            0x41, 0x00, 0x41, 0x00, 0x40, 0x00, //
                            0x43, 0x06, 0x43, 0x06, 0x24, 0x00}));

    kel::testing::ScratchDir dir("charmap");
    CCharMapTable table;
    std::string why;
    ASSERT_TRUE(table.Load(dir.Write("map.bin", bytes), why)) << why;
    struct Case {
        uint32_t code;
        Looked expect;
    } cases[] = {
        {0x0643, {0x0643, '$'}},                          // the later record wins
        {0x06F1, {'1', '+'}},     {0x200E, {0, '-'}},     // dropped
        {0x0041, {0x0041, '@'}},  {0x0042, {0x0042, 99}}, // unlisted, although its page exists
        {0x0644, {0x0644, 99}},   {0x3042, {0x3042, 99}}, // no page at all
        {0x1F600, {0x1F600, 99}},                         // above U+FFFF: unlisted, never an index
        {0x10643, {0x10643, 99}},                         // not the same as U+0643
    };
    for (const auto& c : cases) EXPECT_EQ(Look(table, c.code), c.expect) << std::hex << c.code;

    // Loading again rebuilds the table from the new file.
    ASSERT_TRUE(table.Load(dir.Write("other.bin", Bytes({0x41, 0x00, 0x61, 0x00, 0x40, 0x00})), why));
    EXPECT_EQ(Look(table, 0x0643), (Looked {0x0643, 99}));
    EXPECT_EQ(Look(table, 0x0041), (Looked {0x0061, '@'}));
}

// A file that is not a character map is refused with the reason, and the
// table is left empty: a map that gives every character a wrong class would
// silence every text while the voice seemed to work.
TEST(CharMapCompiler, FilesThatAreNoCharacterMapAreRefused) {
    kel::testing::ScratchDir dir("charmap-refused");
    const std::string good = Bytes({0x43, 0x06, 0xA9, 0x06, 0x21, 0x00});
    std::string random;
    uint32_t seed = 12345;
    for (int i = 0; i < 600; ++i) random += static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
    std::filesystem::create_directories(dir.Path() / "folder.bin");
    struct Case {
        const char* what;
        std::wstring path;
        const char* reason;
    } cases[] = {
        {"no path", L"", "no file was named"},
        {"missing", dir.File("missing.bin"), "No such file or directory"},
        {"a folder", dir.File("folder.bin"), "it is a folder"},
        {"empty", dir.Write("empty.bin", ""), "it holds no records"},
        {"one byte", dir.Write("one.bin", "\x41"), "its 1 bytes are not whole records of 6"},
        {"a trailing partial record", dir.Write("partial.bin", good + Bytes({0x41, 0x00, 0x42})),
         "its 9 bytes are not whole records of 6"},
        {"random bytes", dir.Write("random.bin", random), "not one printable character"},
        {"class 0", dir.Write("zero.bin", good + Bytes({0x41, 0x00, 0x41, 0x00, 0x00, 0x00})),
         "record 2 has the class 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CCharMapTable table;
        std::string why;
        EXPECT_FALSE(table.Load(c.path, why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_EQ(Look(table, 0x0643), (Looked {0x0643, 99})) << "nothing of the file is kept";

        Dravik::CCharMapperWrapper wrapper(c.path);
        try {
            wrapper.InitializeDocument();
            ADD_FAILURE() << "loaded";
        } catch (const Dravik::CError& error) {
            const std::string text = error.what();
            EXPECT_EQ(text.rfind("(CCharMapperWrapper::InitializeDocument) Can not load char mapper file", 0), 0u);
            EXPECT_NE(text.find(" " + kel::text::WideToUtf8(c.path) + ": "), std::string::npos) << text;
            EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        }
    }
}

TEST(CharMapCompiler, RefusesWhatTheFileCannotHold) {
    struct Case {
        const char* line;
        const char* problem;
    } cases[] = {
        {"U+0643 U+06A9", "needs a code, a mapping and a class"},
        {"X+0643 = !", "not a code"},
        {"U+06G3 = !", "not a code"},
        {"U+0650..U+0640 = !", "runs backwards"},
        {"U+1F600 = c", "above U+FFFF"},
        {"U+FFF0..U+10000 = c", "above U+FFFF"},
        {"U+FFF0..U+FFF2 U+FFFE.. c", "maps above U+FFFF"},
        {"U+0643 U+0000 !", "write drop"},
        {"U+0643 kaf !", "not a mapping"},
        {"U+0643 = !!", "one printable ASCII character"},
    };
    for (const auto& c : cases) {
        try {
            charmap::ParseSource(std::string("# header\n") + c.line + "\n");
            ADD_FAILURE() << c.line << " was accepted";
        } catch (const charmap::SourceError& e) {
            EXPECT_EQ(e.Line(), 2u) << c.line;
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
}

TEST(CharMapCompiler, WrapperThrowsItsTextForAnUnreadableFile) {
    Dravik::CCharMapperWrapper wrapper(L"/nonexistent/charmap.bin");
    try {
        wrapper.InitializeDocument();
        FAIL() << "loaded a missing file";
    } catch (const Dravik::CError& error) {
        const std::string text = error.what();
        EXPECT_EQ(text, "(CCharMapperWrapper::InitializeDocument) Can not load char mapper file "
                        "/nonexistent/charmap.bin: No such file or directory");
    }
    uint32_t mapped = 0;
    EXPECT_EQ(wrapper.Map(0x0627, mapped), 99); // the empty table answers "unlisted"
    EXPECT_EQ(mapped, 0x0627u);
}

// The shipped map gives the classes the tokeniser's rules rely on.
TEST(CharMapCompiler, ShippedMapListsEveryPersianCharacterAsExpected) {
    std::ifstream in(SHIPPED_CHARMAP_SOURCE, std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream source;
    source << in.rdbuf();
    kel::testing::ScratchDir dir("charmap-shipped");
    CCharMapTable table;
    std::string why;
    ASSERT_TRUE(table.Load(dir.Write("charmap.bin", charmap::Encode(charmap::ParseSource(source.str()))), why)) << why;

    struct Case {
        uint32_t code;
        Looked expect;
    } cases[] = {
        // Persian letters stay, Arabic forms become the Persian letters.
        {0x0627, {0x0627, '!'}},
        {0x067E, {0x067E, '!'}},
        {0x0686, {0x0686, '!'}},
        {0x0698, {0x0698, '!'}},
        {0x06A9, {0x06A9, '!'}},
        {0x06AF, {0x06AF, '!'}},
        {0x06CC, {0x06CC, '!'}},
        {0x0622, {0x0622, '!'}},
        {0x0621, {0x0621, '!'}},
        {0x0624, {0x0624, '!'}},
        {0x0626, {0x0626, '!'}},
        {0x0643, {0x06A9, '!'}},
        {0x064A, {0x06CC, '!'}},
        {0x0649, {0x06CC, '!'}},
        {0x0629, {0x062A, '!'}},
        {0x0623, {0x0627, '!'}},
        {0x0625, {0x0627, '!'}},
        {0x06C1, {0x0647, '!'}},
        {0x06D5, {0x0647, '!'}},
        {0x06C0, {0x06C0, '!'}},
        {0x06C3, {0x06C3, '!'}},
        {0x0640, {0x0640, '!'}},
        {0x064E, {0x064E, '!'}},
        {0x0651, {0x0651, '!'}},
        {0x0654, {0x0654, '!'}},
        {0x0670, {0x0670, '!'}},
        {0x200C, {0x200C, '!'}},
        {0x00AC, {0x00AC, '!'}},
        // Presentation forms.
        {0xFB8A, {0x0698, '!'}},
        {0xFED9, {0x06A9, '!'}},
        {0xFEF2, {0x06CC, '!'}},
        {
            0xFE94,
            {0x062A, '!'},
        },
        {0xFDF2, {0xFDF2, '!'}},
        {0xFEFB, {0xFEFB, '!'}},
        {0xFEFC, {0xFEFB, '!'}},
        {0xFE70, {0x064B, '!'}},
        // Digits.
        {0x06F0, {'0', '+'}},
        {0x06F9, {'9', '+'}},
        {0x0660, {'0', '+'}},
        {0x0665, {'5', '+'}},
        {'0', {'0', '#'}},
        {'9', {'9', '#'}},
        // Latin letters.
        {'a', {'a', '@'}},
        {'Z', {'Z', '@'}},
        {0x00E9, {0x00E9, '@'}},
        // Punctuation of both scripts; the Arabic decimal separator is a decimal point.
        {'.', {'.', '$'}},
        {'?', {'?', '$'}},
        {'\'', {'\'', '$'}},
        {'-', {'-', '$'}},
        {0x060C, {0x060C, '$'}},
        {0x061B, {0x061B, '$'}},
        {0x061F, {0x061F, '$'}},
        {0x066A, {0x066A, '$'}},
        {0x066C, {0x066C, '$'}},
        {0x066B, {'.', '$'}},
        {0x00AB, {0x00AB, '$'}},
        {0x00BB, {0x00BB, '$'}},
        {0x2026, {0x2026, '$'}},
        {0x2019, {'\'', '$'}},
        // Separators.
        {' ', {' ', '-'}},
        {'\t', {'\t', '-'}},
        {'\n', {'\n', '-'}},
        {'\r', {'\r', '-'}},
        {0x00A0, {0x00A0, '-'}},
        {0x2000, {0x2000, '-'}},
        {0x200A, {0x200A, '-'}},
        // Dropped.
        {0x200D, {0, '-'}},
        {0x200E, {0, '-'}},
        {0x200F, {0, '-'}},
        {0x202A, {0, '-'}},
        {0x202E, {0, '-'}},
        {0x2066, {0, '-'}},
        {0xFEFF, {0, '-'}},
        {0x00AD, {0, '-'}},
        // Unlisted.
        {0x4E2D, {0x4E2D, 99}},
        {0x1F600, {0x1F600, 99}},
    };
    for (const auto& c : cases) EXPECT_EQ(Look(table, c.code), c.expect) << std::hex << "U+" << c.code;

    // Nothing but the invisible marks is dropped.
    int dropped = 0;
    for (uint32_t code = 1; code <= 0xFFFF; ++code) dropped += Look(table, code).mapped == 0;
    EXPECT_EQ(dropped, 1 + 1 + 1 + 2 + 5 + 4 + 1); // soft hyphen, ALM, ZWJ, LRM/RLM, embeddings, isolates, BOM
}

} // namespace
