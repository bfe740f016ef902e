// The WAV speak writes: its header, its sizes fixed up at the end, whether
// it holds any sound, and a file that was there replaced only by a whole one.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/speak/wave_writer.h"
#include "platform/files/temporary_file.h"
#include "testing/scratch_dir.h"

namespace {

const WAVEFORMATEX kFormat {WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};

std::vector<uint8_t> Samples(std::initializer_list<int16_t> samples) {
    std::vector<uint8_t> bytes;
    for (int16_t s : samples) {
        bytes.push_back(static_cast<uint8_t>(s & 0xFF));
        bytes.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
    }
    return bytes;
}

} // namespace

TEST(WaveWriter, HeaderDescribesTheSamples) {
    kel::testing::ScratchDir dir("speak-wave");
    std::string error;
    std::string path = (dir.Path() / "a.wav").string();
    ASSERT_TRUE(speak::WriteWave(path, {WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0}, {1, 2, 3, 4}, error));
    std::string bytes = dir.Read("a.wav");
    ASSERT_EQ(bytes.size(), 48u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(static_cast<uint8_t>(bytes[24]) | static_cast<uint8_t>(bytes[25]) << 8, 22050);
    EXPECT_EQ(bytes[34], 16);
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(bytes[40], 4);
    EXPECT_FALSE(speak::WriteWave((dir.Path() / "no/such/folder/a.wav").string(), {}, {}, error));
    EXPECT_FALSE(error.empty());
}

// The sizes are fixed up at the end; more samples than a WAV header can
// describe, or an output that refuses the bytes, fail and leave no file.
TEST(WaveWriter, SizesFixedUpAtTheEndAndFailuresLeaveNoFile) {
    kel::testing::ScratchDir dir("speak-wave-limit");
    const WAVEFORMATEX format {WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
    auto Le32 = [](const std::string& b, size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
        return v;
    };
    struct Row {
        const char* what;
        uint64_t limit;
        std::vector<size_t> blocks;
        bool ok;
    } rows[] = {
        {"no samples", 100, {}, true},
        {"in blocks, under the limit", 100, {40, 40, 18}, true},
        {"just at the limit", 100, {60, 40}, true},
        {"one byte over the limit", 100, {60, 41}, false},
        {"the real limit is 4 GiB less the header", speak::kWaveMaxDataBytes, {10}, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::string path = (dir.Path() / "a.wav").string();
        std::filesystem::remove(path);
        speak::WaveWriter writer(r.limit);
        std::string error;
        ASSERT_TRUE(writer.Open(path, format, error)) << error;
        bool ok = true;
        size_t total = 0;
        for (size_t n : r.blocks) {
            ok = ok && writer.Append(std::vector<uint8_t>(n, 7).data(), n, error);
            total += n;
        }
        ok = ok && writer.Finish(error) && writer.Commit(error);
        EXPECT_EQ(ok, r.ok) << error;
        if (!r.ok) {
            EXPECT_FALSE(std::filesystem::exists(path)) << "no wrapped or truncated file is left";
            EXPECT_NE(error.find("longer than a WAV file can hold"), std::string::npos) << error;
            EXPECT_NE(error.find(path), std::string::npos) << error;
            continue;
        }
        const std::string bytes = dir.Read("a.wav");
        ASSERT_EQ(bytes.size(), 44 + total);
        EXPECT_EQ(Le32(bytes, 4), 36 + total);
        EXPECT_EQ(Le32(bytes, 40), total);
    }
    EXPECT_EQ(speak::kWaveMaxDataBytes + 36, 0xFFFFFFFFull) << "the RIFF size still fits 32 bits";

    std::string error;
    speak::WaveWriter full;
    EXPECT_FALSE(full.Open("/dev/full", format, error));
    EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::exists("/dev/full")) << "a device is never removed";
}

// Until the new file is whole and put in place, the file that was there is
// as it was, whichever way the writing ends; the new one keeps its mode, and
// a link to it stays a link.
TEST(WaveWriter, TheFileThatWasThereStaysUntilTheNewOneIsWhole) {
    kel::testing::ScratchDir dir("speak-wave-replace");
    namespace fs = std::filesystem;
    const std::string old = "the audio of an earlier run";
    const std::string path = (dir.Path() / "keep.wav").string();
    const std::string temporary = kel::files::TemporaryName(path, ::getpid(), 0);
    const std::vector<uint8_t> block = Samples({1000, -1000});
    enum class End { Discard, TooLong, FinishedNotCommitted, Committed };
    for (End end : {End::Discard, End::TooLong, End::FinishedNotCommitted, End::Committed}) {
        SCOPED_TRACE(static_cast<int>(end));
        dir.Write("keep.wav", old);
        fs::permissions(path, fs::perms(0640));
        {
            speak::WaveWriter writer(end == End::TooLong ? 2 : speak::kWaveMaxDataBytes);
            std::string error;
            ASSERT_TRUE(writer.Open(path, kFormat, error)) << error;
            EXPECT_TRUE(fs::exists(temporary)) << "written beside the target";
            const bool appended = writer.Append(block.data(), block.size(), error);
            EXPECT_EQ(appended, end != End::TooLong) << error;
            EXPECT_EQ(dir.Read("keep.wav"), old) << "untouched while the new file is written";
            if (end == End::Discard) writer.Discard();
            if (end == End::FinishedNotCommitted) {
                ASSERT_TRUE(writer.Finish(error)) << error;
            }
            if (end == End::Committed) {
                ASSERT_TRUE(writer.Finish(error) && writer.Commit(error)) << error;
            }
        }
        EXPECT_FALSE(fs::exists(temporary)) << "no new file is left beside it";
        if (end != End::Committed) {
            EXPECT_EQ(dir.Read("keep.wav"), old);
            continue;
        }
        EXPECT_EQ(fs::file_size(path), 44u + block.size());
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms(0640)) << "its mode kept";
    }

    // Through a link (even one whose file is not there yet) the file is replaced, not the link.
    fs::create_directory(dir.Path() / "real");
    dir.Write("real/kept.wav", old);
    fs::create_symlink("real/kept.wav", dir.Path() / "link.wav");
    fs::create_symlink("real/new.wav", dir.Path() / "dangling.wav");
    for (const char* name : {"link.wav", "dangling.wav"}) {
        SCOPED_TRACE(name);
        std::string error;
        ASSERT_TRUE(speak::WriteWave((dir.Path() / name).string(), kFormat, block, error)) << error;
        EXPECT_TRUE(fs::is_symlink(dir.Path() / name));
        EXPECT_EQ(fs::file_size(dir.Path() / name), 44u + block.size());
    }
    EXPECT_EQ(fs::file_size(dir.Path() / "real/kept.wav"), 44u + block.size());

    std::string error;
    EXPECT_FALSE(speak::WriteWave(dir.Path().string(), kFormat, block, error)) << "a folder is no output";
    EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
}

// Silence is zeros, or the few steps rounding leaves; any louder sample,
// wherever it falls, is sound.
TEST(WaveWriter, KnowsWhetherItHoldsAnySound) {
    kel::testing::ScratchDir dir("speak-wave-sound");
    const struct Row {
        const char* what;
        std::vector<std::vector<uint8_t>> blocks;
        bool sound;
    } rows[] = {
        {"no samples", {}, false},
        {"zeros", {Samples({0, 0, 0}), Samples({0})}, false},
        {"rounding's steps", {Samples({8, -8, 3, 0})}, false},
        {"one step above", {Samples({0, 9})}, true},
        {"below", {Samples({-9})}, true},
        {"loud, after silence", {Samples({0, 0}), Samples({0, 0}), Samples({0, 20000})}, true},
        {"little-endian: 05 00 is 5, not 1280", {{0x00, 0x00, 0x05, 0x00}}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        speak::WaveWriter writer;
        std::string error;
        ASSERT_TRUE(writer.Open((dir.Path() / "a.wav").string(), kFormat, error)) << error;
        for (const auto& block : r.blocks) ASSERT_TRUE(writer.Append(block.data(), block.size(), error)) << error;
        EXPECT_EQ(writer.HoldsSound(), r.sound);
        writer.Discard();
    }
    // Another sample format is taken to hold sound once it holds any byte.
    speak::WaveWriter eightBit;
    std::string error;
    ASSERT_TRUE(eightBit.Open((dir.Path() / "b.wav").string(), {WAVE_FORMAT_PCM, 1, 8000, 8000, 1, 8, 0}, error));
    const uint8_t byte = 128;
    EXPECT_TRUE(eightBit.Append(&byte, 1, error));
    EXPECT_TRUE(eightBit.HoldsSound());
}
