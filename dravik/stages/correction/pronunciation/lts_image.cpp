#include "dravik/stages/correction/pronunciation/lts_image.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <type_traits>

#include "dravik/shared/files/mapped_file.h"
#include "dravik/shared/lexicon/content_hash.h"
#include "dravik/stages/correction/pronunciation/lts_model_format.h"
#include "dravik/stages/correction/pronunciation/probability_lts.h"
#include "platform/files/input_file.h"

namespace Dravik {
namespace {

constexpr char kMagic[8] = {'K', 'L', 'T', 'S', 'I', 'M', 'G', '1'};
constexpr uint32_t kByteOrder = 0x01020304u;
constexpr size_t kTables = 4; // unigrams, bigrams, trigrams, trigram contexts

// The file: this header, the letter groups (per group its unit count, then
// per unit its length, its characters and its weight), then per table its
// spans, values, slots and keys, each part starting on 8 bytes. Every number
// is in the machine's own byte order, which kByteOrder checks.
struct TableHeader {
    uint32_t spanCount;
    uint32_t slotCount;
    uint64_t keyBytes;
};
struct Header {
    char magic[8];
    uint32_t byteOrder;
    uint32_t groupCount;
    uint64_t modelBytes;
    uint64_t modelHash;
    uint64_t groupBytes;
    TableHeader tables[kTables];
};
static_assert(std::is_trivially_copyable_v<Header> && sizeof(Header) == 104);

size_t Padded(size_t bytes) { return (bytes + 7) & ~size_t {7}; }

template <typename T>
void Append(std::string& bytes, const T* items, size_t count) {
    bytes.append(reinterpret_cast<const char*>(items), count * sizeof(T));
}

void Pad(std::string& bytes) { bytes.resize(Padded(bytes.size()), '\0'); }

template <size_t N>
void AppendTable(std::string& bytes, const CLtsTable<N>& table) {
    Append(bytes, table.Spans().data(), table.Spans().size());
    Append(bytes, table.Values().data(), table.Values().size());
    Append(bytes, table.Slots().data(), table.Slots().size());
    bytes.append(table.Keys());
    Pad(bytes);
}

template <size_t N>
TableHeader HeaderOf(const CLtsTable<N>& table) {
    return {static_cast<uint32_t>(table.Spans().size()), static_cast<uint32_t>(table.Slots().size()),
            table.Keys().size()};
}

// Reads the mapped file front to back; every part must lie within it.
class Cursor {
public:
    Cursor(const char* base, size_t size) : base_(base), size_(size) {}
    const char* Take(uint64_t bytes) {
        if (bytes > size_ - at_) return nullptr;
        const char* p = base_ + at_;
        at_ += static_cast<size_t>(bytes);
        return p;
    }
    bool Skip(uint64_t bytes) { return Take(bytes) != nullptr; }
    bool Align() { return Skip(Padded(at_) - at_); }
    bool AtEnd() const { return at_ == size_; }

private:
    const char* base_;
    size_t size_;
    size_t at_ = 0;
};

template <size_t N>
bool AdoptTable(Cursor& in, const TableHeader& h, CLtsTable<N>& table, const std::shared_ptr<const void>& keep) {
    using Span = typename CLtsTable<N>::Span;
    const char* spans = in.Take(uint64_t {h.spanCount} * sizeof(Span));
    const char* values = in.Take(uint64_t {h.spanCount} * N * sizeof(float));
    const char* slots = in.Take(uint64_t {h.slotCount} * sizeof(uint32_t));
    const char* keys = in.Take(h.keyBytes);
    if (!spans || !values || !slots || !keys || !in.Align()) return false;
    return table.Adopt(
        {reinterpret_cast<const Span*>(spans), h.spanCount}, {reinterpret_cast<const float*>(values), h.spanCount * N},
        {reinterpret_cast<const uint32_t*>(slots), h.slotCount}, {keys, static_cast<size_t>(h.keyBytes)}, keep);
}

} // namespace

bool CLtsImage::KeyOf(const std::string& modelPath, Key& key) {
    // Read through a small buffer rather than mapped: the model's pages never
    // count among the process's own.
    kel::files::InputFile why;
    const int fd = kel::files::OpenInputFile(modelPath, kel::files::kDataFileBound, why);
    if (fd < 0) return false;
    Tst::CContentHash hash;
    std::string buffer(64 * 1024, '\0');
    ssize_t n = 0;
    while ((n = ::read(fd, buffer.data(), buffer.size())) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        hash.Add({buffer.data(), static_cast<size_t>(n)});
    }
    ::close(fd);
    if (n < 0) return false;
    key = {hash.Size(), hash.Value()};
    return true;
}

bool CLtsImage::Write(const std::string& path, const Key& key, const CProbabilityLTS& model, std::string& error) {
    std::string groups;
    for (const auto& group : model.groups_) {
        const auto count = static_cast<uint32_t>(group.size());
        Append(groups, &count, 1);
        for (const auto& [unit, weight] : group) {
            const auto length = static_cast<uint32_t>(unit.size());
            Append(groups, &length, 1);
            groups += unit;
            Append(groups, &weight, 1);
        }
    }
    Header h {};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.byteOrder = kByteOrder;
    h.groupCount = static_cast<uint32_t>(model.groups_.size());
    h.modelBytes = key.modelBytes;
    h.modelHash = key.modelHash;
    h.groupBytes = groups.size();
    h.tables[0] = HeaderOf(model.unigrams_);
    h.tables[1] = HeaderOf(model.bigrams_);
    h.tables[2] = HeaderOf(model.trigrams_);
    h.tables[3] = HeaderOf(model.trigramContexts_);
    std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
    bytes += groups;
    Pad(bytes);
    AppendTable(bytes, model.unigrams_);
    AppendTable(bytes, model.bigrams_);
    AppendTable(bytes, model.trigrams_);
    AppendTable(bytes, model.trigramContexts_);

    // Written beside its place and renamed into it, so no reader sees half an image.
    const std::string temporary = path + ".tmp";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    bool written = out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (out) written = std::fclose(out) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool CLtsImage::Read(const std::string& path, const Key& key, CProbabilityLTS& model) {
    // The header and the groups are read with the file's calls, and the
    // tables are taken where they lie without a look: no page of the image
    // is brought in before a prediction reads it. One open file for both, so
    // they come from the same image.
    kel::files::InputFile why;
    const int fd = kel::files::OpenInputFile(path, kel::files::kDataFileBound, why);
    if (fd < 0) return false;
    const CMappedFile file(fd, false);
    const std::shared_ptr<const void> mapped = file.Keep();
    const size_t size = file.Size();
    auto readAt = [fd](void* into, size_t bytes, uint64_t at) { return ReadFullyAt(fd, into, bytes, at); };
    Header h {};
    std::string groups;
    bool ok = size >= sizeof h && readAt(&h, sizeof h, 0) && std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 &&
              h.byteOrder == kByteOrder && h.modelBytes == key.modelBytes && h.modelHash == key.modelHash &&
              h.groupCount >= static_cast<uint32_t>(LtsModelFormat::kMinimumGroups) && h.groupBytes <= size - sizeof h;
    if (ok) {
        groups.resize(static_cast<size_t>(h.groupBytes));
        ok = readAt(groups.data(), groups.size(), sizeof h);
    }
    ::close(fd);
    if (!mapped || !ok) return false;
    try {
        Cursor in(static_cast<const char*>(mapped.get()), size);
        in.Skip(sizeof h + h.groupBytes);
        Cursor g(groups.data(), groups.size());
        auto number = [&g](auto& value) {
            const char* p = g.Take(sizeof value);
            if (p) std::memcpy(&value, p, sizeof value);
            return p != nullptr;
        };
        decltype(model.groups_) read;
        for (uint32_t i = 0; i < h.groupCount; ++i) {
            uint32_t count = 0;
            if (!number(count) || count > h.groupBytes) return false;
            auto& group = read.emplace_back();
            for (uint32_t k = 0; k < count; ++k) {
                uint32_t length = 0;
                float weight = 0;
                const char* unit = number(length) ? g.Take(length) : nullptr;
                if (!unit || !number(weight)) return false;
                group.emplace_back(std::string(unit, length), weight);
            }
        }
        if (!g.AtEnd() || !in.Align() || !AdoptTable(in, h.tables[0], model.unigrams_, mapped) ||
            !AdoptTable(in, h.tables[1], model.bigrams_, mapped) ||
            !AdoptTable(in, h.tables[2], model.trigrams_, mapped) ||
            !AdoptTable(in, h.tables[3], model.trigramContexts_, mapped) || !in.AtEnd()) {
            model.Clear();
            return false;
        }
        model.groups_ = std::move(read);
        return true;
    } catch (const std::exception&) {
        // No memory for an image that claims to be huge: the text is read instead.
        model.Clear();
        return false;
    }
}

} // namespace Dravik
