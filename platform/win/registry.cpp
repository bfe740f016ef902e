#include "platform/win/registry.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/input_file.h"
#include "platform/files/temporary_file.h"
#include "platform/text/utf.h"
#include "platform/win/known_folders.h"
#include "platform/win/last_error.h"
#include "platform/win/registry_tree.h"

struct RegistryKeyHandle {
    int root;
    std::wstring path;
    REGSAM access;
};

using kel::win::RegistryKey;
using kel::win::RegistryTree;
using kel::win::RegistryValue;

namespace {

constexpr int kClassesRoot = 0, kCurrentUser = 1, kLocalMachine = 2;
const char* const kRootNames[] = {"HKCR", "HKCU", "HKLM"};
const wchar_t* const kRootTitles[] = {L"Kelmoro registry store: HKEY_CLASSES_ROOT",
                                      L"Kelmoro registry store: HKEY_CURRENT_USER",
                                      L"Kelmoro registry store: HKEY_LOCAL_MACHINE"};
constexpr REGSAM kWriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK | 0x10000 | 0x40000 | 0x80000;

// One lock for every registry call of the process; the file lock below
// extends it to other processes.
std::mutex g_mutex;
std::set<HKEY> g_handles;
std::wstring g_folder;
std::optional<bool> g_unprivileged;

struct Target {
    int root = -1;
    std::wstring path;
    REGSAM access = 0;
};

std::optional<Target> Resolve(HKEY key) {
    auto value = reinterpret_cast<uintptr_t>(key);
    if (value >= 0x80000000u && value <= 0x80000002u)
        return Target {static_cast<int>(value - 0x80000000u), L"", KEY_ALL_ACCESS};
    if (g_handles.count(key)) return Target {key->root, key->path, key->access};
    return std::nullopt;
}

bool Unprivileged() {
    if (g_unprivileged) return *g_unprivileged;
    const char* v = std::getenv("KELMORO_REGISTRY_UNPRIVILEGED");
    return v && std::strcmp(v, "1") == 0;
}

bool Denied(int root, REGSAM wanted) { return root == kLocalMachine && Unprivileged() && (wanted & kWriteRights); }

std::wstring Folder() {
    if (!g_folder.empty()) return g_folder;
    if (const char* env = std::getenv("KELMORO_REGISTRY_DIR"); env && *env) {
        std::wstring f = kel::text::Utf8ToWide(env);
        return f.back() == L'/' ? f : f + L'/';
    }
    // This library's folder stays while it is loaded: resolved once, not at every call.
    static const int anchor = 0;
    static const std::wstring module = kel::win::ModuleFolder(&anchor);
    if (module.empty()) return L"";
    std::filesystem::path p = std::filesystem::path(kel::text::WideToUtf8(module)) / ".." / "registry";
    return kel::text::Utf8ToWide(p.lexically_normal().string()) + L"/";
}

// The key path below base named by subKey; none when a part is empty or holds
// a control character.
std::optional<std::wstring> Join(const std::wstring& base, LPCWSTR subKey) {
    std::wstring_view sub = subKey ? subKey : L"";
    while (!sub.empty() && sub.back() == L'\\') sub.remove_suffix(1);
    if (sub.empty()) return base;
    size_t start = 0;
    while (true) {
        size_t end = sub.find(L'\\', start);
        std::wstring_view part = sub.substr(start, end == std::wstring_view::npos ? sub.size() - start : end - start);
        if (part.empty()) return std::nullopt;
        for (wchar_t c : part)
            if (c < 0x20) return std::nullopt;
        if (end == std::wstring_view::npos) break;
        start = end + 1;
    }
    return base.empty() ? std::wstring(sub) : base + L"\\" + std::wstring(sub);
}

// Which file a root was read from: a writer replaces the file (a new one is
// renamed into place) and counts one more generation in the lock file, and
// any other change shows in the file's times or size.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified {};
    timespec changed {};
    uint64_t generation = 0;

    static FileIdentity Of(const struct stat& st, uint64_t generation) {
        return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim, generation};
    }
    bool operator==(const FileIdentity& o) const {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec && generation == o.generation;
    }
};

// The last tree read or written of each root, so that the many calls of one
// start read a root's file once. Used under g_mutex.
struct CachedRoot {
    std::string file;
    FileIdentity identity;
    RegistryTree tree;
};
std::optional<CachedRoot> g_cache[3];

// The last store file refused and why it could not be read. Used under g_mutex.
std::wstring g_storeFile;
std::wstring g_storeProblem;

uint64_t ReadGeneration(int lock) {
    uint64_t generation = 0;
    return ::pread(lock, &generation, sizeof generation, 0) == static_cast<ssize_t>(sizeof generation) ? generation : 0;
}

// A root's file held under its lock for the length of one call. A reader
// gets the cached tree while the file is the one it was read from.
class RootFile {
public:
    RootFile(int root, bool write) : root_(root), write_(write) {
        std::wstring folder = Folder();
        if (folder.empty()) {
            status_ = ERROR_PATH_NOT_FOUND;
            return;
        }
        folder_ = kel::text::WideToUtf8(folder);
        file_ = folder_ + kRootNames[root] + ".reg";
        if (write) {
            std::error_code ec;
            std::filesystem::create_directories(folder_, ec);
        }
        lock_ = ::open((folder_ + kRootNames[root] + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (lock_ < 0 && write) {
            status_ = ERROR_ACCESS_DENIED;
            return;
        }
        if (lock_ >= 0) flock(lock_, write ? LOCK_EX : LOCK_SH);
        generation_ = lock_ >= 0 ? ReadGeneration(lock_) : 0;

        std::optional<CachedRoot>& cached = g_cache[root_];
        struct stat st {};
        const bool exists = ::stat(file_.c_str(), &st) == 0;
        if (!write && lock_ >= 0 && exists && cached && cached->file == file_ &&
            cached->identity == FileIdentity::Of(st, generation_)) {
            tree_ = &cached->tree;
            return;
        }
        kel::files::InputFile read;
        const int fd = kel::files::OpenInputFile(file_, kel::files::kRegistryBound, read);
        if (fd < 0 && read.status == kel::files::ReadStatus::Missing) {
            own_ = RegistryTree();
            tree_ = &*own_;
            return;
        }
        bool known = false;
        if (fd >= 0) {
            known = ::fstat(fd, &st) == 0;
            read = kel::files::ReadOpenedInputFile(fd, kel::files::kRegistryBound);
            ::close(fd);
        }
        if (read.Read()) {
            size_t badLine = 0;
            own_ = RegistryTree::Parse(kel::text::Utf8ToWide(read.bytes), &badLine);
            if (!own_)
                read.problem = "it is not a registry store file (line " + std::to_string(badLine) +
                               " is neither a key nor a value)";
        }
        // A store that cannot be read or parsed is neither read nor overwritten.
        if (!own_) {
            g_storeFile = kel::text::Utf8ToWide(file_);
            g_storeProblem = kel::text::Utf8ToWide(read.problem);
            status_ = ERROR_BADDB;
            return;
        }
        tree_ = &*own_;
        if (!write && lock_ >= 0 && known) cached = CachedRoot {file_, FileIdentity::Of(st, generation_), *own_};
    }
    ~RootFile() {
        if (lock_ >= 0) ::close(lock_);
    }
    RootFile(const RootFile&) = delete;
    RootFile& operator=(const RootFile&) = delete;

    DWORD Status() const { return status_; }
    RegistryTree& Tree() { return *tree_; }

    DWORD Save() {
        std::optional<CachedRoot>& cached = g_cache[root_];
        cached.reset();
        std::string text = kel::text::WideToUtf8(tree_->Serialize(kRootTitles[root_]));
        // A writer killed before its rename left its file; this one holds the lock now.
        kel::files::RemoveStaleTemporaryFiles(file_);
        std::string temp;
        int fd = kel::files::CreateTemporaryFile(file_, 0644, temp);
        if (fd < 0) return ERROR_ACCESS_DENIED;
        bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ok = ::fsync(fd) == 0 && ok;
        ok = ::close(fd) == 0 && ok;
        if (!ok || ::rename(temp.c_str(), file_.c_str()) != 0) {
            ::unlink(temp.c_str());
            return ERROR_WRITE_FAULT;
        }
        // Readers of other processes see the new generation and read the file again.
        const uint64_t generation = generation_ + 1;
        struct stat st {};
        if (write_ && lock_ >= 0 &&
            ::pwrite(lock_, &generation, sizeof generation, 0) == static_cast<ssize_t>(sizeof generation) &&
            ::stat(file_.c_str(), &st) == 0)
            cached = CachedRoot {file_, FileIdentity::Of(st, generation), *tree_};
        return ERROR_SUCCESS;
    }

private:
    int root_;
    bool write_;
    std::string folder_;
    std::string file_;
    int lock_ = -1;
    uint64_t generation_ = 0;
    DWORD status_ = ERROR_SUCCESS;
    std::optional<RegistryTree> own_;
    RegistryTree* tree_ = nullptr;
};

HKEY NewHandle(int root, std::wstring path, REGSAM access) {
    HKEY h = new RegistryKeyHandle {root, std::move(path), access};
    g_handles.insert(h);
    return h;
}

LSTATUS Finish(LSTATUS status) {
    SetLastError(static_cast<DWORD>(status));
    return status;
}

bool IsText(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

} // namespace

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM access, HKEY* result) {
    std::lock_guard lock(g_mutex);
    if (!result) return Finish(ERROR_INVALID_PARAMETER);
    *result = nullptr;
    std::optional<Target> t = Resolve(key);
    if (!t) return Finish(ERROR_INVALID_HANDLE);
    std::optional<std::wstring> path = Join(t->path, subKey);
    if (!path) return Finish(ERROR_INVALID_PARAMETER);
    RootFile file(t->root, false);
    if (file.Status()) return Finish(file.Status());
    if (!file.Tree().Find(*path)) return Finish(ERROR_FILE_NOT_FOUND);
    if (Denied(t->root, access)) return Finish(ERROR_ACCESS_DENIED);
    *result = NewHandle(t->root, *path, access);
    return Finish(ERROR_SUCCESS);
}

LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM access, void*, HKEY* result,
                        DWORD* disposition) {
    std::lock_guard lock(g_mutex);
    if (!result) return Finish(ERROR_INVALID_PARAMETER);
    *result = nullptr;
    std::optional<Target> t = Resolve(key);
    if (!t) return Finish(ERROR_INVALID_HANDLE);
    std::optional<std::wstring> path = Join(t->path, subKey);
    if (!path) return Finish(ERROR_INVALID_PARAMETER);
    if (Denied(t->root, access)) return Finish(ERROR_ACCESS_DENIED);
    {
        RootFile reader(t->root, false);
        if (reader.Status()) return Finish(reader.Status());
        if (reader.Tree().Find(*path)) {
            if (disposition) *disposition = REG_OPENED_EXISTING_KEY;
            *result = NewHandle(t->root, *path, access);
            return Finish(ERROR_SUCCESS);
        }
    }
    if (!(t->access & KEY_CREATE_SUB_KEY) || Denied(t->root, KEY_CREATE_SUB_KEY)) return Finish(ERROR_ACCESS_DENIED);
    RootFile file(t->root, true);
    if (file.Status()) return Finish(file.Status());
    bool created = false;
    file.Tree().Create(*path, &created);
    if (created)
        if (DWORD saved = file.Save()) return Finish(saved);
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = NewHandle(t->root, *path, access);
    return Finish(ERROR_SUCCESS);
}

LSTATUS RegSetValueExW(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
    std::lock_guard lock(g_mutex);
    std::optional<Target> t = Resolve(key);
    if (!t) return Finish(ERROR_INVALID_HANDLE);
    if (!(t->access & KEY_SET_VALUE) || Denied(t->root, KEY_SET_VALUE)) return Finish(ERROR_ACCESS_DENIED);
    if (!data && size) return Finish(ERROR_INVALID_PARAMETER);
    RegistryValue value;
    value.name = name ? name : L"";
    value.type = type;
    if (IsText(type)) {
        size_t count = size / sizeof(wchar_t);
        if (count) value.text.assign(reinterpret_cast<const wchar_t*>(data), count);
        if (!value.text.empty() && value.text.back() == L'\0') value.text.pop_back();
    } else if (size) {
        value.bytes.assign(data, data + size);
    }
    RootFile file(t->root, true);
    if (file.Status()) return Finish(file.Status());
    RegistryKey* k = file.Tree().Find(t->path);
    if (!k) return Finish(ERROR_KEY_DELETED);
    if (RegistryValue* old = RegistryTree::FindValue(*k, value.name))
        *old = std::move(value);
    else
        k->values.push_back(std::move(value));
    return Finish(file.Save());
}

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR name, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
    std::lock_guard lock(g_mutex);
    std::optional<Target> t = Resolve(key);
    if (!t) return Finish(ERROR_INVALID_HANDLE);
    if (!(t->access & KEY_QUERY_VALUE)) return Finish(ERROR_ACCESS_DENIED);
    if (data && !size) return Finish(ERROR_INVALID_PARAMETER);
    RootFile file(t->root, false);
    if (file.Status()) return Finish(file.Status());
    RegistryKey* k = file.Tree().Find(t->path);
    if (!k) return Finish(ERROR_KEY_DELETED);
    RegistryValue* v = RegistryTree::FindValue(*k, name ? name : L"");
    if (!v) return Finish(ERROR_FILE_NOT_FOUND);
    std::vector<BYTE> bytes = v->bytes;
    if (IsText(v->type)) {
        bytes.resize((v->text.size() + 1) * sizeof(wchar_t));
        std::memcpy(bytes.data(), v->text.c_str(), bytes.size());
    }
    if (type) *type = v->type;
    if (!size) return Finish(ERROR_SUCCESS);
    DWORD needed = static_cast<DWORD>(bytes.size());
    if (data && *size < needed) {
        *size = needed;
        return Finish(ERROR_MORE_DATA);
    }
    if (data && needed) std::memcpy(data, bytes.data(), needed);
    *size = needed;
    return Finish(ERROR_SUCCESS);
}

LSTATUS RegDeleteValueW(HKEY key, LPCWSTR name) {
    std::lock_guard lock(g_mutex);
    std::optional<Target> t = Resolve(key);
    if (!t) return Finish(ERROR_INVALID_HANDLE);
    if (!(t->access & KEY_SET_VALUE) || Denied(t->root, KEY_SET_VALUE)) return Finish(ERROR_ACCESS_DENIED);
    RootFile file(t->root, true);
    if (file.Status()) return Finish(file.Status());
    RegistryKey* k = file.Tree().Find(t->path);
    if (!k) return Finish(ERROR_KEY_DELETED);
    RegistryValue* v = RegistryTree::FindValue(*k, name ? name : L"");
    if (!v) return Finish(ERROR_FILE_NOT_FOUND);
    k->values.erase(k->values.begin() + (v - k->values.data()));
    return Finish(file.Save());
}

namespace {

LSTATUS DeleteKey(HKEY key, LPCWSTR subKey, bool tree) {
    std::lock_guard lock(g_mutex);
    std::optional<Target> t = Resolve(key);
    if (!t) return Finish(ERROR_INVALID_HANDLE);
    std::optional<std::wstring> path = Join(t->path, subKey);
    if (!path) return Finish(ERROR_INVALID_PARAMETER);
    if (Denied(t->root, KEY_SET_VALUE)) return Finish(ERROR_ACCESS_DENIED);
    RootFile file(t->root, true);
    if (file.Status()) return Finish(file.Status());
    RegistryKey* k = file.Tree().Find(*path);
    if (!k) return Finish(ERROR_FILE_NOT_FOUND);
    if (path->empty() || *path == t->path) {
        // Deleting the tree of an open key empties it but keeps the key.
        if (!tree) return Finish(ERROR_ACCESS_DENIED);
        k->values.clear();
        for (const std::wstring& child : file.Tree().Children(*path))
            file.Tree().RemoveTree(path->empty() ? child : *path + L"\\" + child);
    } else {
        if (!tree && file.Tree().HasChildren(*path)) return Finish(ERROR_ACCESS_DENIED);
        file.Tree().RemoveTree(*path);
    }
    return Finish(file.Save());
}

} // namespace

LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR subKey) { return DeleteKey(key, subKey, false); }
LSTATUS RegDeleteTreeW(HKEY key, LPCWSTR subKey) { return DeleteKey(key, subKey, true); }

LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, DWORD* nameLength, DWORD*, LPWSTR, DWORD*, void*) {
    std::lock_guard lock(g_mutex);
    std::optional<Target> t = Resolve(key);
    if (!t) return Finish(ERROR_INVALID_HANDLE);
    if (!(t->access & KEY_ENUMERATE_SUB_KEYS)) return Finish(ERROR_ACCESS_DENIED);
    if (!name || !nameLength) return Finish(ERROR_INVALID_PARAMETER);
    RootFile file(t->root, false);
    if (file.Status()) return Finish(file.Status());
    if (!file.Tree().Find(t->path)) return Finish(ERROR_KEY_DELETED);
    std::vector<std::wstring> children = file.Tree().Children(t->path);
    if (index >= children.size()) return Finish(ERROR_NO_MORE_ITEMS);
    const std::wstring& child = children[index];
    if (child.size() + 1 > *nameLength) return Finish(ERROR_MORE_DATA);
    std::copy(child.begin(), child.end(), name);
    name[child.size()] = 0;
    *nameLength = static_cast<DWORD>(child.size());
    return Finish(ERROR_SUCCESS);
}

LSTATUS RegCloseKey(HKEY key) {
    std::lock_guard lock(g_mutex);
    auto value = reinterpret_cast<uintptr_t>(key);
    if (value >= 0x80000000u && value <= 0x80000002u) return Finish(ERROR_SUCCESS);
    if (!g_handles.erase(key)) return Finish(ERROR_INVALID_HANDLE);
    delete key;
    return Finish(ERROR_SUCCESS);
}

namespace kel::win {

void SetRegistryFolder(const std::wstring& folder) {
    std::lock_guard lock(g_mutex);
    g_folder = folder.empty() || folder.back() == L'/' ? folder : folder + L'/';
}

std::wstring RegistryFolder() {
    std::lock_guard lock(g_mutex);
    return Folder();
}

std::wstring RegistryStoreProblem() {
    std::lock_guard lock(g_mutex);
    return g_storeProblem;
}

std::wstring RegistryStoreRefusedFile() {
    std::lock_guard lock(g_mutex);
    return g_storeFile;
}

void SetRegistryUnprivileged(bool unprivileged) {
    std::lock_guard lock(g_mutex);
    g_unprivileged = unprivileged;
}

} // namespace kel::win
