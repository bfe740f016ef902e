#include "platform/win/profile_cache.h"

#include <atomic>
#include <cerrno>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/text/utf.h"

namespace kel::win {
namespace {

struct ThreadScope {
    int depth = 0;
    std::map<std::wstring, std::shared_ptr<const ProfileFile>> files; // null: could not be read
};

thread_local ThreadScope t_scope;
std::atomic<unsigned long> g_reads {0};

std::shared_ptr<const ProfileFile> ReadFile(const std::wstring& path) {
    ++g_reads;
    const int fd = open(text::WideToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    std::string bytes;
    bool ok = fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
    char block[65536];
    while (ok) {
        const ssize_t n = read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        bytes.append(block, static_cast<size_t>(n));
    }
    close(fd);
    if (!ok) return nullptr;
    return std::make_shared<const ProfileFile>(ProfileFile::Parse(DecodeProfileBytes(bytes)));
}

} // namespace

ProfileReadScope::ProfileReadScope() { ++t_scope.depth; }

ProfileReadScope::~ProfileReadScope() {
    if (--t_scope.depth == 0) t_scope.files.clear();
}

std::shared_ptr<const ProfileFile> ReadProfile(const std::wstring& path) {
    if (t_scope.depth == 0) return ReadFile(path);
    auto found = t_scope.files.find(path);
    if (found != t_scope.files.end()) return found->second;
    return t_scope.files[path] = ReadFile(path);
}

void ForgetProfile(const std::wstring& path) { t_scope.files.erase(path); }

unsigned long ProfileReadCount() { return g_reads; }

} // namespace kel::win
