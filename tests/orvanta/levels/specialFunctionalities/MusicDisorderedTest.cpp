#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "orvanta/data/sound/SoundData.h"
#include "orvanta/levels/specialFunctionalities/MusicDisordered.h"
#include "orvanta/sound/SoundIdBasic.h"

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

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
