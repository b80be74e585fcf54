/*
 * Sets up and takes down what the sound-type tests share: the one manager, a scratch application
 * folder with tone files, and the sets a test loads. The constructor swaps the application folder
 * and the destructor puts it back after disposing the sets. In between, load parses the elements,
 * lays out their files and hands the set to the manager, in that order. The small builders make
 * the elements and events that go in.
 */
#include "orvanta/sound/SoundTypesFixture.h"

#include <filesystem>

#include "com/kovra/errors/RejectedRecords.h"
#include "com/kovra/sound/SoundManager.h"
#include "orvanta/sound/ISoundEventPlayer.h"
#include "platform/core/EventQueue.h"
#include "platform/io/AppFolders.h"
#include "platform/io/XmlDocument.h"
#include "support/Mp3Writer.h"
#include "support/TestOutput.h"

namespace test_support {

using orvanta::data::sound::SoundEventData;
using orvanta::data::sound::SoundsData;
using orvanta::sound::ISoundEventPlayer;
using orvanta::sound::SoundTypesManager;

namespace fs = std::filesystem;
using platform::io::AppFolders;

namespace {
// A function-local static, so the answer outlives the fixture that found it and every later test
// of the process can read it.
bool& registeredThePlayer() {
    static bool registered = false;
    return registered;
}
}  // namespace

bool SoundTypesFixture::firstUseRegisteredThePlayer() { return registeredThePlayer(); }

SoundTypesFixture::SoundTypesFixture() {
    // Runs once per process, in the first fixture made. The comparison has to come before the
    // player is taken off, or it would find no player.
    static const bool firstUse = [] {
        const auto first = SoundTypesManager::getInstance();
        registeredThePlayer() = ISoundEventPlayer::getInstance() == first;
        ISoundEventPlayer::setInstance(nullptr);
        return true;
    }();
    (void)firstUse;
    manager = SoundTypesManager::getInstance();
    // Read before the folder is changed, since the destructor restores it from here.
    previousFolder_ = AppFolders::applicationFolder();
    folder_ = fs::absolute(scratchFolder("sound-types-app"));
    // Files left by an earlier test would otherwise still be found under names this test never
    // provided.
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "sounds" / "fx2");
    AppFolders::setApplicationFolder(folder_);
    // The registry's first use looks for its file list; not the test's business.
    com::kovra::sound::SoundManager::getInstance();
    // Drops what the set-up itself reported, so that a test starts with an empty list.
    errors.clear();
}

SoundTypesFixture::~SoundTypesFixture() {
    // Stands through the clean-up below, where a set that the test has already disposed is
    // reported again, id by id.
    platform::core::ErrorCapture leftovers;
    // Loads still waiting would outlive the test in registry entries that a replacing
    // registration left behind, and be cancelled at exit in an event queue already gone.
    platform::core::EventQueue::main().deliverDue();
    // Ends running effects while their types still exist; the sets are disposed next.
    manager->clearSounds();
    for (const auto& set : sets_) manager->disposeSounds(*set);
    AppFolders::setApplicationFolder(previousFolder_);
}

void SoundTypesFixture::provideFiles(const SoundsData& set) const {
    // The tone is written once and then copied under each name, which saves making the samples
    // again for every file.
    static const fs::path tone = [] {
        const fs::path file = fs::absolute(processScratchFolder("sound-types-files")) / "tone.mp3";
        if (!fs::exists(file)) writeMp3(file, sineWave(TONE_HZ, TONE_MS, 1, TONE_AMPLITUDE), 1);
        return file;
    }();
    for (const auto& [id, definition] : set.soundsById) {
        for (const auto& name : definition->soundPaths) {
            const fs::path file = folder_ / "sounds" / "fx2" / (name + ".mp3");
            // Two types may name the same file, and copy_file fails when its target already
            // exists.
            if (!fs::exists(file)) fs::copy_file(tone, file);
        }
    }
}

std::string SoundTypesFixture::sound(const std::string& id, const std::string& type, const std::string& volume,
                                     const std::vector<std::string>& files, const std::string& attributes) {
    // The values go in unescaped, so a quote or an ampersand in them would break the element. The
    // attributes are a ready piece of text such as loop="1500".
    std::string text = "<sound id=\"" + id + "\" type=\"" + type + "\" volume=\"" + volume + "\" " + attributes + ">";
    for (const auto& file : files) text += "<file path=\"" + file + "\"/>";
    return text + "</sound>";
}

SoundsData SoundTypesFixture::parse(const std::string& soundElements) {
    // XML needs a single root, so any number of elements, or none, is wrapped in one.
    const auto document = platform::io::XmlDocument::parse("<sounds>" + soundElements + "</sounds>");
    EXPECT_NE(document, nullptr) << soundElements;
    com::kovra::errors::RejectedRecords rejected;
    return SoundsData(document->root(), rejected);
}

const SoundsData& SoundTypesFixture::load(const std::string& soundElements) {
    // Each set has its own allocation, so the returned reference stays valid when a later load
    // makes the vector grow.
    sets_.push_back(std::make_unique<SoundsData>(parse(soundElements)));
    provideFiles(*sets_.back());
    manager->loadSounds(*sets_.back());
    return *sets_.back();
}

SoundEventData SoundTypesFixture::event(const std::string& id, int action) { return SoundEventData(1, id, action); }

SoundEventData SoundTypesFixture::fade(const std::string& id, int action, int frames, double final) {
    SoundEventData data(1, id, action);
    data.fadeFrames = frames;
    data.fadeFinal = final;
    return data;
}

SoundEventData SoundTypesFixture::distance(const std::string& id, int disX, int disY) {
    SoundEventData data(1, id, SoundTypesManager::DISTANCE);
    data.disX = disX;
    data.disY = disY;
    return data;
}

std::shared_ptr<orvanta::sound::SoundIdBasic> SoundTypesFixture::type(const std::string& id) const {
    return manager->getSoundById(id);
}

void SoundTypesFixture::frames(int count) {
    // Runs the manager's update alone. No host is ticked, so effects move on but no time passes
    // for the files.
    for (int i = 0; i < count; ++i) manager->coreUpdate();
}

}  // namespace test_support
