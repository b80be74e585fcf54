#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::core {

// The one place every report of the program goes. Reporting has no visible effect on
// the game: the caller goes on. The sink decides what a report becomes (nothing by
// default, standard error in the program, a list in a test).
class ErrorHook {
public:
    // A detail tells whoever looks into a run what went wrong (the program prints it only
    // when asked to be verbose). A notice is something the person running the program
    // must hear of even in a quiet run: a fault that changes what the run can do.
    enum class Kind { Detail, Notice };
    struct Report {
        std::string message;
        Kind kind = Kind::Detail;
    };
    using Sink = std::function<void(const Report&)>;

    static void report(std::string_view message);
    static void notice(std::string_view message);
    // A notice told once a run for each `topic`: damage met again and again (every sound
    // of a broken folder, a scene entered twice) is one line for the person running it.
    // Answers whether it was told now.
    static bool noticeOnce(std::string_view topic, std::string_view message);
    // Installs a sink and answers the one it replaces.
    static Sink setSink(Sink sink);

    // While set, this thread's reports are kept in the list instead of reaching the
    // sink (see DeferredReports); answers the list it replaces.
    static std::vector<Report>* collectOnThisThread(std::vector<Report>* list);

private:
    static void send(Report report);
};

// Collects every report while it lives; the previous sink is restored afterwards.
class ErrorCapture {
public:
    ErrorCapture();
    ~ErrorCapture();
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    // Every report, details and notices, in order.
    const std::vector<std::string>& messages() const { return messages_; }
    // The notices alone.
    const std::vector<std::string>& notices() const { return notices_; }
    bool empty() const { return messages_.empty(); }
    bool contains(std::string_view text) const;
    void clear() {
        messages_.clear();
        notices_.clear();
    }

private:
    std::vector<std::string> messages_;
    std::vector<std::string> notices_;
    ErrorHook::Sink previous_;
};

}  // namespace platform::core
