/*
 * Turns an exception that escaped a dispatch into an UncaughtError and delivers it to the
 * installed handler, or as text to the error hook. guard() catches, fromCurrentException() sorts
 * by type, and raise() delivers. The handler is one value shared by the whole process.
 */
#include "platform/core/UncaughtErrors.h"

#include <new>
#include <utility>

#include "platform/core/ErrorHook.h"
#include "platform/core/Singletons.h"

namespace platform::core {
namespace {
// A test starts from what a fresh process has.
[[maybe_unused]] const bool resetWithSingletons = Singletons::atReset([] { UncaughtErrors::setHandler(nullptr); });

UncaughtErrors::Handler& currentHandler() {
    static UncaughtErrors::Handler handler;
    return handler;
}

std::string nameOf(const std::exception& error) {
    if (dynamic_cast<const std::out_of_range*>(&error) || dynamic_cast<const std::length_error*>(&error)) {
        return "RangeError";
    }
    if (dynamic_cast<const std::bad_alloc*>(&error)) return "MemoryError";
    if (dynamic_cast<const std::bad_cast*>(&error)) return "TypeError";
    return "Error";
}
}  // namespace

RuntimeError::RuntimeError(std::string name, std::string message, std::optional<std::string> stackTrace)
    : std::runtime_error(message), name_(std::move(name)), stackTrace_(std::move(stackTrace)) {}

UncaughtErrors::Handler UncaughtErrors::setHandler(Handler handler) {
    return std::exchange(currentHandler(), std::move(handler));
}

std::string UncaughtErrors::describe(const UncaughtError& error) {
    switch (error.kind) {
        // A TypeError with neither trace nor message reads "Error: TypeError null".
        case UncaughtError::Kind::RuntimeError: return "Error: " + error.name + " " + error.stackTrace.value_or("null");
        case UncaughtError::Kind::ErrorEvent: return "Error event caught: " + error.text;
        case UncaughtError::Kind::Other: break;
    }
    return "Unknown Error: " + error.text;
}

void UncaughtErrors::raise(const UncaughtError& error) {
    // A copy, so a handler that calls setHandler does not destroy itself while it runs.
    const Handler handler = currentHandler();
    if (handler) {
        // A handler that fails itself must not take the program down with it.
        try {
            handler(error);
            return;
        } catch (...) {
        }
    }
    // Reached with no handler or after one threw; either way the original error is told, and the
    // handler's own is dropped.
    ErrorHook::report(describe(error));
}

UncaughtError UncaughtErrors::fromCurrentException() noexcept {
    UncaughtError error;
    try {
        // Rethrows the exception being handled, so this must be called from within a catch block;
        // with none active, throw ends the program. RuntimeError and ErrorEventError derive from
        // std::exception, so their clauses must stay ahead of its own.
        throw;
    } catch (const RuntimeError& e) {
        error.kind = UncaughtError::Kind::RuntimeError;
        error.name = e.name();
        error.stackTrace = e.stackTrace();
        // The message stands in for a missing trace; an empty one leaves the trace absent.
        if (!error.stackTrace && *e.what() != '\0') error.stackTrace = std::string(e.what());
    } catch (const ErrorEventError& e) {
        error.kind = UncaughtError::Kind::ErrorEvent;
        error.text = e.text();
    } catch (const std::exception& e) {
        error.kind = UncaughtError::Kind::RuntimeError;
        error.name = nameOf(e);
        if (*e.what() != '\0') error.stackTrace = std::string(e.what());
    } catch (const std::string& value) {
        error.text = value;
    } catch (const char* value) {
        error.text = value != nullptr ? value : "null";
    } catch (...) {
        error.text = "[object Object]";
    }
    return error;
}

}  // namespace platform::core
