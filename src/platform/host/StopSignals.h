#pragma once

namespace platform::host {

// SIGTERM and SIGINT as a request to stop, for the program's own loop to take up between
// frames: the stop then runs as for a closed window (its saves' syncs within its bound),
// where the system's default would end the process at once, and leave the progress
// database's log and whatever the disk has not kept untold. The handler only records the
// signal; nothing else runs in it. The window host leaves the signals to this class
// (SdlHost turns its library's own handlers off, which would make them a window close).
class StopSignals {
public:
    StopSignals() = delete;

    // From now on, until the process ends, SIGTERM and SIGINT are recorded, not obeyed.
    static void catchThem();
    // The number of the first of them caught; 0 while none was.
    static int caught();
    // What a run a signal stopped ends with, headless or in a window: 128 and the
    // signal's number, as a shell reports a process the signal ended, so that a script
    // tells it from a run that finished.
    static int exitStatus(int signal);
};

}  // namespace platform::host
