/*
 * Writes three store files into the given folder: two are encoded by SolCodec from values built
 * here, and the third is assembled byte by byte. Encoding comes first, and the files are written
 * only if both encodings succeed.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/io/AmfValue.h"
#include "platform/io/SolCodec.h"

// sol_seed_corpus FOLDER: writes store files: an empty one, one with level records as
// an older release kept them, and one with an AMF0 body.
namespace {

using platform::io::AmfValue;
using platform::io::SolCodec;

// If the file cannot be opened, the stream is already in a failed state, the write does nothing
// and the result is false.
bool write(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::vector<std::uint8_t> amf0File() {
    const std::vector<std::uint8_t> rest = {
        'T',  'C',  'S',  'O',  0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 'o',  0x00, 0x00, 0x00,
        0x00, 0x00, 0x01, 'a',  0x03, 0x00, 0x01, 'b',  0x00, 0x3F, 0xF0, 0,    0,    0,    0,    0,
        0,    0x00, 0x00, 0x09, 0x00, 0x00, 0x01, 'c',  0x08, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 'd',
        0x0C, 0x00, 0x00, 0x00, 0x01, 'e',  0x00, 0x00, 0x09, 0x00, 0x00, 0x01, 'f',  0x0A, 0x00, 0x00,
        0x00, 0x03, 0x05, 0x06, 0x01, 0x01, 0x00, 0x00, 0x01, 'g',  0x11, 0x04, 0x07, 0x00,
    };
    // The length counts the bytes after this six-byte header. Only its last byte is filled, here
    // with 78, so the body must stay within 255 bytes.
    std::vector<std::uint8_t> file = {0x00, 0xBF, 0x00, 0x00, 0x00, static_cast<std::uint8_t>(rest.size())};
    file.insert(file.end(), rest.begin(), rest.end());
    return file;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sol_seed_corpus FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // A folder that already exists is fine; one that cannot be made throws, ending the run before
    // the message below.
    std::filesystem::create_directories(folder);
    auto levels = std::make_shared<AmfValue::Dictionary>();
    levels->entries = {{AmfValue("levA1"), AmfValue::anonymous({{"status", AmfValue(1)}})},
                       {AmfValue("levB1"), AmfValue::anonymous({{"status", AmfValue(2)}})}};
    const SolCodec::Content empty{"GameData_Kovra.io", {}};
    // Both members are built from the same dictionary pointer, so the encoder meets one object
    // under two names.
    const SolCodec::Content progress{"GameData_Kovra.io",
                                     {{"levelsInformation", AmfValue(levels)}, {"levelsAgain", AmfValue(levels)}}};
    const auto emptyBytes = SolCodec::write(empty);
    const auto progressBytes = SolCodec::write(progress);
    // The order matters: both results are tested before they are dereferenced, and the first
    // failed write skips the files after it.
    const bool written = emptyBytes && progressBytes && write(folder / "empty.sol", *emptyBytes) &&
                         write(folder / "progress.sol", *progressBytes) && write(folder / "amf0.sol", amf0File());
    if (!written) {
        std::fprintf(stderr, "sol_seed_corpus: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
