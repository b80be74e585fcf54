/*
 * Swaps a list of its own into the thread's collecting slot on construction and puts the earlier
 * one back on destruction, so nested objects must end in reverse order on the thread that made
 * them.
 */
#include "platform/core/DeferredReports.h"

namespace platform::core {

DeferredReports::DeferredReports() : previous_(ErrorHook::collectOnThisThread(&reports_)) {}

DeferredReports::~DeferredReports() { ErrorHook::collectOnThisThread(previous_); }

void DeferredReports::replay(const std::vector<ErrorHook::Report>& reports) {
    for (const ErrorHook::Report& report : reports) {
        if (report.kind == ErrorHook::Kind::Notice) {
            ErrorHook::notice(report.message);
        } else {
            ErrorHook::report(report.message);
        }
    }
}

}  // namespace platform::core
