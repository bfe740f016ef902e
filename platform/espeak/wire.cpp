#include "platform/espeak/wire.h"

#include <cstring>

namespace kel::espeak::wire {
namespace {

void Put32(std::string& out, uint32_t value) { out.append(reinterpret_cast<const char*>(&value), sizeof value); }

uint32_t Get32(std::string_view bytes) {
    uint32_t value = 0;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

} // namespace

Writer::Writer(Kind kind) {
    Put32(bytes_, static_cast<uint32_t>(kind));
    Put32(bytes_, 0);
}

Writer& Writer::Int(int64_t value) {
    bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
    return *this;
}

Writer& Writer::Text(std::string_view bytes) {
    Put32(bytes_, static_cast<uint32_t>(bytes.size()));
    bytes_.append(bytes);
    return *this;
}

Writer& Writer::Wide(std::wstring_view text) {
    return Text({reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t)});
}

Writer& Writer::Samples(const short* samples, size_t count) {
    return Text({reinterpret_cast<const char*>(samples), count * sizeof(short)});
}

const std::string& Writer::Bytes() {
    const auto length = static_cast<uint32_t>(bytes_.size() - kHeaderBytes);
    std::memcpy(bytes_.data() + 4, &length, sizeof length);
    return bytes_;
}

std::string_view Reader::Take(size_t n) {
    if (!ok_ || rest_.size() < n) {
        ok_ = false;
        return {};
    }
    std::string_view taken = rest_.substr(0, n);
    rest_.remove_prefix(n);
    return taken;
}

int64_t Reader::Int() {
    std::string_view bytes = Take(sizeof(int64_t));
    int64_t value = 0;
    if (ok_) std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

std::string_view Reader::Bytes() {
    std::string_view length = Take(4);
    if (!ok_) return {};
    return Take(Get32(length));
}

std::wstring Reader::Wide() {
    const std::string bytes = Text();
    std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
    if (!text.empty()) std::memcpy(text.data(), bytes.data(), text.size() * sizeof(wchar_t));
    return text;
}

std::optional<Message> TakeMessage(std::string& buffer, bool& broken) {
    if (buffer.size() < kHeaderBytes) return std::nullopt;
    const uint32_t length = Get32(std::string_view(buffer).substr(4));
    if (length > kLongestPayload) {
        broken = true;
        return std::nullopt;
    }
    if (buffer.size() < kHeaderBytes + length) return std::nullopt;
    Message message {static_cast<Kind>(Get32(buffer)), buffer.substr(kHeaderBytes, length)};
    buffer.erase(0, kHeaderBytes + length);
    return message;
}

} // namespace kel::espeak::wire
