#pragma once
// PLACEHOLDER until the Eloquence thread is built (a later issue): it starts
// no thread and creates no synthesizer, so English words are not spoken yet.
// It keeps the requests the engine sends, in order, so the start-up and the
// settings changes that reach it can be checked.
#include <cstdint>
#include <string>
#include <vector>

class CThreadEloquance {
public:
    // The thread's start: a real one throws sembrel::EngineError
    // (engine_error.h) when the thread cannot be started within its time limit.
    void Start() { requests_.push_back("start"); }
    void CreateSynth(int32_t voice, int32_t dialect) {
        requests_.push_back("create " + std::to_string(voice) + " " + std::to_string(dialect));
    }
    void SetParameter(int32_t parameter, int32_t value) {
        requests_.push_back("param " + std::to_string(parameter) + " " + std::to_string(value));
    }
    void SetOutputFormat(uint32_t rate, uint32_t channels) {
        requests_.push_back("format " + std::to_string(rate) + " " + std::to_string(channels));
    }
    void Destroy() { requests_.push_back("destroy"); }
    // Never throws and never waits without bound.
    void Stop() noexcept {}
    // Stops a running English job; nothing runs yet.
    void Abort() {}

    const std::vector<std::string>& Requests() const { return requests_; }

private:
    std::vector<std::string> requests_;
};
