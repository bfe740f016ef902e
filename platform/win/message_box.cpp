#include "platform/win/message_box.h"

#include <cstdio>
#include <mutex>

#include "platform/text/utf.h"

namespace kel::win {
namespace {

std::mutex& SinkLock() {
    static std::mutex m;
    return m;
}

MessageSink& Sink() {
    static MessageSink sink;
    return sink;
}

} // namespace

MessageSink SetMessageSink(MessageSink sink) {
    std::lock_guard<std::mutex> lock(SinkLock());
    MessageSink old = std::move(Sink());
    Sink() = std::move(sink);
    return old;
}

} // namespace kel::win

int MessageBoxW(HWND, LPCWSTR text, LPCWSTR caption, UINT type) {
    kel::win::ShownMessage shown {text ? text : L"", caption ? caption : L"Error", type};
    std::string line = kel::text::WideToUtf8(shown.caption) + ": " + kel::text::WideToUtf8(shown.text) + "\n";
    std::fputs(line.c_str(), stderr);
    kel::win::MessageSink sink;
    {
        std::lock_guard<std::mutex> lock(kel::win::SinkLock());
        sink = kel::win::Sink();
    }
    if (sink) sink(shown);
    // The default button of every box type we show is the first one.
    switch (type & 0xF) {
    case MB_YESNO: return IDYES;
    default: return IDOK;
    }
}
