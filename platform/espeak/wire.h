#pragma once
// The messages between the eSpeak runtime and its co-process, the one
// program that loads libespeak-ng. Each is a header (kind and payload
// length, 32 bits each, in the machine's order: both ends are built
// together) and a payload of fields in order: 32-bit integers, and texts
// as a 32-bit length and their bytes (wide text as wchar_t units).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kel::espeak::wire {

enum class Kind : uint32_t {
    // Runtime to co-process.
    Initialise = 1, // data path (UTF-8; empty: eSpeak's own) -> Started
    Setup,          // voice key ("name:persian", "lang:pt-br"; empty: keep), rate, volume, pitch -> Answer
    LongestWord,    // flags, wide text -> Answer (phoneme characters of its longest word)
    FirstClause,    // flags, wide text -> Clause
    Synth,          // flags, end pause (0/1), wide text -> Audio..., then Answer (espeak_ERROR, stopped)
    SynthSsml,      // UTF-8 SSML -> Audio..., then Answer
    Stop,           // during a synthesis: stop it (after it: nothing)
    // Co-process to runtime.
    Ready,   // sent once at the start: eSpeak's library is loaded (or why not)
    Started, // sample rate (0: failed), default rate, volume, pitch
    Answer,  // one or two integers
    Clause,  // end, phoneme characters, those of the longest word
    Audio,   // 16-bit samples
};

// A payload above this is a broken stream: no message comes near it.
constexpr uint32_t kLongestPayload = 64u << 20;
constexpr size_t kHeaderBytes = 8;

class Writer {
public:
    explicit Writer(Kind kind);
    Writer& Int(int64_t value);
    Writer& Text(std::string_view bytes);
    Writer& Wide(std::wstring_view text);
    Writer& Samples(const short* samples, size_t count);
    // The whole message, its length filled in.
    const std::string& Bytes();

private:
    std::string bytes_;
};

struct Message {
    Kind kind {};
    std::string payload;
};

class Reader {
public:
    explicit Reader(std::string_view payload) : rest_(payload) {}
    // False once a field was missing: what it read is then not to be used.
    bool Ok() const { return ok_; }
    int64_t Int();
    // A text's bytes, where they stand in the payload.
    std::string_view Bytes();
    std::string Text() { return std::string(Bytes()); }
    std::wstring Wide();

private:
    std::string_view Take(size_t n);
    std::string_view rest_;
    bool ok_ = true;
};

// Takes the first whole message off the front of buffer, if there is one;
// broken is set when the stream cannot be read on.
std::optional<Message> TakeMessage(std::string& buffer, bool& broken);

} // namespace kel::espeak::wire
