#pragma once

#include <string>
#include <vector>

namespace platform::core {

// Keeps the reports made on this thread while it lives, so that work done away from the
// main thread reports there later, in the same words and order, when its result is
// taken in (the sink and what it collects belong to the main thread).
class DeferredReports {
public:
    DeferredReports();
    ~DeferredReports();
    DeferredReports(const DeferredReports&) = delete;
    DeferredReports& operator=(const DeferredReports&) = delete;

    // What was reported so far; the collection goes on.
    std::vector<std::string> taken() const { return messages_; }

    // Sends reports kept earlier through the error hook, in order.
    static void replay(const std::vector<std::string>& messages);

private:
    std::vector<std::string> messages_;
    std::vector<std::string>* previous_;
};

}  // namespace platform::core
