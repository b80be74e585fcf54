#pragma once

#include "platform/core/ErrorHook.h"

namespace app {

// How the program's reports reach the person who runs it: on standard error, a notice
// always, after the program's name; a detail only in a verbose run, as it is.
class StandardErrorSink {
public:
    explicit StandardErrorSink(bool verbose) : verbose_(verbose) {}

    void operator()(const platform::core::ErrorHook::Report& report) const;

private:
    bool verbose_;
};

}  // namespace app
