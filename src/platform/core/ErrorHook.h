#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::core {

// The one place every report of the program goes. Reporting has no visible effect on
// the game: the caller goes on. The sink decides what a report becomes (nothing by
// default, standard error in a verbose run, a list in a test).
class ErrorHook {
public:
    using Sink = std::function<void(const std::string&)>;

    static void report(std::string_view message);
    // Installs a sink and answers the one it replaces.
    static Sink setSink(Sink sink);

    // While set, this thread's reports are kept in the list instead of reaching the
    // sink (see DeferredReports); answers the list it replaces.
    static std::vector<std::string>* collectOnThisThread(std::vector<std::string>* list);
};

// Collects every report while it lives; the previous sink is restored afterwards.
class ErrorCapture {
public:
    ErrorCapture();
    ~ErrorCapture();
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    const std::vector<std::string>& messages() const { return messages_; }
    bool empty() const { return messages_.empty(); }
    bool contains(std::string_view text) const;
    void clear() { messages_.clear(); }

private:
    std::vector<std::string> messages_;
    ErrorHook::Sink previous_;
};

}  // namespace platform::core
