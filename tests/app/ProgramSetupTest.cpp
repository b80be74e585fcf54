#include "app/ProgramSetup.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "com/kovra/sound/SoundBasic.h"
#include "com/kovra/sound/SoundManager.h"
#include "platform/core/ErrorHook.h"
#include "platform/host/HeadlessHost.h"
#include "platform/io/AppFolders.h"
#include "platform/media/AudioEngine.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

namespace fs = std::filesystem;
using platform::io::AppFolders;

// The program's working folder for a while.
class WorkingFolder {
public:
    explicit WorkingFolder(const fs::path& folder) : previous_(fs::current_path()) { fs::current_path(folder); }
    ~WorkingFolder() { fs::current_path(previous_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    fs::path previous_;
};

// Folders given relative to the working folder are the ones the program started in, and
// the game's sounds (opened by full paths only) play from them.
TEST(ProgramSetupTest, RelativeFoldersAreTakenFromTheWorkingFolderAtTheStart) {
    const fs::path working = test_support::scratchFolder("ProgramSetup");
    const WorkingFolder inIt(working);
    app::CommandLine options;
    options.applicationFolder = fs::relative(PELAGRIN_DEMO_APP, working).string();
    options.storageFolder = "storage";
    ASSERT_TRUE(fs::path(options.applicationFolder).is_relative()) << options.applicationFolder;
    EXPECT_EQ(app::ProgramSetup::whyNotStart(options), std::nullopt);

    platform::core::ErrorCapture errors;
    app::ProgramSetup::apply(options);
    EXPECT_TRUE(AppFolders::applicationFolder().is_absolute()) << AppFolders::applicationFolder();
    EXPECT_TRUE(fs::equivalent(AppFolders::applicationFolder(), PELAGRIN_DEMO_APP));
    EXPECT_TRUE(AppFolders::storageFolder().is_absolute()) << AppFolders::storageFolder();
    ASSERT_TRUE(fs::is_directory(working / "storage"));
    EXPECT_TRUE(fs::equivalent(AppFolders::storageFolder(), working / "storage"));

    platform::host::HeadlessHost host{{.width = 32, .height = 18}};
    std::vector<float> heard;
    platform::media::AudioEngine::main().captureInto(&heard);
    auto& sounds = com::kovra::sound::SoundManager::getInstance();
    sounds.loadSound("menuMusic", 1);
    for (int i = 0; i < 600 && !sounds.getSoundById("menuMusic")->isLoaded(); ++i) host.tick();
    ASSERT_TRUE(sounds.getSoundById("menuMusic")->isLoaded()) << (errors.empty() ? "" : errors.messages().front());
    sounds.playSoundById("menuMusic");
    host.tick(30);
    platform::media::AudioEngine::main().captureInto(nullptr);
    double loudest = 0;
    for (const float sample : heard) loudest = std::max(loudest, std::fabs(static_cast<double>(sample)));
    EXPECT_GT(loudest, 0.01);
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
