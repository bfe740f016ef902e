#include "platform/win/debug_output.h"

#include <cstdio>
#include <mutex>

#include "platform/text/utf.h"
#include "platform/win/last_error.h"

namespace kel::win {
namespace {

std::mutex& SinkLock() {
    static std::mutex m;
    return m;
}

DebugOutputSink& Sink() {
    static DebugOutputSink sink;
    return sink;
}

} // namespace

DebugOutputSink SetDebugOutputSink(DebugOutputSink sink) {
    std::lock_guard<std::mutex> lock(SinkLock());
    DebugOutputSink old = std::move(Sink());
    Sink() = std::move(sink);
    return old;
}

std::wstring ErrorText(DWORD code) {
    switch (code) {
    case ERROR_SUCCESS: return L"The operation completed successfully.";
    case ERROR_FILE_NOT_FOUND: return L"The system cannot find the file specified.";
    case ERROR_PATH_NOT_FOUND: return L"The system cannot find the path specified.";
    case ERROR_ACCESS_DENIED: return L"Access is denied.";
    case ERROR_INVALID_HANDLE: return L"The handle is invalid.";
    case ERROR_NOT_ENOUGH_MEMORY: return L"Not enough memory resources are available to process this command.";
    case ERROR_WRITE_FAULT: return L"The system cannot write to the specified device.";
    case ERROR_READ_FAULT: return L"The system cannot read from the specified device.";
    case ERROR_INVALID_PARAMETER: return L"The parameter is incorrect.";
    case ERROR_INSUFFICIENT_BUFFER: return L"The data area passed to a system call is too small.";
    case ERROR_MOD_NOT_FOUND: return L"The specified module could not be found.";
    case ERROR_PROC_NOT_FOUND: return L"The specified procedure could not be found.";
    case ERROR_FILE_TOO_LARGE: return L"The file size exceeds the limit allowed and cannot be saved.";
    case ERROR_MORE_DATA: return L"More data is available.";
    case ERROR_NO_MORE_ITEMS: return L"No more data is available.";
    case ERROR_BADDB: return L"The configuration registry database is corrupt.";
    case ERROR_KEY_DELETED: return L"Illegal operation attempted on a registry key that has been marked for deletion.";
    case ERROR_NO_MATCH: return L"There was no match for the specified key in the index.";
    case ERROR_INVALID_THREAD_ID: return L"Invalid thread identifier.";
    default: return L"Unknown error " + std::to_wstring(code) + L".";
    }
}

} // namespace kel::win

void OutputDebugStringW(LPCWSTR text) {
    const std::wstring shown = text ? text : L"";
    std::fputs(("kelmoro debug: " + kel::text::WideToUtf8(shown)).c_str(), stderr);
    if (shown.empty() || shown.back() != L'\n') std::fputc('\n', stderr);
    kel::win::DebugOutputSink sink;
    {
        std::lock_guard<std::mutex> lock(kel::win::SinkLock());
        sink = kel::win::Sink();
    }
    if (sink) sink(shown);
}
