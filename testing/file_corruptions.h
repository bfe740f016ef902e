#pragma once
// The ways a data file goes bad on a user's disk, applied in place to one
// file of an installed or per-user folder, for the tables that check that a
// voice refuses it with a clear message or reads past it, and never crashes
// or hangs: the file empty, cut in half, with one byte flipped, with a line of
// 1 MB in its middle, in the other encoding (UTF-16 where UTF-8 is expected,
// UTF-8 where UTF-16 is, each byte widened for a binary file), replaced by a
// folder, and as a link loop.
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/text/utf.h"

namespace kel::testing {

enum class Corruption { Empty, CutInHalf, ByteFlipped, MegabyteLine, OtherEncoding, Folder, LinkLoop };

inline const std::vector<Corruption>& AllCorruptions() {
    static const std::vector<Corruption> all = {
        Corruption::Empty,         Corruption::CutInHalf, Corruption::ByteFlipped, Corruption::MegabyteLine,
        Corruption::OtherEncoding, Corruption::Folder,    Corruption::LinkLoop};
    return all;
}

// A file's name as a test's name: what is not a letter or digit becomes "_".
inline std::string TestNameOf(std::string name) {
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

inline const char* CorruptionName(Corruption c) {
    switch (c) {
    case Corruption::Empty: return "Empty";
    case Corruption::CutInHalf: return "CutInHalf";
    case Corruption::ByteFlipped: return "ByteFlipped";
    case Corruption::MegabyteLine: return "MegabyteLine";
    case Corruption::OtherEncoding: return "OtherEncoding";
    case Corruption::Folder: return "Folder";
    case Corruption::LinkLoop: return "LinkLoop";
    }
    return "?";
}

// How a file's bytes are meant to be read.
enum class Encoding { Utf8, Utf16, Binary };

// True for the corruptions after which no reader can open the file at all.
inline bool Unreadable(Corruption c) { return c == Corruption::Folder || c == Corruption::LinkLoop; }

// Replaces the file at path (a plain file, or a hard link to one: it is
// unlinked first, so the file it shares its data with is left as it was).
inline void Corrupt(const std::filesystem::path& path, Corruption c, Encoding encoding) {
    namespace fs = std::filesystem;
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    fs::remove(path);
    switch (c) {
    case Corruption::Empty: bytes.clear(); break;
    case Corruption::CutInHalf: bytes.resize(bytes.size() / 2); break;
    case Corruption::ByteFlipped:
        if (!bytes.empty()) bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0xFF);
        break;
    case Corruption::MegabyteLine: {
        // At the line break after the middle, so that the lines around it stay whole.
        const std::string line = std::string(1 << 20, 'x') + "\n";
        if (encoding == Encoding::Utf16) {
            const std::string wide = kel::text::WideToUtf16LeBytes(kel::text::Utf8ToWide(line));
            size_t at = bytes.size() / 2 & ~size_t(1);
            while (at + 1 < bytes.size() && !(bytes[at] == '\n' && bytes[at + 1] == 0)) at += 2;
            bytes.insert(std::min(at + 2, bytes.size()), wide);
        } else {
            size_t at = bytes.find('\n', bytes.size() / 2);
            bytes.insert(at == std::string::npos ? bytes.size() : at + 1, line);
        }
        break;
    }
    case Corruption::OtherEncoding:
        if (encoding == Encoding::Utf8) {
            bytes = "\xFF\xFE" + kel::text::WideToUtf16LeBytes(kel::text::Utf8ToWide(bytes));
        } else if (encoding == Encoding::Utf16) {
            bytes = kel::text::WideToUtf8(kel::text::Utf16LeBytesToWide(bytes));
        } else {
            std::string widened;
            for (char b : bytes) widened += {b, '\0'};
            bytes = widened;
        }
        break;
    case Corruption::Folder: fs::create_directories(path / "inside"); return;
    case Corruption::LinkLoop: {
        const fs::path other = path.string() + ".loop";
        fs::create_symlink(other.filename(), path);
        fs::create_symlink(path.filename(), other);
        return;
    }
    }
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A copy of folder at copy whose files are hard links to the originals (one
// that cannot be linked is copied), so that a corruption replaces one file of
// the copy and costs no more than that file.
inline void LinkedCopy(const std::filesystem::path& folder, const std::filesystem::path& copy) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(copy.parent_path());
    fs::copy(folder, copy, fs::copy_options::recursive | fs::copy_options::create_hard_links, ec);
    if (ec) fs::copy(folder, copy, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

} // namespace kel::testing
