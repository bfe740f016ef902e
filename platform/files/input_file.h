#pragma once
// Reading a file the programs take as input (settings, dictionaries, lists,
// voice and data files). It is opened without blocking, so a FIFO or a
// device put in its place can never hold the reader; it is refused when it
// is no regular file; and it is read only up to a bound fit for its kind, so
// a link to /dev/zero or a huge file cannot fill the memory. Every refusal
// comes with a reason to put after the file's name.
#include <cstdint>
#include <string>
#include <string_view>

namespace kel::files {

// Bounds by kind of file (docs/platform.md lists them).
inline constexpr uint64_t kMegabyte = uint64_t {1} << 20;
// voices.ini, a voice's voice.ini and Global.dat, any profile file.
inline constexpr uint64_t kProfileBound = 4 * kMegabyte;
// A voice folder's own files: mbrola.voice, the formant database,
// Duration.dat and the prosody trees.
inline constexpr uint64_t kVoiceFileBound = 4 * kMegabyte;
// settings.xml, the expert dictionary list.
inline constexpr uint64_t kSettingsDocumentBound = 1 * kMegabyte;
// The user's and the expert dictionaries (UTF-16: about a million entries).
inline constexpr uint64_t kDictionaryBound = 32 * kMegabyte;
// The installed resource documents, tables, trees and models beside the engine.
inline constexpr uint64_t kDataFileBound = 64 * kMegabyte;
// The lexicon file and its saved tree, the largest data the analysis reads.
inline constexpr uint64_t kLexiconBound = 256 * kMegabyte;
// The registry store's files.
inline constexpr uint64_t kRegistryBound = 16 * kMegabyte;

enum class ReadStatus {
    Read,    // bytes hold the whole file
    Missing, // nothing at the path (or a folder on the way is missing)
    Refused, // there, but not read: problem says why
};

struct InputFile {
    ReadStatus status = ReadStatus::Missing;
    std::string bytes;
    // Why it was not read, for a message naming the file: the system's
    // reason ("Permission denied", "Too many open files") or what the file
    // is ("it is a FIFO, not a regular file", "it is larger than 1 MB").
    std::string problem;
    // The error number behind problem; 0 when the file itself is at fault.
    int error = 0;
    // Refused because it holds more than the bound.
    bool tooLarge = false;

    bool Read() const { return status == ReadStatus::Read; }
};

// Reads the regular file at path whole, when it holds at most bound bytes.
InputFile ReadInputFile(const std::string& path, uint64_t bound);

// Opens the regular file at path for reading (close-on-exec), as
// ReadInputFile would, for a reader that maps or reads it in pieces; the
// descriptor is in blocking mode again. -1 when it is missing or refused,
// with status and problem set in why (its bytes stay empty).
int OpenInputFile(const std::string& path, uint64_t bound, InputFile& why);

// Reads the file open at fd (from OpenInputFile) from where it stands, up to
// bound bytes; fd stays open.
InputFile ReadOpenedInputFile(int fd, uint64_t bound);

// How every message names a file that was not read, whatever read it:
// "<path> cannot be read: <why>", with the reader's reason (the system's for
// a missing file, or what a parser found). The message then says what is
// done instead, after "; ".
std::string UnreadFileMessage(std::string_view path, std::string_view why);

// "1 MB", "256 MB", "512 KB", "100 bytes": a bound as a message gives it.
std::string DescribeBound(uint64_t bytes);

} // namespace kel::files
