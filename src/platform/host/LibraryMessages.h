#pragma once

namespace platform::host {

// What SDL and the libraries under it (ALSA for sound, Wayland's client for a display)
// would print on their own, kept off the terminal: without a sound card ALSA alone writes
// a screenful while the host only needs to know that no device opened. Their words become
// details on the error hook.
// They may come on any thread (the audio thread hears of underruns), so they wait here
// until the main thread hands them on.
class LibraryMessages {
public:
    LibraryMessages() = delete;

    // Takes over SDL's log, ALSA's error handler and Wayland's log, before SDL opens
    // anything; a second call changes nothing.
    static void capture();
    // On the main thread: reports every message kept so far, in order.
    static void deliver();
};

}  // namespace platform::host
