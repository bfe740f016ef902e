#include "dravik/shared/lexicon/lexicon_image.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <vector>

#include "dravik/shared/files/mapped_file.h"
#include "platform/files/input_file.h"
#include "platform/text/utf.h"

namespace Tst {
namespace {

constexpr char kMagic[8] = {'K', 'L', 'X', 'T', 'R', 'E', 'E', '1'};
constexpr uint32_t kByteOrder = 0x01020304u;

// The file: this header, then the lexicon tree and the tree of its bound
// entries, each a TreeHeader followed by its nodes, records, narrow and wide
// text pools, texts of their own (a length, then 32-bit characters) and tags
// (a length, then bytes). Every number is in the machine's own byte order,
// which kByteOrder checks.
struct Header {
    char magic[8];
    uint32_t byteOrder;
    uint32_t nodeBytes;
    uint32_t recordBytes;
    uint32_t lexiconFlags;
    uint32_t variants;
    int32_t highestCode;
    uint64_t lexiconBytes;
    uint64_t lexiconHash;
};
static_assert(std::is_trivially_copyable_v<Header> && sizeof(Header) == 48);

struct TreeHeader {
    uint32_t nodeCount;
    uint32_t recordCount;
    uint64_t narrowBytes;
    uint64_t wideUnits;
    uint32_t ownTextCount;
    uint32_t tagCount;
};
static_assert(std::is_trivially_copyable_v<TreeHeader> && sizeof(TreeHeader) == 32);

} // namespace

// The image being written: a writer that cannot write all of it fails.
class CLexiconImage::File {
public:
    explicit File(const std::string& path) {
        fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    ~File() {
        if (fd_ >= 0) ::close(fd_);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool Open() const { return fd_ >= 0; }
    bool Write(const void* from, size_t bytes) {
        const auto* p = static_cast<const char*>(from);
        while (bytes > 0) {
            const ssize_t n = ::write(fd_, p, bytes);
            if (n <= 0) {
                if (n < 0 && errno == EINTR) continue;
                return false;
            }
            p += n;
            bytes -= static_cast<size_t>(n);
        }
        return true;
    }
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_ = -1;
};

// The image mapped privately: its nodes and records are used where they lie
// (the page cache's pages, copied only if written), the rest copied out. Like
// the libraries beside it, the file must be replaced by a new file (as the
// build does, by renaming), never rewritten in place while a voice runs.
// What the load reads (the check of every node and record, the texts copied
// out) it reads from the file, not through the mapping: the process then
// holds only the pages its look-ups touch, and the load takes no page faults.
class CLexiconImage::Mapped {
public:
    explicit Mapped(const std::string& path) {
        kel::files::InputFile why;
        fd_ = kel::files::OpenInputFile(path, kel::files::kLexiconBound, why);
        if (fd_ < 0) return;
        const Dravik::CMappedFile file(fd_, true);
        if (file.Open()) {
            keep_ = file.Keep();
            size_ = file.Size();
        }
    }
    ~Mapped() {
        if (fd_ >= 0) ::close(fd_);
    }
    Mapped(const Mapped&) = delete;
    Mapped& operator=(const Mapped&) = delete;

    bool Open() const { return keep_ != nullptr; }
    const std::shared_ptr<void>& Keep() const { return keep_; }
    uint64_t Left() const { return size_ - at_; }
    // Where the next bytes lie in the mapping, or null when the file is
    // shorter; they are not read.
    char* Take(size_t bytes) {
        if (bytes > Left()) return nullptr;
        char* p = static_cast<char*>(keep_.get()) + at_;
        at_ += bytes;
        return p;
    }
    // The next bytes copied out.
    bool Read(void* into, size_t bytes) {
        if (bytes > Left()) return false;
        auto* to = static_cast<char*>(into);
        while (bytes > 0) {
            if (at_ < bufferAt_ || at_ >= bufferAt_ + buffered_) {
                buffered_ = 0;
                bufferAt_ = at_;
                if (!ReadAt(buffer_, std::min<uint64_t>(sizeof buffer_, Left()), at_)) return false;
                buffered_ = std::min<uint64_t>(sizeof buffer_, Left());
            }
            const size_t n = std::min<size_t>(bytes, bufferAt_ + buffered_ - at_);
            std::memcpy(to, buffer_ + (at_ - bufferAt_), n);
            to += n;
            at_ += n;
            bytes -= n;
        }
        return true;
    }
    // bytes read from the file at offset, all or fail.
    bool ReadAt(void* into, size_t bytes, uint64_t offset) const {
        return Dravik::ReadFullyAt(fd_, into, bytes, offset);
    }
    // The place in the file of a pointer Take gave.
    uint64_t OffsetOf(const char* p) const { return static_cast<uint64_t>(p - static_cast<const char*>(keep_.get())); }

private:
    int fd_ = -1;
    std::shared_ptr<void> keep_;
    uint64_t size_ = 0;
    uint64_t at_ = 0;
    char buffer_[64 * 1024];
    uint64_t bufferAt_ = 0;
    uint64_t buffered_ = 0;
};

namespace {

// The file's records in memory are its records on disk.
static_assert(sizeof(CSimpleNode) == 24 && offsetof(CSimpleNode, character) == 20);

// Where the texts of a pool start: a pool is its texts back to back, each
// led by its length (7 bits a byte, low bits first, a set high bit for more;
// in the wide pool one unit below 0x8000, else 0x8000 with the high half and
// then the low half). Empty when the pool is not so made.
std::vector<bool> NarrowStarts(const std::string& pool) {
    std::vector<bool> starts(pool.size());
    for (size_t at = 0; at < pool.size();) {
        starts[at] = true;
        size_t n = 0;
        unsigned shift = 0;
        for (;; shift += 7) {
            if (at >= pool.size() || shift > 28) return {};
            const auto b = static_cast<unsigned char>(pool[at++]);
            n |= static_cast<size_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        if (n > pool.size() - at) return {};
        at += n;
    }
    return starts;
}

std::vector<bool> WideStarts(const std::u16string& pool) {
    std::vector<bool> starts(pool.size());
    for (size_t at = 0; at < pool.size();) {
        starts[at] = true;
        size_t n = pool[at++];
        if (n & 0x8000) {
            if (at >= pool.size()) return {};
            n = ((n & 0x7FFF) << 16) | pool[at++];
        }
        if (n > pool.size() - at) return {};
        at += n;
    }
    return starts;
}

bool StartsText(const std::vector<bool>& starts, uint32_t at) { return at < starts.size() && starts[at]; }

// A pool about to be read whole gets its memory at once.
template <typename Text>
void ResizeInOneGo(Text& text, size_t length) {
    text.reserve(length);
    CBlockArray<char>::Populate(text.data(), length * sizeof(typename Text::value_type));
    text.resize(length);
}

bool Forward(uint32_t link, uint32_t from, uint32_t count) { return link == kNone || (link > from && link < count); }

// Checks count items that lie at offset in the file, read a window at a
// time (from the file: the mapping stays untouched).
template <typename Item, typename ReadAt, typename Check>
bool CheckItems(ReadAt readAt, uint64_t offset, uint32_t count, Check check) {
    constexpr uint32_t kWindow = (64 * 1024) / sizeof(Item);
    std::vector<Item> items(std::min(count, kWindow));
    for (uint32_t first = 0; first < count; first += kWindow) {
        const uint32_t n = std::min(count - first, kWindow);
        if (!readAt(items.data(), n * sizeof(Item), offset + uint64_t {first} * sizeof(Item))) return false;
        for (uint32_t k = 0; k < n; ++k)
            if (!check(items[k], first + k)) return false;
    }
    return true;
}

} // namespace

CLexiconImage::Key CLexiconImage::KeyOf(const CLexiconFileReader& lexiconFile, uint32_t lexiconFlags, bool variants) {
    return {lexiconFile.Size(), lexiconFile.Hash(), lexiconFlags, variants};
}

std::wstring CLexiconImage::PathFor(const std::wstring& lexiconPath, uint32_t lexiconFlags, bool variants) {
    return lexiconPath + L".tree" + std::to_wstring(lexiconFlags) + (variants ? L"v" : L"");
}

void CLexiconImage::AppendTree(std::string& bytes, const CTSTDictionary& tree) {
    const CEntryStore& values = tree.values_;
    TreeHeader h {};
    h.nodeCount = tree.nodes_.Size();
    h.recordCount = values.records_.Size();
    h.narrowBytes = values.narrow_.size();
    h.wideUnits = values.wide_.size();
    h.ownTextCount = static_cast<uint32_t>(values.ownTexts_.size());
    h.tagCount = static_cast<uint32_t>(values.tags_.size());
    bytes.append(reinterpret_cast<const char*>(&h), sizeof h);
    for (uint32_t i = 0; i < h.nodeCount; ++i) {
        // Field by field, so the padding is written as zeros.
        const CSimpleNode& n = tree.nodes_[i];
        CSimpleNode copy;
        std::memset(static_cast<void*>(&copy), 0, sizeof copy);
        copy.lo = n.lo;
        copy.eq = n.eq;
        copy.hi = n.hi;
        copy.parent = n.parent;
        copy.values = n.values;
        copy.character = n.character;
        bytes.append(reinterpret_cast<const char*>(&copy), sizeof copy);
    }
    for (uint32_t i = 0; i < h.recordCount; ++i)
        bytes.append(reinterpret_cast<const char*>(&values.records_[i]), sizeof(CEntryStore::Record));
    bytes += values.narrow_;
    bytes.append(reinterpret_cast<const char*>(values.wide_.data()), values.wide_.size() * sizeof(char16_t));
    auto put32 = [&](uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
    for (const std::wstring& text : values.ownTexts_) {
        put32(static_cast<uint32_t>(text.size()));
        for (wchar_t c : text) put32(static_cast<uint32_t>(c));
    }
    for (const std::string& tag : values.tags_) {
        put32(static_cast<uint32_t>(tag.size()));
        bytes += tag;
    }
}

bool CLexiconImage::Write(const std::wstring& path, const Key& key, const CLexiconTree& lexicon, std::string& error) {
    Header h {};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.byteOrder = kByteOrder;
    h.nodeBytes = sizeof(CSimpleNode);
    h.recordBytes = sizeof(CEntryStore::Record);
    h.lexiconFlags = key.lexiconFlags;
    h.variants = key.variants ? 1 : 0;
    h.highestCode = lexicon.highestCode;
    h.lexiconBytes = key.lexiconBytes;
    h.lexiconHash = key.lexiconHash;
    std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
    AppendTree(bytes, *lexicon.tree);
    AppendTree(bytes, *lexicon.boundTree);

    // Written beside its place and renamed into it, so no reader sees half an image.
    const std::string target = kel::text::WideToUtf8(path);
    const std::string temporary = target + ".tmp";
    File out(temporary);
    if (!out.Open() || !out.Write(bytes.data(), bytes.size()) || !out.Close() ||
        std::rename(temporary.c_str(), target.c_str()) != 0) {
        error = "cannot write " + target + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

std::unique_ptr<CTSTDictionary> CLexiconImage::ReadTree(Mapped& in, int32_t highestCode) {
    TreeHeader h {};
    if (!in.Read(&h, sizeof h) || h.nodeCount >= kNone || h.recordCount >= kNone - 1 ||
        h.narrowBytes >= 0x7FFFFFFFull || h.wideUnits >= 0x7FFFFFFFull)
        return nullptr;
    // The fixed parts must fit what is left of the file before anything is
    // allocated for them.
    const uint64_t fixed = uint64_t {h.nodeCount} * sizeof(CSimpleNode) +
                           uint64_t {h.recordCount} * sizeof(CEntryStore::Record) + h.narrowBytes +
                           h.wideUnits * sizeof(char16_t) + 4ull * h.ownTextCount + 4ull * h.tagCount;
    uint64_t left = in.Left();
    if (fixed > left) return nullptr;
    left -= fixed; // what the texts of their own and the tags may take beyond their lengths

    auto tree = std::make_unique<CTSTDictionary>();
    CEntryStore& values = tree->values_;
    // Links point forward only (a node's children lie after it, a key's older
    // values before the newer), so no walk can go round.
    const auto readAt = [&in](void* into, size_t bytes, uint64_t offset) { return in.ReadAt(into, bytes, offset); };
    char* nodes = in.Take(h.nodeCount * sizeof(CSimpleNode));
    const bool nodesSound = CheckItems<CSimpleNode>(
        readAt, in.OffsetOf(nodes), h.nodeCount, [&](const CSimpleNode& node, uint32_t index) {
            return Forward(node.lo, index, h.nodeCount) && Forward(node.eq, index, h.nodeCount) &&
                   Forward(node.hi, index, h.nodeCount) && (node.values == kNone || node.values < h.recordCount) &&
                   (index == 0 ? node.parent == kNone : node.parent < index);
        });
    if (!nodesSound) return nullptr;
    // The records are checked once the text pools they point into are read.
    char* records = in.Take(h.recordCount * sizeof(CEntryStore::Record));
    // Used in place when the file lays them out as memory would; otherwise
    // copied (the bound tree follows texts of any length).
    auto place = [&in]<typename Item>(CBlockArray<Item>& array, char* bytes, uint32_t count) {
        if (reinterpret_cast<uintptr_t>(bytes) % alignof(Item) == 0) {
            array.Adopt(reinterpret_cast<Item*>(bytes), count, in.Keep());
            return true;
        }
        uint32_t done = 0;
        bool read = true;
        array.AppendFilled(count, [&](Item* at, uint32_t n) {
            read = read && in.ReadAt(at, n * sizeof(Item), in.OffsetOf(bytes) + uint64_t {done} * sizeof(Item));
            done += n;
        });
        return read;
    };
    bool ok = place(tree->nodes_, nodes, h.nodeCount) && place(values.records_, records, h.recordCount);
    ResizeInOneGo(values.narrow_, h.narrowBytes);
    ResizeInOneGo(values.wide_, h.wideUnits);
    ok = ok && in.Read(values.narrow_.data(), values.narrow_.size()) &&
         in.Read(values.wide_.data(), values.wide_.size() * sizeof(char16_t));
    auto get32 = [&](uint32_t& v) { return ok = ok && in.Read(&v, 4); };
    for (uint32_t i = 0; ok && i < h.ownTextCount; ++i) {
        uint32_t length = 0;
        if (!get32(length) || uint64_t {length} * 4 > left) return nullptr;
        left -= uint64_t {length} * 4;
        std::wstring text(length, L'\0');
        for (wchar_t& c : text) {
            uint32_t v = 0;
            if (!get32(v)) return nullptr;
            c = static_cast<wchar_t>(v);
        }
        values.ownTexts_.push_back(std::move(text));
    }
    for (uint32_t i = 0; ok && i < h.tagCount; ++i) {
        uint32_t length = 0;
        if (!get32(length) || length > left) return nullptr;
        left -= length;
        std::string tag(length, '\0');
        if (!(ok = in.Read(tag.data(), length))) return nullptr;
        values.tagIndex_.emplace(tag, i);
        values.tagFree_.push_back(IsFreeTag(tag) ? 1 : 0);
        values.tags_.push_back(std::move(tag));
    }
    if (!ok) return nullptr;

    // Each record's links, and where its texts start, now that the pools are read.
    const std::vector<bool> narrowStarts = NarrowStarts(values.narrow_), wideStarts = WideStarts(values.wide_);
    const bool recordsSound = CheckItems<CEntryStore::Record>(
        readAt, in.OffsetOf(records), h.recordCount, [&](const CEntryStore::Record& r, uint32_t index) {
            return (r.next == kNone || r.next < index) && r.tag < h.tagCount && r.code >= 0 && r.code <= highestCode &&
                   StartsText(narrowStarts, r.phones) &&
                   (r.second == CEntryStore::kSameAsKey ||
                    ((r.second & CEntryStore::kOwnText) ? (r.second & ~CEntryStore::kOwnText) < h.ownTextCount
                                                        : StartsText(wideStarts, r.second)));
        });
    if (!recordsSound) return nullptr;
    return tree;
}

bool CLexiconImage::Read(const std::wstring& path, const Key& key, CLexiconTree& lexicon) {
    Mapped in(kel::text::WideToUtf8(path));
    Header h {};
    if (!in.Open() || !in.Read(&h, sizeof h)) return false;
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.byteOrder != kByteOrder ||
        h.nodeBytes != sizeof(CSimpleNode) || h.recordBytes != sizeof(CEntryStore::Record) ||
        h.lexiconFlags != key.lexiconFlags || h.variants != (key.variants ? 1u : 0u) ||
        h.lexiconBytes != key.lexiconBytes || h.lexiconHash != key.lexiconHash || h.highestCode < 0)
        return false;
    try {
        std::unique_ptr<CTSTDictionary> tree = ReadTree(in, h.highestCode);
        std::unique_ptr<CTSTDictionary> boundTree = tree ? ReadTree(in, h.highestCode) : nullptr;
        if (!boundTree || in.Left() != 0) return false;
        lexicon.tree = std::move(tree);
        lexicon.boundTree = std::move(boundTree);
        lexicon.highestCode = h.highestCode;
        return true;
    } catch (const std::exception&) {
        // No memory for an image that claims to be huge: built from the records instead.
        return false;
    }
}

} // namespace Tst
