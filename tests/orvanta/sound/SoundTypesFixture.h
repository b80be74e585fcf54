#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvanta/data/sound/SoundEventData.h"
#include "orvanta/data/sound/SoundsData.h"
#include "orvanta/sound/SoundIdBasic.h"
#include "orvanta/sound/SoundTypesManager.h"
#include "platform/core/ErrorHook.h"

namespace test_support {

// The game's one sound-types manager with the sets a test loads, disposed again when the
// test ends. Frames are stepped by calling the manager's update, as the frame loop does.
// Every file a loaded set names is a tone of TONE_MS in an application folder of the
// test's own, so that the registry finds and loads it.
class SoundTypesFixture : public ::testing::Test {
protected:
    static constexpr int TONE_MS = 3000;
    static constexpr double TONE_HZ = 441;
    static constexpr double TONE_AMPLITUDE = 0.5;

    SoundTypesFixture();
    ~SoundTypesFixture() override;

    // One <sound> element.
    static std::string sound(const std::string& id, const std::string& type, const std::string& volume,
                             const std::vector<std::string>& files, const std::string& attributes = "");
    // Loads the set of those elements; it is disposed at the end of the test.
    const orvanta::data::sound::SoundsData& load(const std::string& soundElements);
    static orvanta::data::sound::SoundsData parse(const std::string& soundElements);

    static orvanta::data::sound::SoundEventData event(const std::string& id, int action);
    static orvanta::data::sound::SoundEventData fade(const std::string& id, int action, int frames, double final);
    static orvanta::data::sound::SoundEventData distance(const std::string& id, int disX, int disY);

    std::shared_ptr<orvanta::sound::SoundIdBasic> type(const std::string& id) const;
    void frames(int count);

    // Whether the first use of the manager in this process made it the player of the
    // timelines' sound events (the fixture then takes it off again: other tests of the
    // process expect none).
    static bool firstUseRegisteredThePlayer();

    platform::core::ErrorCapture errors;
    std::shared_ptr<orvanta::sound::SoundTypesManager> manager;

private:
    void provideFiles(const orvanta::data::sound::SoundsData& set) const;

    std::filesystem::path folder_;
    std::filesystem::path previousFolder_;
    std::vector<std::unique_ptr<orvanta::data::sound::SoundsData>> sets_;
};

}  // namespace test_support
