#pragma once
// The one synthesis channel behind the library's functions: the open voice
// database, the input queue, the ratios and the audio not yet read.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/mbrola/formant_synth.h"
#include "platform/mbrola/input_queue.h"
#include "platform/mbrola/voice_database.h"

namespace kel::mbrola {

enum ErrorCode {
    kNoError = 0,
    kNoDatabase = -1,
    kBadDatabase = -2,
    kUnknownPhone = -3,
    kBadLine = -4,
    kLineTooLong = -5,
    kBadArgument = -6,
    kNoProgram = -7,    // the MBROLA program is not there or does not start
    kProgramEnded = -8, // the MBROLA program died or stopped answering
};

class MbrolaChannel {
public:
    static constexpr size_t kQueueCapacity = 8192; // characters

    // 0, or an error code below 0 (the channel then has no database).
    int Init(const std::string& database, const char* renames = nullptr, const char* clones = nullptr);
    void Close();
    // Characters taken, 0 when there is no room now, below 0 when the text can
    // never be taken (longer than the queue) or there is no database.
    int Write(const char* text);
    int Flush();
    // Samples read, 0 when none is ready, below 0 without a database.
    int Read(int16_t* out, int wanted);
    void Reset();

    int Frequency() const { return rate_; }
    void SetFrequency(int hz);
    float VolumeRatio() const { return volume_; }
    void SetVolumeRatio(float ratio);
    void SetNoError(bool noError) { noError_ = noError; }
    bool NoError() const { return noError_; }
    int LastError() const { return error_; }
    const std::string& LastErrorText() const { return errorText_; }
    const VoiceDatabase* Database() const { return db_ ? &*db_ : nullptr; }

private:
    bool StartNextRun();
    void SetError(int code, const std::string& text);

    std::optional<VoiceDatabase> db_;
    std::unique_ptr<FormantSynth> synth_;
    InputQueue input_ {kQueueCapacity};
    std::vector<float> rendered_;
    size_t renderedAt_ = 0;
    int rate_ = 16000;
    double timeRatio_ = 1;
    double pitchRatio_ = 1;
    float volume_ = 1;
    bool noError_ = false;
    int error_ = kNoError;
    std::string errorText_;
};

} // namespace kel::mbrola
