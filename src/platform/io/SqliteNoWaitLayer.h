#pragma once

namespace platform::io {

// The engine's layer for the game's connections: it opens and keeps files as the layer
// under it does, but no open waits. A named pipe where the engine looks for a journal a
// crash left would hold the open until a writer came, which never does, and a terminal
// may wait for its line: a pipe or a character device is refused (the system's error is
// ENXIO), as a file that is not there. Only the connections opened through it are
// touched; every other connection of the process opens files as the engine does.
class SqliteNoWaitLayer {
public:
    SqliteNoWaitLayer() = delete;

    // The name, for sqlite3_open_v2, of the layer over the engine's layer named `base`
    // (the engine's default layer when null); registered the first time it is asked for,
    // from any thread. Null when there is no layer of that name.
    static const char* over(const char* base);
};

}  // namespace platform::io
