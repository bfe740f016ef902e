#include "platform/win/profile_cache.h"

#include <atomic>
#include <map>

#include "platform/files/input_file.h"
#include "platform/text/utf.h"

namespace kel::win {
namespace {

// A file's parse (null: it could not be read) and why it could not.
struct Reading {
    std::shared_ptr<const ProfileFile> file;
    std::string problem;
};

struct ThreadScope {
    int depth = 0;
    std::map<std::wstring, Reading> files;
};

thread_local ThreadScope t_scope;
std::atomic<unsigned long> g_reads {0};

Reading ReadFile(const std::wstring& path) {
    ++g_reads;
    files::InputFile read = files::ReadInputFile(text::WideToUtf8(path), files::kProfileBound);
    if (!read.Read()) return {nullptr, read.status == files::ReadStatus::Missing ? std::string() : read.problem};
    return {std::make_shared<const ProfileFile>(ProfileFile::Parse(DecodeProfileBytes(read.bytes))), {}};
}

Reading ReadScoped(const std::wstring& path) {
    if (t_scope.depth == 0) return ReadFile(path);
    auto found = t_scope.files.find(path);
    if (found != t_scope.files.end()) return found->second;
    return t_scope.files[path] = ReadFile(path);
}

} // namespace

ProfileReadScope::ProfileReadScope() { ++t_scope.depth; }

ProfileReadScope::~ProfileReadScope() {
    if (--t_scope.depth == 0) t_scope.files.clear();
}

std::shared_ptr<const ProfileFile> ReadProfile(const std::wstring& path) { return ReadScoped(path).file; }

std::string ProfileProblem(const std::wstring& path) { return ReadScoped(path).problem; }

void ForgetProfile(const std::wstring& path) { t_scope.files.erase(path); }

unsigned long ProfileReadCount() { return g_reads; }

} // namespace kel::win
