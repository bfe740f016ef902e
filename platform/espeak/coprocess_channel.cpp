#include "platform/espeak/coprocess_channel.h"

#include <dlfcn.h>

#include <chrono>
#include <cstdio>

namespace kel::espeak {
namespace {

// The co-process's program: in the folder of the module that holds this code.
std::string ProgramPath() {
    Dl_info self {};
    std::string folder;
    if (dladdr(reinterpret_cast<void*>(&ProgramPath), &self) && self.dli_fname) {
        folder = self.dli_fname;
        const size_t slash = folder.rfind('/');
        folder = slash == std::string::npos ? std::string("./") : folder.substr(0, slash + 1);
    }
    return folder + "kel-espeak-coprocess";
}

} // namespace

bool CoprocessChannel::Start(std::string& error) {
    if (child_.Running()) return true;
    buffer_.clear();
    chunks_.clear();
    outputEnded_ = false;
    return child_.Start({ProgramPath()}, error);
}

void CoprocessChannel::Stop() {
    child_.Stop();
    buffer_.clear();
}

void CoprocessChannel::Lost(const std::string& how) {
    ended_ = how;
    Stop();
}

void CoprocessChannel::TakeChunks() {
    for (process::ChildProcess::Chunk& chunk : chunks_) {
        if (chunk.stream == process::ChildProcess::Stream::Error) {
            if (!chunk.bytes.empty()) {
                std::fwrite(chunk.bytes.data(), 1, chunk.bytes.size(), stderr);
                std::fflush(stderr);
            }
        } else if (chunk.ended) {
            outputEnded_ = true;
        } else {
            buffer_ += chunk.bytes;
        }
    }
    chunks_.clear();
}

bool CoprocessChannel::Alive() {
    if (!child_.Running()) return false;
    child_.Receive(0, chunks_);
    TakeChunks();
    if (!outputEnded_) return true;
    Lost(child_.Reap());
    return false;
}

bool CoprocessChannel::Send(wire::Writer& message) {
    if (!child_.Running()) return false;
    const bool sent = child_.Send(message.Bytes(), chunks_);
    TakeChunks();
    if (!sent) {
        // Ended, its output ends too, and how it ended is known; otherwise
        // it stopped taking what it is sent.
        while (!outputEnded_ && child_.Receive(100, chunks_) && !chunks_.empty()) TakeChunks();
        if (outputEnded_)
            Lost(child_.Reap());
        else
            Lost("stopped taking its input");
    }
    return sent;
}

std::optional<wire::Message> CoprocessChannel::Receive(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        bool broken = false;
        if (std::optional<wire::Message> message = wire::TakeMessage(buffer_, broken)) return message;
        if (!child_.Running()) return std::nullopt;
        if (broken) {
            Lost("wrote what is no message");
            return std::nullopt;
        }
        if (outputEnded_) {
            // Its error stream may hold its last words: take them, then reap.
            while (child_.Receive(100, chunks_) && !chunks_.empty()) TakeChunks();
            Lost(child_.Reap());
            return std::nullopt;
        }
        // eSpeak answers within a fraction of a millisecond: looking again
        // for that long costs less than being woken when it comes.
        for (auto spin = std::chrono::steady_clock::now() + std::chrono::microseconds(2000);
             chunks_.empty() && std::chrono::steady_clock::now() < spin;)
            child_.Receive(0, chunks_);
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (!chunks_.empty()) {
            TakeChunks();
            continue;
        }
        if (left <= 0 || !child_.Receive(static_cast<int>(left), chunks_)) {
            Lost("stopped answering for " + std::to_string(timeoutMs / 1000) + " s");
            return std::nullopt;
        }
        TakeChunks();
    }
}

} // namespace kel::espeak
