/*
 * Checks the static lookups of the level code: the choice of a language code from a language tag
 * and the device locale, and the reading of entities by index while a level runs. The tests put a
 * FakeEntities into entitiesController, whose ids 0, 1 and 2 stand for a usable entity, one
 * without composer or action, and one whose action lookup throws. The helper does not keep it
 * alive, so dropping the test's pointer ends the level.
 */
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvanta/data/entity/BubbleData.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "platform/core/DeviceInfo.h"
#include "platform/core/ErrorHook.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::data::entity::BubbleData;
using orvanta::levels::AppCommunicationHelper;
using orvanta::levels::IRunningEntities;
using orvanta::levels::entities::components::EntityComposer;
using platform::core::DeviceInfo;
using platform::core::ErrorCapture;

class AppCommunicationHelperTest : public ::testing::Test {
protected:
    // The helper and the device facts are static, so what a test sets would carry over to the
    // next. The helper is reset before and after each test, the device facts after it.
    AppCommunicationHelperTest() { AppCommunicationHelper::reset(); }
    ~AppCommunicationHelperTest() override {
        AppCommunicationHelper::reset();
        DeviceInfo::reset();
    }
    void useLocale(const std::string& locale) {
        // set() takes the whole record, so the current one is copied and just its locale is
        // changed.
        auto facts = DeviceInfo::get();
        facts.defaultLocale = locale;
        DeviceInfo::set(facts);
    }
};

TEST_F(AppCommunicationHelperTest, TheFirstTwoCharactersChooseTheLanguage) {
    struct Case {
        std::string input;
        std::string locale;
        std::string language;
    };
    // Two characters decide, so "jav" gives ja, while "no" is not taken for nb and falls back to
    // en like "x". For Chinese a Hans locale gives zhsp even with the language zh-hk; with the
    // locale zh-HK the same language gives zhhk, but "zh-h", whose region is cut short, gives
    // zhtw.
    const std::vector<Case> cases{
        {"en-gb", "en-GB", "en"},
        {"pt-br", "pt-BR", "pt"},
        {"nb-no", "nb-NO", "nb"},
        {"no", "nb-NO", "en"},
        {"x", "en-US", "en"},
        {"", "en-US", "en"},
        {"ja", "ja-JP", "ja"},
        {"ca-es", "ca-ES", "ca"},
        {"de-at", "de-AT", "de"},
        {"fr-ca", "fr-CA", "fr"},
        {"jav", "en-US", "ja"},
        {"pt-pt", "pt-PT", "pt"},
        // Chinese: the default locale decides first, then the region of the language.
        {"zh-hans-cn", "zh-Hans-CN", "zhsp"},
        {"zh-hk", "zh-Hans-HK", "zhsp"},
        {"zh-hk", "zh-HK", "zhhk"},
        {"zh-hant-hk", "zh-Hant-HK", "zhtw"},
        {"zh-tw", "zh-TW", "zhtw"},
        {"zh", "en-US", "zhtw"},
        {"zh-h", "zh-HK", "zhtw"},
    };
    for (const Case& c : cases) {
        useLocale(c.locale);
        AppCommunicationHelper::localization(c.input);
        EXPECT_EQ(AppCommunicationHelper::language, c.language) << c.input << " with the locale " << c.locale;
    }
}

class FakeEntities : public IRunningEntities {
public:
    int numEntities() const override { return 3; }
    std::shared_ptr<EntityComposer> entityComposer(int entityId) const override {
        // at() throws std::out_of_range for 3, and for -1, which the cast turns into a huge index.
        return entityId == 1 ? nullptr : composers.at(static_cast<std::size_t>(entityId));
    }
    std::optional<int> actionForBubble(int entityId) const override {
        if (entityId == 1) return std::nullopt;  // some other component
        if (entityId == 2) throw std::runtime_error("no current state");
        return 4;
    }
    std::shared_ptr<const BubbleData> bubbleData(int /*entityId*/) const override { return bubble; }
    std::shared_ptr<const BubbleData> bubble = std::make_shared<BubbleData>(1, 2);
    std::vector<std::shared_ptr<EntityComposer>> composers{std::make_shared<EntityComposer>(), nullptr,
                                                           std::make_shared<EntityComposer>()};
};

TEST_F(AppCommunicationHelperTest, AnEntityIsFoundByItsIndexWhileItsLevelRuns) {
    EXPECT_EQ(AppCommunicationHelper::getEntityComposer(0), nullptr) << "no level runs";
    auto entities = std::make_shared<FakeEntities>();
    AppCommunicationHelper::entitiesController = entities;
    EXPECT_EQ(AppCommunicationHelper::getEntityComposer(0), entities->composers[0]);
    EXPECT_EQ(AppCommunicationHelper::getEntityComposer(2), entities->composers[2]);
    // 1 is inside the range but has no composer; 3 is the first index past numEntities(), and -1
    // lies before the list.
    for (int notAnEntity : {1, 3, -1}) EXPECT_EQ(AppCommunicationHelper::getEntityComposer(notAnEntity), nullptr);
    entities.reset();
    EXPECT_EQ(AppCommunicationHelper::getEntityComposer(0), nullptr) << "the level is gone";
}

TEST_F(AppCommunicationHelperTest, TheBubbleActionIsMinusOneWhenTheLookupFails) {
    ErrorCapture errors;
    EXPECT_EQ(AppCommunicationHelper::getActionForBubble(0), -1);
    EXPECT_EQ(errors.messages(), (std::vector<std::string>{"action for bubble id: 0"})) << "no level runs";

    auto entities = std::make_shared<FakeEntities>();
    AppCommunicationHelper::entitiesController = entities;
    errors.clear();
    EXPECT_EQ(AppCommunicationHelper::getActionForBubble(0), 4);
    EXPECT_EQ(AppCommunicationHelper::getActionForBubble(3), -1);
    EXPECT_TRUE(errors.empty()) << "an id past the list is answered without a report";
    EXPECT_EQ(AppCommunicationHelper::getActionForBubble(1), -1);
    EXPECT_EQ(AppCommunicationHelper::getActionForBubble(2), -1);
    // The fake would answer 4 for -1 and for 3, so both refusals come from the helper: 3 is
    // refused silently, -1 with a report.
    EXPECT_EQ(AppCommunicationHelper::getActionForBubble(-1), -1);
    EXPECT_EQ(errors.messages(), (std::vector<std::string>{"action for bubble id: 1", "action for bubble id: 2",
                                                           "action for bubble id: -1"}));
    EXPECT_EQ(AppCommunicationHelper::getBubbleData(0), entities->bubble);

    entities.reset();
    EXPECT_EQ(AppCommunicationHelper::getBubbleData(0), nullptr) << "the level is gone";
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
