/*
 * Serves reads at a given offset from either a shared block of memory or an open file descriptor,
 * whichever the source was made with. size_ is set at construction and bounds both kinds alike,
 * and no member changes afterwards, so readAt() needs no lock.
 */
#include "platform/media/Mp4Source.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/io/FileStore.h"

namespace platform::media {

Mp4Source::Mp4Source(Bytes bytes) : bytes_(std::move(bytes)), size_(bytes_ ? bytes_->size() : 0) {}

Mp4Source::Mp4Source(int fd, std::uint64_t size) : fd_(fd), size_(size) {}

Mp4Source::~Mp4Source() {
    // A source over memory keeps fd_ at -1 and has nothing to close.
    if (fd_ >= 0) ::close(fd_);
}

std::shared_ptr<const Mp4Source> Mp4Source::openFile(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                                     std::string& error, bool& tooLarge) {
    io::FileStore::FileError failure;
    std::uintmax_t size = 0;
    const int fd = io::FileStore::openForReading(path, maxBytes, size, &failure);
    if (fd < 0) {
        error = failure.message;
        tooLarge = failure.number == EFBIG;
        return nullptr;
    }
    tooLarge = false;
    return std::shared_ptr<const Mp4Source>(new Mp4Source(fd, size));
}

int Mp4Source::readAt(std::uint64_t offset, std::uint8_t* buffer, int count) const {
    // This must come before the subtraction below: the values are unsigned, so an offset past
    // size_ would wrap to a huge remainder.
    if (count <= 0 || offset >= size_) return 0;
    // With size_ 1000, offset 990 and count 64, wanted is 10.
    const auto wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(count), size_ - offset));
    if (bytes_) {
        std::memcpy(buffer, bytes_->data() + offset, wanted);
        return static_cast<int>(wanted);
    }
    for (;;) {
        // pread keeps no place in the descriptor: the threads that share it never meet.
        const ssize_t got = ::pread(fd_, buffer, wanted, static_cast<off_t>(offset));
        if (got >= 0) return static_cast<int>(got);
        // A read interrupted by a signal is started again; other errors go back negated.
        if (errno != EINTR) return -errno;
    }
}

}  // namespace platform::media
