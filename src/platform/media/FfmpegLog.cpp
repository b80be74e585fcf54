/*
 * Sends FFmpeg's process-wide log callback to a string chosen per thread. install() registers the
 * callback, a Capture points the thread's pointer at its string, and lines logged on a thread
 * without a Capture are dropped.
 */
#include "platform/media/FfmpegLog.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <mutex>

extern "C" {
#include <libavutil/log.h>
}

namespace platform::media {
namespace {

thread_local std::string* firstErrorOfThisThread = nullptr;

void keepFirstError(void* /*context*/, int level, const char* format, va_list arguments) {
    std::string* firstError = firstErrorOfThisThread;
    // FFmpeg's levels fall as severity rises, so fatal and panic lines pass too.
    if (level > AV_LOG_ERROR || firstError == nullptr || !firstError->empty() || format == nullptr) return;
    char line[256];
    std::vsnprintf(line, sizeof line, format, arguments);
    std::string text(line);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) text.pop_back();
    *firstError = text.empty() ? "an error without a text" : text;
}

}  // namespace

FfmpegLog::Capture::Capture(std::string& firstError) : previous_(firstErrorOfThisThread) {
    firstErrorOfThisThread = &firstError;
}

// Nested captures must end in reverse order on their own thread.
FfmpegLog::Capture::~Capture() { firstErrorOfThisThread = previous_; }

void FfmpegLog::install() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_callback(keepFirstError); });
}

}  // namespace platform::media
