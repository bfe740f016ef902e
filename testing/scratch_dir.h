#pragma once
// A fresh folder per test, removed afterwards; files written into it by name.
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "platform/text/utf.h"

namespace kel::testing {

class ScratchDir {
public:
    explicit ScratchDir(std::string_view name) {
        const char* root = std::getenv("KELMORO_TEST_ROOT");
        std::filesystem::path base = root ? root : std::filesystem::temp_directory_path() / "kelmoro-tests";
        path_ = base / (std::string(name) + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The folder as a wide path ending in '/'.
    std::wstring Folder() const { return text::Utf8ToWide(path_.string()) + L"/"; }
    std::wstring File(std::string_view name) const { return text::Utf8ToWide((path_ / name).string()); }

    std::wstring Write(std::string_view name, std::string_view bytes) const {
        std::filesystem::path p = path_ / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return text::Utf8ToWide(p.string());
    }

    std::string Read(std::string_view name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

} // namespace kel::testing
