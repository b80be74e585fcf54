#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform::media {

// Where an MP4 file's bytes come from: bytes held in memory, or a regular file read where
// and when they are needed, so that a long video is never held whole. Its size is fixed
// when it is made: nothing past it is ever read, though the file grow. Reads at any place
// from any number of threads at once, each keeping its own place (Mp4Input).
class Mp4Source {
public:
    using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

    explicit Mp4Source(Bytes bytes);
    ~Mp4Source();
    Mp4Source(const Mp4Source&) = delete;
    Mp4Source& operator=(const Mp4Source&) = delete;

    // The file at `path`, opened as the file layer opens what it reads (a regular file
    // only; in the storage folder, never through a link); null with the reason in
    // `error` when it cannot be, `tooLarge` set for a file larger than maxBytes.
    static std::shared_ptr<const Mp4Source> openFile(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                                     std::string& error, bool& tooLarge);

    std::uint64_t size() const { return size_; }
    // Up to `count` bytes from `offset` into `buffer`: how many came, 0 where the source
    // ends (or the file was cut short since it was opened), or -errno when the read failed.
    int readAt(std::uint64_t offset, std::uint8_t* buffer, int count) const;

private:
    Mp4Source(int fd, std::uint64_t size);

    Bytes bytes_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

}  // namespace platform::media
