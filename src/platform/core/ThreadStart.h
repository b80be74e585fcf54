#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

namespace platform::core {

// Where every thread of the program starts. A machine out of threads (a user's process
// limit) makes the start throw std::system_error, as std::jthread's own does, and each
// owner copes with that: fewer threads, work done inline, or the one piece that needed
// the thread failed and told. A test makes the same happen at a start of its choice.
class ThreadStart {
public:
    ThreadStart() = delete;

    template <class Work>
    static std::jthread start(Work&& work) {
        checkFault();
        return std::jthread(std::forward<Work>(work));
    }

    // A test's way to fail starts: `fails` is asked with the number of each start from
    // then on (1 for the first) and a start it answers true for throws as the system's
    // does. Null: none fails.
    using Fault = std::function<bool(int start)>;
    static void setFault(Fault fails);
    // The fault that fails only the `nth` start from now.
    static Fault only(int nth);
    // The fault that fails the `nth` start from now and every one after it: a machine
    // that ran out.
    static Fault from(int nth);

    // How far a piece of the program got starting its threads, in the one wording every
    // piece tells it with: "2 of 3 threads could be started (why)".
    struct Shortfall {
        int started = 0;
        int wanted = 0;
        std::string why;

        std::string text() const;
    };
    // Tells the person running the program that `piece` fell short, and what it does
    // without the threads: "piece: 2 of 3 threads could be started (why): consequence".
    // Once a run for each piece: every pool or renderer made on the same machine meets the
    // same limit. Answers whether it was told now.
    static bool tellShortfall(std::string_view piece, const Shortfall& shortfall, std::string_view consequence);

private:
    static void checkFault();
};

}  // namespace platform::core
