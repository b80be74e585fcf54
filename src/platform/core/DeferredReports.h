#pragma once

#include <vector>

#include "platform/core/ErrorHook.h"

namespace platform::core {

// Keeps the reports made on this thread while it lives, so that work done away from the
// main thread reports there later, in the same words, kinds and order, when its result
// is taken in (the sink and what it collects belong to the main thread).
class DeferredReports {
public:
    DeferredReports();
    ~DeferredReports();
    DeferredReports(const DeferredReports&) = delete;
    DeferredReports& operator=(const DeferredReports&) = delete;

    // What was reported so far; the collection goes on.
    std::vector<ErrorHook::Report> taken() const { return reports_; }

    // Sends reports kept earlier through the error hook, in order.
    static void replay(const std::vector<ErrorHook::Report>& reports);

private:
    std::vector<ErrorHook::Report> reports_;
    std::vector<ErrorHook::Report>* previous_;
};

}  // namespace platform::core
