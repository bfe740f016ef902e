#include "dravik/shared/logger/log_failure.h"

#include <string>

#include "dravik/handle/text_analyzer.h"
#include "dravik/shared/logger/logger.h"
#include "platform/text/utf.h"

namespace Dravik {

void LogStageFailure(CLogger* logger, std::exception_ptr failure, std::wstring_view fallback) {
    if (!logger) return;
    try {
        const std::string text = DescribeFailure(failure);
        logger->Log(text.empty() ? std::wstring(fallback) : kel::text::Utf8ToWide(text));
    } catch (...) {
        // The log is the last resort; a failure to write it is dropped.
    }
}

} // namespace Dravik
