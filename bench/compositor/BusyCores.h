#pragma once

#include <sys/types.h>

namespace compositor {

// A busy loop held to each core the process may use, for as long as this lives, in a
// process of its own and in a session of its own: a scheduler that shares the cores out
// between programs first treats it as another program, so our threads cannot take the
// cores from it by outnumbering it. The children call only what is safe after fork().
class BusyCores {
public:
    BusyCores();
    ~BusyCores() { stop(); }
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

    bool running() const { return leader_ > 0; }

private:
    void stop();

    pid_t leader_ = -1;
};

}  // namespace compositor
