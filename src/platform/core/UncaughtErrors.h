#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace platform::core {

// A run-time error of the platform: a name ("TypeError", "RangeError", ...) and,
// where one is known, a trace of where it happened.
class RuntimeError : public std::runtime_error {
public:
    explicit RuntimeError(std::string name, std::string message = {},
                          std::optional<std::string> stackTrace = std::nullopt);
    const std::string& name() const { return name_; }
    const std::optional<std::string>& stackTrace() const { return stackTrace_; }

private:
    std::string name_;
    std::optional<std::string> stackTrace_;
};

// An error event that nobody handled (a failed load, stream or service call).
class ErrorEventError : public std::exception {
public:
    explicit ErrorEventError(std::string text) : text_(std::move(text)) {}
    const char* what() const noexcept override { return text_.c_str(); }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// What escaped a dispatch of the platform.
struct UncaughtError {
    enum class Kind { RuntimeError, ErrorEvent, Other };
    Kind kind = Kind::Other;
    std::string name;                       // RuntimeError
    std::optional<std::string> stackTrace;  // RuntimeError; absent joins as "null"
    std::string text;                       // ErrorEvent and Other
};

// The funnel every platform dispatch (frame, touch, timer, loader, sound, video,
// service result) runs through: an exception ends that dispatch, goes to the handler,
// and the program goes on.
class UncaughtErrors {
public:
    using Handler = std::function<void(const UncaughtError&)>;

    // The default handler reports "Error: ", "Error event caught: " or "Unknown Error: "
    // with the details through the error hook; the application may install its own.
    static Handler setHandler(Handler handler);
    static void raise(const UncaughtError& error);
    static std::string describe(const UncaughtError& error);

    template <class Function>
    static void guard(Function&& function) noexcept {
        try {
            function();
        } catch (...) {
            raise(fromCurrentException());
        }
    }

    static UncaughtError fromCurrentException() noexcept;
};

}  // namespace platform::core
