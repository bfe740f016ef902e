// The saved lexicon tree: an engine that loads it answers every search as one
// that builds the tree from the records, and an image made from another file,
// for other options, cut short or with a link that points anywhere but
// forward is passed over.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "dravik/shared/lexicon/block_array.h"
#include "dravik/shared/lexicon/content_hash.h"
#include "dravik/shared/lexicon/lexicon_engine.h"
#include "dravik/shared/lexicon/lexicon_file_reader.h"
#include "dravik/shared/lexicon/lexicon_format.h"
#include "dravik/shared/lexicon/lexicon_image.h"
#include "dravik/shared/lexicon/lexicon_tree.h"
#include "tools/lexicon-compiler/tests/lexicon_test_helpers.h"

using lexicon_test::DescribeTags;
using lexicon_test::Fixture;
using Tst::CLexiconImage;

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class LexiconImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"lexicon.dat", "adjacency.mat", "precedence.mat"})
            dir.Write(name, ReadAll(kel::text::WideToUtf8(Fixture(name))));
        lexicon = dir.File("lexicon.dat");
    }

    std::unique_ptr<CLexiconEngine> Load(uint32_t flags, bool variants) {
        auto engine = std::make_unique<CLexiconEngine>();
        engine->Load(lexicon, dir.File("none.dict"), dir.File("adjacency.mat"), dir.File("precedence.mat"), flags,
                     variants);
        return engine;
    }

    // Saves the image where the engine looks for it; its key.
    CLexiconImage::Key Save(uint32_t flags, bool variants) {
        CLexiconFileReader file;
        file.Open(lexicon);
        const CLexiconImage::Key key = CLexiconImage::KeyOf(file, flags, variants);
        std::string error;
        EXPECT_TRUE(CLexiconImage::Write(CLexiconImage::PathFor(lexicon, flags, variants), key,
                                         BuildLexiconTree(file, flags, variants), error))
            << error;
        return key;
    }

    // Every word of every record section, and the words cut from them.
    std::vector<std::wstring> Words() {
        CLexiconFileReader file;
        file.Open(lexicon);
        std::vector<std::wstring> words = {L"کتابها", L"کتابهای", L"خوبتر", L"میخوام", L"کتابخانه", L"رفتی"};
        for (size_t section :
             {LexiconFormat::kMainSection, LexiconFormat::kColloquialSection, LexiconFormat::kArabicSection})
            file.ReadRecords(section, [&](CLexiconEntry&& e) {
                words.push_back(e.word);
                words.push_back(e.word + L"ها");
            });
        return words;
    }

    // Both searches of a word, with each part's phones, code and second text.
    static std::string Searches(CLexiconEngine& engine, const std::wstring& word) {
        std::string out;
        for (bool user : {false, true}) {
            CSegmentationList list;
            if (user)
                engine.SearchUserTree(word, list);
            else
                engine.SearchLexicon(word, list);
            out += DescribeTags(list) + " [";
            for (int s = 0; s < list.Count(); ++s)
                for (int p = 0; p < list.At(s)->Count(); ++p) {
                    const CLexiconEntry& e = *list.At(s)->At(p);
                    out += e.phones + "," + std::to_string(e.code) + "," + kel::text::WideToUtf8(e.secondText) + ";";
                }
            out += "] ";
        }
        return out;
    }

    kel::testing::ScratchDir dir {"lexicon-image"};
    std::wstring lexicon;
};

TEST_F(LexiconImageTest, TheSavedTreeAnswersAsTheTreeBuiltFromTheRecords) {
    const std::vector<std::wstring> words = Words();
    for (uint32_t flags = 0; flags < 4; ++flags)
        for (bool variants : {false, true}) {
            const std::unique_ptr<CLexiconEngine> built = Load(flags, variants);
            const CLexiconImage::Key key = Save(flags, variants);
            CLexiconTree read;
            ASSERT_TRUE(CLexiconImage::Read(CLexiconImage::PathFor(lexicon, flags, variants), key, read));
            const std::unique_ptr<CLexiconEngine> saved = Load(flags, variants);
            EXPECT_EQ(saved->LexiconTree().NodeCount(), built->LexiconTree().NodeCount());
            EXPECT_EQ(saved->LexiconTree().ValueCount(), built->LexiconTree().ValueCount());
            EXPECT_EQ(saved->UserTree().NodeCount(), built->UserTree().NodeCount());
            for (const std::wstring& word : words)
                ASSERT_EQ(Searches(*saved, word), Searches(*built, word))
                    << kel::text::WideToUtf8(word) << " flags " << flags << " variants " << variants;
        }
}

TEST_F(LexiconImageTest, AnImageThatDoesNotMatchOrIsDamagedIsPassedOver) {
    const CLexiconImage::Key key = Save(0, false);
    const std::wstring path = CLexiconImage::PathFor(lexicon, 0, false);
    const std::string good = ReadAll(kel::text::WideToUtf8(path));
    CLexiconTree tree;
    ASSERT_TRUE(CLexiconImage::Read(path, key, tree));

    // Made from another file, or for other options.
    CLexiconImage::Key other = key;
    other.lexiconHash ^= 1;
    EXPECT_FALSE(CLexiconImage::Read(path, other, tree));
    other = key;
    other.variants = true;
    EXPECT_FALSE(CLexiconImage::Read(path, other, tree));
    EXPECT_FALSE(CLexiconImage::Read(dir.File("missing.tree0"), key, tree));

    // Cut short anywhere, or longer than its parts.
    for (size_t size :
         {size_t {0}, size_t {47}, size_t {48}, size_t {79}, size_t {80 + 24 * 3}, good.size() / 2, good.size() - 1}) {
        dir.Write("lexicon.dat.tree0", good.substr(0, size));
        EXPECT_FALSE(CLexiconImage::Read(path, key, tree)) << "cut at " << size;
    }
    dir.Write("lexicon.dat.tree0", good + "x");
    EXPECT_FALSE(CLexiconImage::Read(path, key, tree)) << "a byte too many";

    // The lexicon tree's parts: a 48-byte header, a 32-byte tree header, then
    // 24-byte nodes (lo, eq, hi, parent, values, character) and 24-byte
    // records (code, probability, next, tag, phones, second).
    uint32_t nodes = 0;
    std::memcpy(&nodes, good.data() + 48, 4);
    auto patched = [&](size_t at, uint32_t value) {
        std::string bytes = good;
        std::memcpy(bytes.data() + at, &value, 4);
        dir.Write("lexicon.dat.tree0", bytes);
        return CLexiconImage::Read(path, key, tree);
    };
    const size_t node1 = 80 + 24, records = 80 + 24 * size_t {nodes};
    EXPECT_FALSE(patched(node1 + 0, 0)) << "a link back to the root would go round";
    EXPECT_FALSE(patched(node1 + 8, 1)) << "a link to itself";
    EXPECT_FALSE(patched(node1 + 4, nodes)) << "a link past the last node";
    EXPECT_FALSE(patched(node1 + 16, 0x7FFFFFFF)) << "a value past the last record";
    EXPECT_FALSE(patched(records + 24 + 8, 5)) << "an older value after the newer";
    EXPECT_FALSE(patched(records + 12, 100000)) << "a tag past the last one";
    EXPECT_FALSE(patched(records + 16, 0x7FFFFFF0)) << "phones past the pool's end";
    // The first record whose phones are not empty: one byte into them is inside a text.
    uint32_t recordCount = 0;
    std::memcpy(&recordCount, good.data() + 48 + 4, 4);
    const size_t pool = records + 24 * size_t {recordCount};
    for (uint32_t r = 0; r < recordCount; ++r) {
        uint32_t phones = 0;
        std::memcpy(&phones, good.data() + records + 24 * r + 16, 4);
        if (good[pool + phones] == 0) continue;
        EXPECT_FALSE(patched(records + 24 * r + 16, phones + 1)) << "phones that start inside a text";
        break;
    }
    EXPECT_FALSE(patched(records + 0, 100000)) << "a class code above the highest in use";

    // The engine then builds the tree from the records and answers as before.
    const std::unique_ptr<CLexiconEngine> engine = Load(0, false);
    CSegmentationList list;
    engine->SearchLexicon(L"کتابها", list);
    EXPECT_EQ(DescribeTags(list), "کتاب/Nc-s+ها/!Nc-p");
}

// The start reads of the lexicon file only what the saved tree does not
// hold, and names the file by a hash of all its bytes.
TEST_F(LexiconImageTest, TheTablesAloneReadAsFromTheWholeFile) {
    CLexiconFileReader whole, tables;
    whole.Open(lexicon);
    tables.OpenTables(lexicon);
    EXPECT_EQ(tables.Size(), whole.Size());
    EXPECT_EQ(tables.Hash(), whole.Hash());
    ASSERT_EQ(tables.Sections().size(), whole.Sections().size());
    CCodeMap codes[2];
    CConvertTable conversions[2];
    CAnalysisMap analyses[2];
    CReplacementTable replacements[2];
    int i = 0;
    for (const CLexiconFileReader* file : {&whole, &tables}) {
        file->ReadXmlPart(codes[i], conversions[i], analyses[i]);
        file->ReadReplacements(replacements[i]);
        ++i;
    }
    EXPECT_EQ(codes[1], codes[0]);
    EXPECT_EQ(conversions[1].size(), conversions[0].size());
    EXPECT_EQ(analyses[1].size(), analyses[0].size());
    EXPECT_EQ(replacements[1], replacements[0]);
    EXPECT_FALSE(replacements[0].empty());
    EXPECT_THROW(tables.ReadRecords(LexiconFormat::kMainSection, [](CLexiconEntry&&) {}), std::exception);

    // One byte anywhere makes another file.
    std::string bytes = ReadAll(kel::text::WideToUtf8(lexicon));
    bytes[bytes.size() / 2] ^= 1;
    dir.Write("lexicon.dat", bytes);
    tables.OpenTables(lexicon);
    EXPECT_EQ(tables.Size(), whole.Size());
    EXPECT_NE(tables.Hash(), whole.Hash());
}

TEST(ContentHash, PiecesOfAnySizeHashAsTheWhole) {
    std::string bytes;
    for (int i = 0; i < 1000; ++i) bytes += static_cast<char>(i * 7 + i / 13);
    Tst::CContentHash whole;
    whole.Add(bytes);
    for (size_t piece : {size_t {1}, size_t {3}, size_t {63}, size_t {64}, size_t {65}, size_t {500}}) {
        Tst::CContentHash pieces;
        for (size_t at = 0; at < bytes.size(); at += piece) pieces.Add(std::string_view(bytes).substr(at, piece));
        EXPECT_EQ(pieces.Value(), whole.Value()) << "pieces of " << piece;
        EXPECT_EQ(pieces.Size(), bytes.size());
    }
    Tst::CContentHash shorter;
    shorter.Add(std::string_view(bytes).substr(0, bytes.size() - 1));
    EXPECT_NE(shorter.Value(), whole.Value());
}

// Records taken over from memory the array does not own (the saved tree's
// nodes where the file is mapped) are read and written in place; growing past
// them never writes what follows them there, and a copy owns its blocks.
TEST(BlockArray, AdoptedRecordsStayInPlaceAndGrowingNeverWritesPastThem) {
    using Array = Tst::CBlockArray<uint32_t>;
    for (uint32_t adopted : {0u, 5u, Array::kBlock, Array::kBlock + 5}) {
        auto memory = std::make_shared<std::vector<uint32_t>>(adopted + 100, 7u);
        for (uint32_t i = 0; i < adopted; ++i) (*memory)[i] = i;
        Array array;
        array.Append(99); // replaced by what it adopts
        array.Adopt(memory->data(), adopted, memory);
        ASSERT_EQ(array.Size(), adopted);
        if (adopted > 0) {
            array[adopted - 1] = 1000; // in place
            EXPECT_EQ((*memory)[adopted - 1], 1000u);
        }
        for (uint32_t i = 0; i < 50; ++i) EXPECT_EQ(array.Append(5000 + i), adopted + i);
        array.AppendFilled(Array::kBlock, [](uint32_t* at, uint32_t n) { std::fill_n(at, n, 6u); });
        for (uint32_t i = adopted; i < adopted + 100; ++i) ASSERT_EQ((*memory)[i], 7u) << adopted << " " << i;
        for (uint32_t i = 0; i + 1 < adopted; ++i) ASSERT_EQ(array[i], i);
        for (uint32_t i = 0; i < 50; ++i) ASSERT_EQ(array[adopted + i], 5000 + i);
        EXPECT_EQ(array[array.Size() - 1], 6u);

        const Array copy = array;
        memory->assign(memory->size(), 0);
        EXPECT_EQ(copy.Size(), adopted + 50 + Array::kBlock);
        if (adopted > 1) {
            EXPECT_EQ(copy[1], 1u);
        }
        EXPECT_EQ(copy[adopted], 5000u);
    }
}

} // namespace
