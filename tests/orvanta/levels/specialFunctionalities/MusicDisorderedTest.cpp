#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvanta/data/DamageNotice.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/sound/SoundData.h"
#include "orvanta/levels/specialFunctionalities/MusicDisordered.h"
#include "orvanta/sound/SoundIdBasic.h"
#include "orvanta/sound/SoundTypesFixture.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::levels::specialFunctionalities::MusicDisordered;

// A music that stands where the test puts it and records where it is played from.
class StillMusic : public orvanta::sound::SoundIdBasic {
public:
    StillMusic(int position, int length)
        : SoundIdBasic(std::make_shared<orvanta::data::sound::SoundData>()), position_(position), length_(length) {}
    int currentPosition() const override { return position_; }
    int length() const override { return length_; }
    void playOnMillisecond(int time) override { playedFrom.push_back(time); }
    std::vector<int> playedFrom;

private:
    int position_;
    int length_;
};

TEST(MusicDisorderedTest, JumpsHalfItsLengthAheadAndWrapsPastTheEnd) {
    struct Case {
        int position, length;
        std::vector<int> playedFrom;
    };
    const std::vector<Case> cases{
        {7000, 10000, {2000}},  // 70 % through: on at 20 %
        {2000, 10000, {7000}},  // no wrap
        {5000, 10000, {0}},     // exactly the end: the start
        {0, 0, {}},             // no length: nowhere to jump
    };
    for (const Case& c : cases) {
        StillMusic music(c.position, c.length);
        MusicDisordered::jumpHalfAhead(music);
        EXPECT_EQ(music.playedFrom, c.playedFrom) << c.position << "/" << c.length;
    }
}

// The music it moves is the scene's own, which the scene's lists are to hold: a scene
// whose lists lack it plays on without the jump, told once as a sound it plays without,
// naming the level file and what needs the sound.
class MusicDisorderedSceneTest : public test_support::SoundTypesFixture {};

TEST_F(MusicDisorderedSceneTest, ASceneWhoseListsLackTheMusicIsToldAsASoundItPlaysWithout) {
    using orvanta::data::DamageNotice;
    using orvanta::data::MainData;
    using orvanta::data::sound::SoundsData;
    MainData::soundsPermanent = std::make_shared<SoundsData>(parse(""));
    const auto level = std::make_shared<orvanta::data::LevelData>("workshop");
    level->soundsData = std::make_shared<SoundsData>(parse(""));
    MainData::levelData = level;

    const MusicDisordered jukebox(nullptr);
    const MusicDisordered again(nullptr);
    EXPECT_EQ(DamageNotice::toldLines(),
              std::vector<std::string>{"the scene workshop plays without its sound music: its level file " +
                                       DamageNotice::fileName(level->file()) +
                                       " has a damaged record (no sound music, which the entity behaviour "
                                       "MusicDisordered needs)"});
    EXPECT_FALSE(DamageNotice::toldUnplayable());
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
