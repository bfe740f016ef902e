#include "dravik/shared/logger/log_failure.h"

#include <atomic>
#include <new>

#include "dravik/shared/logger/logger.h"
#include "platform/text/utf.h"

namespace Dravik {
namespace {

std::atomic<uint64_t> g_memoryFailures {0};

bool IsMemoryFailure(std::exception_ptr failure) {
    if (!failure) return false;
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

uint64_t MemoryFailures() noexcept { return g_memoryFailures.load(); }

std::string DescribeFailure(std::exception_ptr failure) {
    if (!failure) return {};
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return {}; // nothing to describe; the caller's line says where
    }
}

void LogFailure(CLogger* logger, std::exception_ptr failure, std::wstring_view line, FailureLine where) noexcept {
    if (IsMemoryFailure(failure)) ++g_memoryFailures;
    if (!logger) return;
    try {
        const std::string text = DescribeFailure(failure);
        if (!text.empty()) logger->Log(kel::text::Utf8ToWide(text));
        if (text.empty() || where == FailureLine::kAfterText) logger->Log(line);
    } catch (...) {
        // Writing the log failed; there is nowhere left to report it.
    }
}

void LogFileFailure(CLogger* logger, std::wstring_view path, std::exception_ptr failure) noexcept {
    if (!logger) return;
    try {
        const std::string text = DescribeFailure(failure);
        logger->Log(std::wstring(path) + L": " +
                    (text.empty() ? L"unhandled exception." : kel::text::Utf8ToWide(text)));
    } catch (...) {
        // Writing the log failed; there is nowhere left to report it.
    }
}

} // namespace Dravik
