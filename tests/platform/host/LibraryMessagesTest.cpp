/*
 * Provokes messages from SDL, ALSA and the Wayland client library and checks that they arrive at
 * the error hook instead of on stderr. The order is the same throughout: capture() comes before
 * the library speaks, and deliver() then passes on what was gathered. Where stderr is checked, it
 * is read back only after deliver(), so output from that step would be noticed as well.
 */
#include "platform/host/LibraryMessages.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/core/ErrorHook.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::core::ErrorCapture;
using platform::host::LibraryMessages;

// What SDL says, from any thread, waits for the main thread and reaches the error hook
// there as details, in order; the terminal never sees it.
TEST(LibraryMessagesTest, SdlsLogReachesTheErrorHookOnTheMainThreadOnly) {
    ErrorCapture errors;
    LibraryMessages::capture();
    testing::internal::CaptureStderr();
    SDL_Log("first %d", 1);
    // Joining at once makes this message surely the second, so the expected order is fixed.
    std::thread([] { SDL_Log("from the audio thread"); }).join();
    EXPECT_TRUE(errors.empty()) << "nothing reaches the hook before the main thread asks";
    LibraryMessages::deliver();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(errors.messages(), (std::vector<std::string>{"SDL: first 1", "SDL: from the audio thread"}));
    EXPECT_TRUE(errors.notices().empty());
    LibraryMessages::deliver();
    EXPECT_EQ(errors.messages().size(), 2u) << "each message once";
}

TEST(LibraryMessagesTest, AFloodIsCountedInsteadOfKept) {
    ErrorCapture errors;
    LibraryMessages::capture();
    for (int i = 0; i < 1000; ++i) SDL_Log("underrun %d", i);
    LibraryMessages::deliver();
    ASSERT_FALSE(errors.empty());
    EXPECT_LT(errors.messages().size(), 1000u);
    EXPECT_EQ(errors.messages().front(), "SDL: underrun 0");
    // The last entry is the count, the others are kept messages. With 100 kept there would be 101
    // entries, and the last would speak of 900 more. The limit itself is left open.
    EXPECT_EQ(errors.messages().back(), std::to_string(1000 - (errors.messages().size() - 1)) +
                                            " more messages from SDL, ALSA and Wayland left out");
}

// The sound system's complaint about a device it cannot find, as it makes it without a
// sound card.
TEST(LibraryMessagesTest, AlsasErrorsReachTheErrorHookInsteadOfTheTerminal) {
    // Loaded at run time, so the test can be skipped on a machine without the library.
    void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) GTEST_SKIP() << "no ALSA here";
    using PcmOpen = int (*)(void** pcm, const char* name, int stream, int mode);
    const auto pcmOpen = reinterpret_cast<PcmOpen>(::dlsym(alsa, "snd_pcm_open"));
    ASSERT_NE(pcmOpen, nullptr);
    ErrorCapture errors;
    LibraryMessages::capture();
    testing::internal::CaptureStderr();
    void* pcm = nullptr;
    // ALSA reports failure as a negative number.
    EXPECT_LT(pcmOpen(&pcm, "pelagrin_no_such_device", 0, 0), 0);
    LibraryMessages::deliver();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_FALSE(errors.empty());
    // A search limited to position 0 tests for the prefix. The check for an empty list above must
    // stay ahead of front().
    EXPECT_EQ(errors.messages().front().rfind("ALSA: ", 0), 0u) << errors.messages().front();
    EXPECT_TRUE(errors.contains("pelagrin_no_such_device")) << errors.messages().front();
    ::dlclose(alsa);
}

// Looking for a compositor without XDG_RUNTIME_DIR, as SDL does when it tries Wayland, the
// Wayland client library complains on its own.
TEST(LibraryMessagesTest, WaylandsComplaintsReachTheErrorHookInsteadOfTheTerminal) {
    void* wayland = ::dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
    if (wayland == nullptr) GTEST_SKIP() << "no Wayland client library here";
    using Connect = void* (*)(const char* name);
    const auto connect = reinterpret_cast<Connect>(::dlsym(wayland, "wl_display_connect"));
    ASSERT_NE(connect, nullptr);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Copied before the variable is removed, since the pointer from getenv may not survive that.
    // An empty optional means it was not set, which differs from set but empty.
    const std::optional<std::string> kept = runtime != nullptr ? std::optional<std::string>(runtime) : std::nullopt;
    ::unsetenv("XDG_RUNTIME_DIR");
    ErrorCapture errors;
    LibraryMessages::capture();
    testing::internal::CaptureStderr();
    EXPECT_EQ(connect("pelagrin-no-such-compositor"), nullptr);
    LibraryMessages::deliver();
    // Put back before the checks, so later tests find the environment as it was.
    if (kept) ::setenv("XDG_RUNTIME_DIR", kept->c_str(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(errors.contains("Wayland: ")) << (errors.empty() ? "" : errors.messages().front());
    EXPECT_TRUE(errors.contains("XDG_RUNTIME_DIR")) << (errors.empty() ? "" : errors.messages().front());
    ::dlclose(wayland);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
