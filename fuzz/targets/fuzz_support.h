#pragma once
// What the readers' fuzz targets share: the input written where a reader
// expects a file, the good files a reader must still load after refusing
// one, and a hard stop for a broken promise (libFuzzer reports the abort with
// the input that caused it).
//
// The runner (fuzz/run.sh) sets FUZZ_RUNTIME to the build's runtime folder
// (the shipped data), FUZZ_FIXTURES to the folder of the tests' compiled
// fixture lexicon, and TMPDIR, KELMORO_USER_DIR and KELMORO_REGISTRY_DIR to
// folders of the target's own.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/text/utf.h"

namespace fuzz {

[[noreturn]] inline void Broken(const char* what) {
    std::fprintf(stderr, "fuzz target: %s\n", what);
    std::abort();
}

inline void Expect(bool ok, const char* what) {
    if (!ok) Broken(what);
}

inline std::string Env(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) {
        std::fprintf(stderr, "fuzz target: %s is not set (run the targets through fuzz/run.sh)\n", name);
        std::abort();
    }
    return value;
}

// A folder of this process's own inside TMPDIR.
inline const std::filesystem::path& Scratch() {
    static const std::filesystem::path dir = [] {
        const char* temp = std::getenv("TMPDIR");
        std::filesystem::path d = std::filesystem::path(temp && *temp ? temp : "/tmp") /
                                  ("fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "fuzz target: cannot read %s\n", path.c_str());
        std::abort();
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::filesystem::path WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) Broken("the input could not be written");
    return path;
}

// The fuzz input as the file `name` in the scratch folder.
inline std::filesystem::path WriteInput(const char* name, const uint8_t* data, size_t size) {
    return WriteBytes(Scratch() / name, std::string_view(reinterpret_cast<const char*>(data), size));
}

inline std::wstring Wide(const std::filesystem::path& path) { return kel::text::Utf8ToWide(path.string()); }

inline std::filesystem::path Shipped(const char* name) { return std::filesystem::path(Env("FUZZ_RUNTIME")) / name; }
inline std::filesystem::path Fixture(const char* name) { return std::filesystem::path(Env("FUZZ_FIXTURES")) / name; }

} // namespace fuzz
