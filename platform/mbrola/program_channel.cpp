#include "platform/mbrola/program_channel.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/mbrola/mbrola_channel.h"
#include "platform/mbrola/phone_line.h"

namespace kel::mbrola {
namespace {

constexpr int kStartMs = 5000; // for the program to open its database
constexpr int kDyingMs = 1000; // for the last words of a program that ended
constexpr size_t kWavHeader = 44;
constexpr const char* kMarker = "KELSYNC";
// Of what the program says on its error stream, the last this many bytes
// are kept: a program that writes without end holds no more than that.
constexpr size_t kErrorTextKept = 4096;
// The sample rates a voice may have.
constexpr uint32_t kLowestRate = 4000, kHighestRate = 96000;

// Without a sample for this long in the middle of a run the program hangs.
// Tests make it shorter with KELMORO_MBROLA_STALL_MS.
int StallMs() {
    static const int ms = [] {
        const char* value = std::getenv("KELMORO_MBROLA_STALL_MS");
        const long chosen = value ? std::strtol(value, nullptr, 10) : 0;
        return chosen > 0 && chosen <= 600000 ? static_cast<int>(chosen) : 10000;
    }();
    return ms;
}

// The end of a text, at most kErrorTextKept bytes of it.
std::string LastPart(std::string text) {
    if (text.size() > kErrorTextKept) text.erase(0, text.size() - kErrorTextKept);
    return text;
}

std::string Fixed(double value) {
    char number[64];
    auto end = std::to_chars(number, number + sizeof number, value, std::chars_format::fixed, 6);
    return std::string(number, end.ptr);
}

uint32_t Little(const std::string& bytes, size_t at, size_t size) {
    uint32_t value = 0;
    for (size_t i = 0; i < size; ++i) value |= uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

// Our pairs are "input-name database-phone"; the program's -R list is
// "database-phone input-name".
std::string SwappedPairs(const std::string& pairs) {
    std::vector<std::string> words;
    size_t at = 0;
    while ((at = pairs.find_first_not_of(" \t\r\n", at)) != std::string::npos) {
        size_t end = pairs.find_first_of(" \t\r\n", at);
        words.push_back(pairs.substr(at, end - at));
        at = end;
    }
    std::string out;
    for (size_t i = 0; i + 1 < words.size(); i += 2) out += (out.empty() ? "" : " ") + words[i + 1] + " " + words[i];
    return out;
}

// The samples at a volume ratio, rounded half away from zero and held to 16
// bits; a plain copy at 1.
void CopyAtVolume(const int16_t* in, size_t n, float volume, int16_t* out) {
    if (volume == 1) {
        std::memcpy(out, in, n * sizeof *out);
        return;
    }
    const double ratio = volume;
    for (size_t i = 0; i < n; ++i) {
        const double scaled = std::clamp(in[i] * ratio, -32768.0, 32767.0);
        out[i] = static_cast<int16_t>(scaled + std::copysign(0.5, scaled));
    }
}

} // namespace

void ProgramChannel::SetError(int code, const std::string& text) {
    error_ = code;
    errorText_ = LastPart(text);
}

int ProgramChannel::Start() {
    if (voice_.program.empty() || access(voice_.program.c_str(), X_OK) != 0) {
        SetError(kNoProgram, "the MBROLA program " + voice_.program + " is not installed");
        return kNoProgram;
    }
    if (voice_.database.empty() || access(voice_.database.c_str(), R_OK) != 0) {
        SetError(kBadDatabase, "the MBROLA database " + voice_.database + " is not installed");
        return kBadDatabase;
    }
    if (!Spawn(true)) return error_;
    SetError(kNoError, "");
    return 0;
}

bool ProgramChannel::Spawn(bool waitUntilOpen) {
    child_.Stop();
    header_.clear();
    headerDone_ = false;
    refusal_.clear();
    oddByte_.clear();
    errorLine_.clear();
    lastWords_.clear();
    lastWordsFinal_ = false;
    markers_.clear();
    outputEnded_ = false;
    spoken_ = false;

    std::vector<std::string> argv {voice_.program, "-e"};
    if (voice_.pitchRatio != 1) argv.insert(argv.end(), {"-f", Fixed(voice_.pitchRatio)});
    if (voice_.outputRate > 0) argv.insert(argv.end(), {"-l", std::to_string(voice_.outputRate)});
    if (!voice_.renames.empty()) argv.insert(argv.end(), {"-R", SwappedPairs(voice_.renames)});
    if (!voice_.clones.empty()) argv.insert(argv.end(), {"-C", voice_.clones});
    argv.insert(argv.end(), {voice_.database, "-", "-.wav"});
    std::string why;
    if (!child_.Start(argv, why)) {
        SetError(kNoProgram, why);
        return false;
    }
    // A program started again goes on with the ratios its caller gave.
    if (timeRatio_ != 1 || pitchRatio_ != 1) {
        std::vector<ChildProcess::Chunk> got;
        child_.Send(RatioLines(), got);
        Take(got);
    }
    if (!waitUntilOpen) return true;
    if (WaitUntilOpen()) return true;
    if (error_ == kNoError) SetError(kBadDatabase, "the MBROLA program did not open " + voice_.database);
    return false;
}

// The program writes its WAV header when it first flushes its output, so a
// marker is sent at once: its warning shows the database is open, and the
// header follows it.
bool ProgramChannel::WaitUntilOpen() {
    const uint64_t marker = nextMarker_++;
    markers_.push_back(marker);
    std::vector<ChildProcess::Chunk> got;
    child_.Send(kMarker + std::to_string(marker) + " 0\n#\n", got);
    Take(got);
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartMs);
    while ((!headerDone_ || !markers_.empty()) && !outputEnded_) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        got.clear();
        if (left.count() <= 0 || !child_.Receive(static_cast<int>(left.count()), got)) {
            child_.Stop();
            markers_.clear();
            SetError(kNoProgram, "the MBROLA program did not start within " + std::to_string(kStartMs) + " ms");
            return false;
        }
        Take(got);
    }
    if (outputEnded_) {
        ChildEnded();
        error_ = kBadDatabase;
        return false;
    }
    return rate_ > 0;
}

std::string ProgramChannel::RatioLines() const {
    return ";; T = " + Fixed(timeRatio_) + "\n;; F = " + Fixed(pitchRatio_ * voice_.pitchRatio) + "\n";
}

void ProgramChannel::Take(const std::vector<ChildProcess::Chunk>& chunks) {
    for (const ChildProcess::Chunk& chunk : chunks) {
        if (chunk.stream == ChildProcess::Stream::Output) {
            if (chunk.ended)
                outputEnded_ = true;
            else
                TakeOutput(chunk.bytes);
            continue;
        }
        errorLine_ += chunk.bytes;
        size_t end;
        while ((end = errorLine_.find('\n')) != std::string::npos) {
            TakeErrorLine(errorLine_.substr(0, end));
            errorLine_.erase(0, end + 1);
        }
        // A line without end: only its last part can ever be said.
        errorLine_ = LastPart(std::move(errorLine_));
        if (chunk.ended && !errorLine_.empty()) {
            TakeErrorLine(errorLine_);
            errorLine_.clear();
        }
    }
}

void ProgramChannel::TakeOutput(const std::string& bytes) {
    size_t at = 0;
    if (!headerDone_) {
        at = std::min(kWavHeader - header_.size(), bytes.size());
        header_.append(bytes, 0, at);
        if (header_.size() < kWavHeader) return;
        headerDone_ = true;
        bool wav = header_.compare(0, 4, "RIFF") == 0 && header_.compare(8, 4, "WAVE") == 0 &&
                   Little(header_, 20, 2) == 1 && Little(header_, 22, 2) == 1 && Little(header_, 34, 2) == 16;
        const uint32_t rate = Little(header_, 24, 4);
        if (!wav)
            refusal_ = "the MBROLA program does not write 16-bit mono WAV audio";
        else if (rate < kLowestRate || rate > kHighestRate)
            refusal_ = "the MBROLA program reports a sample rate of " + std::to_string(rate) +
                       " Hz, where a voice has " + std::to_string(kLowestRate) + " to " + std::to_string(kHighestRate) +
                       " Hz";
        if (!refusal_.empty()) {
            child_.Stop();
            outputEnded_ = true;
            return;
        }
        rate_ = static_cast<int>(rate);
    }
    if (audioAt_ == audio_.size()) {
        audio_.clear();
        audioAt_ = 0;
    }
    // Whole samples, the half of one that ended the last piece first.
    const char* data = bytes.data() + at;
    size_t size = bytes.size() - at;
    if (!oddByte_.empty() && size > 0) {
        const std::string pair = oddByte_ + data[0];
        audio_.push_back(static_cast<int16_t>(Little(pair, 0, 2)));
        oddByte_.clear();
        ++data;
        --size;
    }
    const size_t samples = size / 2;
    const size_t from = audio_.size();
    audio_.resize(from + samples);
    if constexpr (std::endian::native == std::endian::little) {
        if (samples > 0) std::memcpy(audio_.data() + from, data, samples * 2);
    } else {
        for (size_t i = 0; i < samples; ++i)
            audio_[from + i] = static_cast<int16_t>(static_cast<unsigned char>(data[2 * i]) |
                                                    static_cast<unsigned char>(data[2 * i + 1]) << 8);
    }
    if (size % 2) oddByte_.assign(1, data[size - 1]);
}

void ProgramChannel::TakeErrorLine(const std::string& raw) {
    std::string line = LastPart(raw);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty()) return;
    if (size_t m = line.find(kMarker); m != std::string::npos) {
        uint64_t number = 0;
        const char* digits = line.c_str() + m + std::strlen(kMarker);
        if (std::from_chars(digits, line.c_str() + line.size(), number).ec == std::errc()) {
            while (!markers_.empty() && markers_.front() <= number) markers_.pop_front();
            return;
        }
    }
    // The first message that is not a warning says why the program ends.
    if (line.rfind("Warning", 0) == 0) {
        if (!lastWordsFinal_) lastWords_ = line;
    } else if (!lastWordsFinal_) {
        lastWords_ = line;
        lastWordsFinal_ = true;
    }
    if (!noError_) SetError(line.find("unknown") != std::string::npos ? kUnknownPhone : kBadLine, line);
}

void ProgramChannel::ChildEnded() {
    // Its last words come on the error stream, which ends with it.
    std::vector<ChildProcess::Chunk> got;
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDyingMs);
    bool errorEnded = false;
    while (!errorEnded && std::chrono::steady_clock::now() < until) {
        got.clear();
        if (!child_.Receive(50, got)) continue;
        for (const auto& c : got) errorEnded |= c.stream == ChildProcess::Stream::Error && c.ended;
        if (got.empty()) break;
        Take(got);
    }
    std::string how = child_.Reap();
    if (!refusal_.empty())
        SetError(kProgramEnded, refusal_);
    else
        SetError(kProgramEnded,
                 "the MBROLA program ended (" + how + ")" + (lastWords_.empty() ? "" : ": " + lastWords_));
    if (!markers_.empty()) runBroken_ = true;
    markers_.clear();
    outputEnded_ = false;
    headerDone_ = false;
    header_.clear();
}

std::string ProgramChannel::Rewrite(const std::string& run) {
    std::string out;
    size_t at = 0;
    while (at < run.size()) {
        size_t end = run.find('\n', at);
        end = end == std::string::npos ? run.size() : end + 1;
        std::string_view line(run.data() + at, end - at);
        at = end;
        PhoneLine parsed = PhoneLine::Parse(line);
        if (parsed.kind == PhoneLine::Kind::PitchRatio) {
            pitchRatio_ = parsed.ratio;
            out += ";; F = " + Fixed(pitchRatio_ * voice_.pitchRatio) + "\n";
            continue;
        }
        if (parsed.kind == PhoneLine::Kind::TimeRatio) timeRatio_ = parsed.ratio;
        out += line;
    }
    return out;
}

int ProgramChannel::Write(const char* text) {
    std::string why;
    const int taken = input_.WriteText(text, why);
    if (taken >= 0) return taken;
    SetError(kLineTooLong, why);
    return kLineTooLong;
}

int ProgramChannel::Flush() {
    input_.Flush();
    std::string run;
    while (std::optional<std::string> part = input_.TakeFlushedRun()) run += *part;
    // A program that died while idle costs this run nothing: it starts again.
    std::vector<ChildProcess::Chunk> got;
    child_.Poll(got);
    Take(got);
    if (outputEnded_) ChildEnded();
    if (!child_.Running() && !Spawn(false)) {
        runBroken_ = true;
        return error_;
    }
    const uint64_t marker = nextMarker_++;
    std::string text = Rewrite(run) + kMarker + std::to_string(marker) + " 0\n#\n";
    markers_.push_back(marker);
    spoken_ = true;
    lastWords_.clear();
    lastWordsFinal_ = false;
    got.clear();
    const bool sent = child_.Send(text, got);
    Take(got);
    if (!sent && !outputEnded_) {
        // It stopped taking input: either it is dying or it hangs.
        got.clear();
        if (!child_.Receive(kDyingMs, got) || (Take(got), !outputEnded_)) {
            child_.Stop();
            SetError(kProgramEnded, "the MBROLA program stopped taking input");
            markers_.clear();
            runBroken_ = true;
            return kProgramEnded;
        }
    }
    if (outputEnded_) ChildEnded();
    return 1;
}

int ProgramChannel::Read(int16_t* out, int wanted) {
    if (!out || wanted <= 0) return 0;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point stallAt = Clock::now() + std::chrono::milliseconds(StallMs());
    for (;;) {
        if (audioAt_ < audio_.size()) {
            const size_t n = std::min(audio_.size() - audioAt_, static_cast<size_t>(wanted));
            CopyAtVolume(audio_.data() + audioAt_, n, volume_, out);
            audioAt_ += n;
            return static_cast<int>(n);
        }
        if (markers_.empty()) {
            if (!runBroken_) return 0;
            runBroken_ = false;
            return kProgramEnded;
        }
        // Only samples count: warnings without end are no sign of life.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(stallAt - Clock::now()).count();
        std::vector<ChildProcess::Chunk> got;
        if (left <= 0 || !child_.Receive(static_cast<int>(left), got)) {
            child_.Stop();
            SetError(kProgramEnded, "the MBROLA program gave no sample for " + std::to_string(StallMs()) + " ms" +
                                        (lastWords_.empty() ? "" : " (its last words: " + lastWords_ + ")"));
            markers_.clear();
            runBroken_ = true;
            continue;
        }
        Take(got);
        if (outputEnded_) ChildEnded();
    }
}

void ProgramChannel::Reset() {
    input_.Clear();
    audio_.clear();
    audioAt_ = 0;
    markers_.clear();
    runBroken_ = false;
    // What is in flight dies with the program, and the next utterance starts
    // as a new voice's would.
    if (spoken_ || !child_.Running()) Spawn(false);
}

void ProgramChannel::Reopen() {
    const bool inFlight = !markers_.empty();
    input_.Clear();
    audio_.clear();
    audioAt_ = 0;
    runBroken_ = false;
    timeRatio_ = pitchRatio_ = 1;
    if (inFlight || !child_.Running()) {
        Spawn(false);
        return;
    }
    std::vector<ChildProcess::Chunk> got;
    child_.Send(RatioLines(), got);
    Take(got);
}

void ProgramChannel::Close() {
    child_.Stop();
    input_.Clear();
    audio_.clear();
    audioAt_ = 0;
    markers_.clear();
    header_.clear();
    headerDone_ = false;
    oddByte_.clear();
    runBroken_ = false;
    spoken_ = false;
}

} // namespace kel::mbrola
