#pragma once

#include <string>

namespace platform::media {

// FFmpeg's log, which would print, goes nowhere but to the caller of FFmpeg on the same
// thread: while a Capture lives, the first line FFmpeg logs as an error on that thread
// (a damaged picture it concealed, say) is kept in the Capture's string. FFmpeg runs on
// the thread of its caller here (one thread per decoder), so a line reaches the decoder
// whose work it is about.
class FfmpegLog {
public:
    FfmpegLog() = delete;

    class Capture {
    public:
        // `firstError` is left alone when it already holds a line.
        explicit Capture(std::string& firstError);
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

    private:
        std::string* previous_;
    };

    // Takes FFmpeg's log over, once per process; every later call does nothing.
    static void install();
};

}  // namespace platform::media
