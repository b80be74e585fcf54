/*
 * Builds a throwaway application folder of sound files and makes it the current one for the
 * object's lifetime. The MP3s are encoded into a folder shared by the process and copied from
 * there, as the encoding is needed once while the app folder is emptied for each object. Objects
 * must end in the reverse order of their making, since each puts back the folder it found.
 */
#include "com/kovra/sound/SoundFolder.h"

#include <fstream>

#include "platform/io/AppFolders.h"
#include "support/Mp3Writer.h"
#include "support/TestOutput.h"

namespace sound_test {
namespace {

namespace fs = std::filesystem;
using platform::io::AppFolders;

void writeToneOnce(const fs::path& file, int milliseconds) {
    if (fs::exists(file)) return;
    fs::create_directories(file.parent_path());
    test_support::writeMp3(file, test_support::sineWave(440, milliseconds, 1), 1);
}

}  // namespace

SoundFolder::SoundFolder() : previousFolder_(AppFolders::applicationFolder()) {
    // Encoded once per test process; the folder's other files are written afresh.
    const fs::path shared = fs::absolute(test_support::processScratchFolder("sound-files"));
    writeToneOnce(shared / "tone.mp3", TONE_MS);
    writeToneOnce(shared / "long.mp3", LONG_MS);

    folder_ = fs::absolute(test_support::scratchFolder("sound-app"));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "sounds" / "fx");
    fs::create_directories(folder_ / "sounds" / "fx2");
    fs::copy_file(shared / "tone.mp3", folder_ / "sounds" / "fx2" / "tone.mp3");
    fs::copy_file(shared / "long.mp3", folder_ / "sounds" / "fx2" / "long.mp3");
    writeText("/sounds/fx2/broken.mp3", "this is no sound");
    // Comes last, so a failure while the files are written leaves the previous folder in force.
    AppFolders::setApplicationFolder(folder_);
}

SoundFolder::~SoundFolder() { AppFolders::setApplicationFolder(previousFolder_); }

std::string SoundFolder::url(const std::string& name) const {
    return "file://" + (folder_ / "sounds" / "fx2" / (name + ".mp3")).generic_string();
}

void SoundFolder::writeText(const std::string& gamePath, const std::string& text) const {
    // The leading slash must go: joining an absolute path would replace folder_ instead of
    // extending it.
    const fs::path file = folder_ / fs::path(gamePath).relative_path();
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

void SoundFolder::copyTone(const std::string& gamePath) const {
    const fs::path file = folder_ / fs::path(gamePath).relative_path();
    fs::create_directories(file.parent_path());
    fs::copy_file(folder_ / "sounds" / "fx2" / "tone.mp3", file, fs::copy_options::overwrite_existing);
}

}  // namespace sound_test
