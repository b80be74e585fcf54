#include "platform/host/LibraryMessages.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/ErrorHook.h"
#include "platform/core/Singletons.h"

namespace platform::host {
namespace {

// ALSA's error handler and the call that sets it, as its documentation gives them. SDL
// loads ALSA itself when it opens audio; the host loads the same library by the same
// name so that the handler is set on the instance SDL uses. Nothing is linked: a
// system without ALSA simply has nothing to quiet.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler handler);
// The Wayland client library's log handler (it prints that XDG_RUNTIME_DIR is not set
// while SDL looks for a compositor), taken the same way.
using WaylandLogHandler = void (*)(const char* format, va_list arguments);
using WaylandSetLogHandler = void (*)(WaylandLogHandler handler);

// Enough to say what went wrong; a flood (an audio thread that underruns every buffer)
// is counted instead of kept.
constexpr std::size_t MAX_KEPT = 256;

struct Kept {
    std::mutex mutex;
    std::vector<std::string> messages;
    std::size_t left = 0;
    bool captured = false;
    SDL_LogOutputFunction previousLog = nullptr;
    void* previousLogData = nullptr;
    AlsaSetErrorHandler setAlsaHandler = nullptr;
    WaylandSetLogHandler setWaylandHandler = nullptr;
};

Kept& kept() {
    static Kept state;
    return state;
}

void keep(std::string message) {
    Kept& state = kept();
    const std::scoped_lock lock(state.mutex);
    if (state.messages.size() < MAX_KEPT) {
        state.messages.push_back(std::move(message));
    } else {
        ++state.left;
    }
}

void sdlLog(void*, int, SDL_LogPriority, const char* message) {
    keep(std::string("SDL: ") + (message != nullptr ? message : ""));
}

void alsaError(const char*, int, const char* function, int error, const char* format, ...) {
    char text[512] = "";
    if (format != nullptr) {
        va_list arguments;
        va_start(arguments, format);
        // Cut to the buffer; a message longer than that loses its end.
        std::vsnprintf(text, sizeof text, format, arguments);
        va_end(arguments);
    }
    std::string message = "ALSA: ";
    if (function != nullptr) message += std::string(function) + ": ";
    message += text;
    if (error != 0) message += " (" + std::generic_category().message(std::abs(error)) + ")";
    keep(std::move(message));
}

void waylandLog(const char* format, va_list arguments) {
    char text[512] = "";
    if (format != nullptr) std::vsnprintf(text, sizeof text, format, arguments);
    std::string message = std::string("Wayland: ") + text;
    while (!message.empty() && message.back() == '\n') message.pop_back();
    keep(std::move(message));
}

// Kept loaded for the process: SDL unloads its own handle when it is done with a
// library, and one loaded afresh would come back with its default handler.
void* loadForTheProcess(const char* name, const char* function) {
    void* library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    return library != nullptr ? ::dlsym(library, function) : nullptr;
}

void release() {
    Kept& state = kept();
    if (state.captured) {
        SDL_LogSetOutputFunction(state.previousLog, state.previousLogData);
        // ALSA's own default handler again.
        if (state.setAlsaHandler != nullptr) state.setAlsaHandler(nullptr);
    }
    const std::scoped_lock lock(state.mutex);
    state.messages.clear();
    state.left = 0;
    state.captured = false;
}

// A test starts from what a fresh process has.
[[maybe_unused]] const bool resetWithSingletons = core::Singletons::atReset(release);

}  // namespace

void LibraryMessages::capture() {
    Kept& state = kept();
    if (state.captured) return;
    state.captured = true;
    SDL_LogGetOutputFunction(&state.previousLog, &state.previousLogData);
    SDL_LogSetOutputFunction(sdlLog, nullptr);
    if (state.setAlsaHandler == nullptr) {
        state.setAlsaHandler =
            reinterpret_cast<AlsaSetErrorHandler>(loadForTheProcess("libasound.so.2", "snd_lib_error_set_handler"));
    }
    if (state.setAlsaHandler != nullptr) state.setAlsaHandler(alsaError);
    // Wayland's library has no default handler to go back to: it keeps this one.
    if (state.setWaylandHandler == nullptr) {
        state.setWaylandHandler = reinterpret_cast<WaylandSetLogHandler>(
            loadForTheProcess("libwayland-client.so.0", "wl_log_set_handler_client"));
        if (state.setWaylandHandler != nullptr) state.setWaylandHandler(waylandLog);
    }
}

void LibraryMessages::deliver() {
    std::vector<std::string> messages;
    std::size_t left = 0;
    {
        Kept& state = kept();
        const std::scoped_lock lock(state.mutex);
        messages.swap(state.messages);
        left = std::exchange(state.left, 0);
    }
    for (const std::string& message : messages) core::ErrorHook::report(message);
    if (left > 0) core::ErrorHook::report(std::to_string(left) + " more messages from SDL, ALSA and Wayland left out");
}

}  // namespace platform::host
