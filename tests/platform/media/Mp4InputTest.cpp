#include "platform/media/Mp4Input.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include "platform/media/Mp4Source.h"
#include "support/BusyPictures.h"
#include "support/TestOutput.h"
#include "tools/content/Mp4Video.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::media::Mp4Input;
using platform::media::Mp4Source;

// A file cut short since it was opened ends where it now ends: a read past the cut is the
// end of the file, as a read at its real end is, never a failed read, and the input knows
// the file was cut. The reads go through the demuxer's own I/O, as its reads of packets do,
// and far enough from the last one that nothing of the file is still buffered.
TEST(Mp4InputTest, AReadPastWhereAFileCutShortNowEndsIsTheEndOfTheFile) {
    tools::content::Mp4Video video{128, 64, 10, 60, test_support::paintBusyPicture, {}};
    std::string error;
    const auto bytes = video.encode(error);
    ASSERT_TRUE(bytes) << error;
    const auto size = static_cast<std::int64_t>(bytes->size());
    ASSERT_GT(size, 400 * 1024) << "the reads below lie beyond what the demuxer buffers";

    struct Case {
        const char* name;
        std::int64_t keep;  // bytes left once the file is open
        std::int64_t at;    // where the read is
        bool cut;
    };
    const Case cases[] = {
        {"at the end of a whole file", size, size, false},
        {"past where a file cut short now ends", size / 4, size / 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = test_support::scratchFolder("mp4-input") / "video.mp4";
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
        bool tooLarge = false;
        const std::shared_ptr<const Mp4Source> source = Mp4Source::openFile(file, bytes->size(), error, tooLarge);
        ASSERT_TRUE(source) << error;
        Mp4Input input(source);
        ASSERT_TRUE(input.open(error)) << error;
        std::filesystem::resize_file(file, static_cast<std::uintmax_t>(c.keep));

        AVIOContext* io = input.format()->pb;
        ASSERT_EQ(avio_seek(io, c.at, SEEK_SET), c.at);
        std::array<unsigned char, 4096> buffer{};
        EXPECT_EQ(avio_read(io, buffer.data(), static_cast<int>(buffer.size())), AVERROR_EOF);
        EXPECT_EQ(input.cutShort(), c.cut);
    }
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
