#include "platform/mbrola/program_version.h"

#include <climits>
#include <cstdlib>

#include "platform/process/child_process.h"

namespace kel::mbrola {

using process::ChildProcess;

namespace {

constexpr int kWaitMs = 2000;

// What a short-lived command writes on both its streams.
std::string Run(const std::vector<std::string>& argv) {
    ChildProcess child;
    std::string why, text;
    if (!child.Start(argv, why)) return "";
    int ended = 0;
    while (ended < 2) {
        std::vector<ChildProcess::Chunk> got;
        if (!child.Receive(kWaitMs, got)) break;
        for (const auto& chunk : got) {
            text += chunk.bytes;
            ended += chunk.ended;
        }
    }
    child.Stop();
    return text;
}

std::string FirstLine(const std::string& text) {
    size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return "";
    size_t end = text.find_first_of("\r\n", start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// "3.3+dfsg-9" -> "3.3", "1:2.0-1" -> "2.0".
std::string UpstreamVersion(std::string version) {
    if (size_t colon = version.find(':'); colon != std::string::npos) version.erase(0, colon + 1);
    if (size_t plus = version.find('+'); plus != std::string::npos) version.resize(plus);
    if (size_t dash = version.rfind('-'); dash != std::string::npos) version.resize(dash);
    return version;
}

std::string PackagedVersion(const std::string& program) {
    char real[PATH_MAX];
    if (!realpath(program.c_str(), real)) return "";
    // "mbrola: /usr/bin/mbrola"
    std::string owner = FirstLine(Run({"dpkg-query", "--search", real}));
    size_t colon = owner.find(": ");
    if (colon == std::string::npos || owner.find(' ') < colon) return "";
    std::string version = FirstLine(Run({"dpkg-query", "--show", "--showformat=${Version}", owner.substr(0, colon)}));
    if (version.empty() || version.find(' ') != std::string::npos) return "";
    return UpstreamVersion(version);
}

// " MBROLA 3.02b - speech synthesizer"
std::string BannerVersion(const std::string& program) {
    std::string banner = Run({program});
    size_t at = banner.find("MBROLA ");
    if (at == std::string::npos) return "";
    at += 7;
    size_t end = banner.find_first_of(" \t\r\n", at);
    return banner.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

} // namespace

std::string ProgramVersion(const std::string& program) {
    std::string version = PackagedVersion(program);
    if (version.empty()) version = BannerVersion(program);
    return version.empty() ? "MBROLA" : "MBROLA " + version;
}

} // namespace kel::mbrola
