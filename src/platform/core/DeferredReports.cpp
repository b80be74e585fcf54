#include "platform/core/DeferredReports.h"

#include "platform/core/ErrorHook.h"

namespace platform::core {

DeferredReports::DeferredReports() : previous_(ErrorHook::collectOnThisThread(&messages_)) {}

DeferredReports::~DeferredReports() { ErrorHook::collectOnThisThread(previous_); }

void DeferredReports::replay(const std::vector<std::string>& messages) {
    for (const std::string& message : messages) ErrorHook::report(message);
}

}  // namespace platform::core
