/*
 * Real library files are written to a test folder and loaded through the registry, which then
 * finds assets by name. A load only starts in loadAsset and is completed by
 * LibraryFolder::deliver(); from then on its names can be looked up until the library is released,
 * by id or together with the other per-state ones. An element library gives out the same clip for
 * a name on each call, a class library a new one, and sounds come from the compiled-in clips.
 * Problems arrive as captured messages, so tests clear the capture before the step whose reports
 * they check.
 */
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "clips/ClipAudio.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/loader/ElementLoader.h"
#include "com/kovra/loader/LibraryFolder.h"
#include "com/kovra/loader/LibraryLoader.h"
#include "com/kovra/loader/PieceMisses.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/media/PcmData.h"
#include "platform/media/Sound.h"
#include "support/NamesHeard.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::loader::AssetsLibrary;
using com::kovra::loader::ElementLoader;
using com::kovra::loader::LibraryLoader;
using loader_test::LibraryFolder;
using platform::core::ErrorCapture;
using platform::display::MovieClip;
using platform::display::Sprite;

using Names = std::vector<std::string>;

// What the registry hands the game's teller, as "kind name (file)".
Names told;
// A plain function cannot capture a local list, so it writes to the one shared by the namespace.
// The test that installs it must empty that list before each look-up it checks.
void tellInto(const std::string& kind, const std::string& name, const com::kovra::loader::PieceNeed& need) {
    told.push_back(kind + " " + name + " (" + need.file + ")");
}

// A registry of its own, fed by real library files: an element library comes in through
// an ElementLoader, a class library through a LibraryLoader, both the AssetLoader that finds
// the file, whose completion (the callback, then the count) is the BasicLoader's.
class AssetsLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        library = std::make_unique<AssetsLibrary>(nullptr);
        // Building a registry with a null token is reported, but the object is made and works,
        // unlike the key router, whose constructor throws. The expected message is checked and
        // cleared so that each test starts with no reports.
        EXPECT_EQ(errors.messages(), Names{"this is a singleton"});
        errors.clear();
    }

    // Loads and completes a library of `assets` at "/<id>.swf".
    void loadLibrary(const std::string& id, const Names& assets, bool isForState = true) {
        folder.writeLibrary("/" + id + ".swf", assets);
        library->loadAsset(id, "/" + id + ".swf", nullptr, {.isForState = isForState});
        LibraryFolder::deliver();
        // A failed ASSERT leaves only this helper, not the test that called it, so the test would
        // go on without its library.
        ASSERT_TRUE(library->isLoaded(id)) << id;
    }

    // Built first and destroyed last, so it is still in place while the registry and then the
    // folder are torn down.
    ErrorCapture errors;
    LibraryFolder folder;
    std::unique_ptr<AssetsLibrary> library;
};

TEST_F(AssetsLibraryTest, AnElementLibraryCompletesLaterWithItsNamesInBeforeItsCallback) {
    folder.writeLibrary("/commons/resources.swf", {"hero", "door"});
    // The two flags start with the opposite of what is expected, so a callback that never ran
    // would fail the checks.
    int calls = 0;
    bool namesDuringCallback = false;
    bool loadedDuringCallback = true;
    library->loadAsset("commons_resources.swf", "/commons/resources.swf",
                       [&] {
                           ++calls;
                           namesDuringCallback = library->hasAsset("hero") && library->hasAsset("door");
                           // The library counts as loaded only after its callback has returned.
                           // Code run from the callback can use the new names but must not wait
                           // for isLoaded to be true.
                           loadedDuringCallback = library->isLoaded("commons_resources.swf");
                       },
                       {.isForState = false});
    // Nothing is delivered inside loadAsset itself. Until the delivery the list of names is null,
    // not empty, so a caller has to check it before reading.
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(library->isLoaded("commons_resources.swf"));
    EXPECT_EQ(library->getAllAssetsFromLibrary("commons_resources.swf"), nullptr);
    EXPECT_FALSE(library->hasAsset("hero"));

    LibraryFolder::deliver();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(namesDuringCallback);
    EXPECT_FALSE(loadedDuringCallback);
    EXPECT_TRUE(library->isLoaded("commons_resources.swf"));
    ASSERT_NE(library->getAllAssetsFromLibrary("commons_resources.swf"), nullptr);
    EXPECT_EQ(*library->getAllAssetsFromLibrary("commons_resources.swf"), (Names{"hero", "door"}));

    // Every asset waits at frame 1, stopped with its nested clips, at the origin.
    for (const char* name : {"hero", "door"}) {
        const auto clip = library->getAsset(name, {});
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(clip->currentFrame(), 1);
        EXPECT_FALSE(clip->isPlaying());
        EXPECT_EQ(clip->x(), 0);
        EXPECT_EQ(clip->y(), 0);
        const auto inner = std::dynamic_pointer_cast<MovieClip>(clip->getChildByName("inner"));
        ASSERT_NE(inner, nullptr);
        EXPECT_FALSE(inner->isPlaying());
        EXPECT_EQ(inner->currentFrame(), 1);
    }
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(folder.uncaught().empty());
}

TEST_F(AssetsLibraryTest, AnElementAssetIsTheSameClipOnEveryCallEvenAfterItLeftTheRoot) {
    loadLibrary("parts", {"hero"});
    const auto hero = library->getAsset("hero", {});
    ASSERT_NE(hero, nullptr);
    const auto holder = std::make_shared<Sprite>();
    holder->addChild(hero);
    hero->setX(99);
    // The registry holds on to the clip itself and does not search the library's root for it, so
    // moving it to another parent does not lose it. It is not put back to the origin either: all
    // who ask for this name share one clip and its state.
    EXPECT_EQ(library->getAsset("hero", {}), hero);
    EXPECT_EQ(hero->parent(), holder.get());
    EXPECT_EQ(hero->x(), 99);
}

TEST_F(AssetsLibraryTest, AClassLibraryGivesItsClassNamesAndANewClipOnEveryCall) {
    folder.writeLibrary("/classes.swf", {"hero"});
    library->loadAsset("classes", "/classes.swf", nullptr, {.isOnStage = false});
    LibraryFolder::deliver();
    ASSERT_NE(library->getAllAssetsFromLibrary("classes"), nullptr);
    // Read as a class library, the same kind of file offers the names of its classes instead of
    // its instance "hero".
    EXPECT_EQ(*library->getAllAssetsFromLibrary("classes"), (Names{"Inner", "Part"}));
    const auto first = library->getAsset("Part", {});
    const auto second = library->getAsset("Part", {});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Both clips are held at the same time, so different addresses do mean different objects.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->totalFrames(), 3);
    // Its exported instances are no assets of a class library.
    EXPECT_EQ(library->getAsset("hero", {}), nullptr);
    EXPECT_EQ(errors.messages(), Names{"no asset find MChero"});
}

// Every miss is handed on with what the caller said it costs, whatever file it names; but
// not one of a library that never came in, whose loss is told as such (a library that
// failed to load, or is loading still, named as the piece's library or among those a list's
// names are looked for in, in any spelling of its path).
TEST_F(AssetsLibraryTest, AMissIsToldWithWhatItCostsUnlessItsLibraryNeverCameIn) {
    told.clear();
    com::kovra::loader::PieceMisses::install(&tellInto);
    loadLibrary("commons", {"hero"});
    folder.writeBytes("/broken.swf", "not a library at all");
    library->loadAsset("broken", "/broken.swf", nullptr, {}, [] {});
    LibraryFolder::deliver();
    // This load is started after the last delivery, so it is still pending during the cases below,
    // while the broken one has already failed.
    folder.writeLibrary("/later.swf", {"door"});
    library->loadAsset("later", "/later.swf");
    // The extra "/./" spells the same file in another way, so comparing the paths as plain text
    // would not match it with the broken library.
    const std::string brokenInFull = folder.path().string() + "/./broken.swf";
    const struct {
        std::string name;
        com::kovra::loader::PieceNeed need;
        Names told;
    } cases[] = {
        {"hero", {.file = "/commons.swf"}, {}},
        {"door", {.file = "/commons.swf"}, {"clip door (/commons.swf)"}},
        {"door", {.file = "/list", .libraries = {"/commons.swf"}}, {"clip door (/list)"}},
        {"door", {.file = "/broken.swf"}, {}},
        {"door", {.file = brokenInFull}, {}},
        {"door", {.file = "/list", .libraries = {"/commons.swf", "/broken.swf"}}, {}},
        {"door", {.file = "/list", .libraries = {"/later.swf"}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.need.file);
        told.clear();
        errors.clear();
        library->getAsset(c.name, c.need);
        EXPECT_EQ(told, c.told);
        // The message about a miss does not depend on the teller: each look-up of "door" reports
        // it, told or not.
        EXPECT_EQ(errors.messages(), c.name == "hero" ? Names{} : Names{"no asset find MC" + c.name});
    }
    // Lets the pending load finish before the registry and the folder go.
    LibraryFolder::deliver();
}

// A recorder of look-ups hears every piece asked for, found or not, with every file it
// should be found in: the need's file, the libraries it names and the library that held it.
TEST_F(AssetsLibraryTest, EveryPieceAskedForIsSaidToARecorderWithTheFilesItShouldBeIn) {
    loadLibrary("commons", {"hero"});
    const test_support::NamesHeard heard;
    library->getAsset("hero", {.file = "/list", .libraries = {"/commons.swf"}});
    library->getAsset("ghost", {.file = "/commons.swf"});
    // The library that held the piece is recorded by its full normalised path, beside the paths as
    // the need spelled them. No library holds "ghost", so its line has only the need's file.
    const std::string holder = (folder.path() / "commons.swf").lexically_normal().string();
    EXPECT_EQ(heard.lines(), (Names{"clip|/commons.swf or /list or " + holder + "|hero", "clip|/commons.swf|ghost"}));
}

TEST_F(AssetsLibraryTest, AskingForALibraryThatIsStillLoadingCallsBackOnALaterTickAndMakesItPermanent) {
    folder.writeLibrary("/level.swf", {"hero"});
    int firstCalls = 0;
    int secondCalls = 0;
    library->loadAsset("level", "/level.swf", [&] { ++firstCalls; });
    // No file was written at this second path. The id alone decides: the call is reported as a
    // repeat, its path is not looked up, and its callback still runs once on the delivery.
    library->loadAsset("level", "/elsewhere.swf", [&] { ++secondCalls; });
    EXPECT_EQ(errors.messages(), Names{"library already loaded"});
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(firstCalls, 0);

    LibraryFolder::deliver();
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 1);

    // The second request made the library permanent, so releasing the per-state libraries leaves
    // it and its names in place.
    library->disposeNonPermanent();
    EXPECT_TRUE(library->isLoaded("level"));
    EXPECT_TRUE(library->hasAsset("hero"));
}

TEST_F(AssetsLibraryTest, ANameGivenByTwoLibrariesBelongsToTheLastAndGoesWithEither) {
    loadLibrary("first", {"hero", "door"});
    const auto firstHero = library->getAsset("hero", {});
    EXPECT_TRUE(errors.empty());

    loadLibrary("second", {"hero"});
    // A clash of names is reported but not refused: the later library takes the name over.
    EXPECT_EQ(errors.messages(), Names{"trying to add a reference to an already existing asset hero"});
    const auto secondHero = library->getAsset("hero", {});
    ASSERT_NE(secondHero, nullptr);
    EXPECT_NE(secondHero, firstHero);
    errors.clear();

    // Releasing the first library removes the names it brought in, including "hero", although that
    // name now leads to the second library's clip. The second library stays loaded, but its "hero"
    // can no longer be found by name.
    library->disposeLibraryById("first");
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(library->hasAsset("hero"));
    EXPECT_FALSE(library->hasAsset("door"));
    EXPECT_EQ(library->getAsset("hero", {}), nullptr);
    EXPECT_EQ(errors.messages(), Names{"no asset find MChero"});
    EXPECT_TRUE(library->isLoaded("second"));
}

TEST_F(AssetsLibraryTest, PerStateLibrariesGoWithTheStateAndTheirClipsStop) {
    loadLibrary("commons", {"button"}, false);
    loadLibrary("menu", {"ship"});
    loadLibrary("comic", {"page"});
    const auto ship = library->getAsset("ship", {});
    const auto button = library->getAsset("button", {});
    ship->play();
    button->play();

    // The test still holds the ship, so the clip outlives its library, but the release stops it.
    // The button belongs to a permanent library and goes on playing as the same clip.
    library->disposeNonPermanent();
    EXPECT_FALSE(library->isLoaded("menu"));
    EXPECT_FALSE(library->isLoaded("comic"));
    EXPECT_FALSE(library->hasAsset("ship"));
    EXPECT_FALSE(library->hasAsset("page"));
    EXPECT_EQ(library->getAllAssetsFromLibrary("menu"), nullptr);
    EXPECT_FALSE(ship->isPlaying());

    EXPECT_TRUE(library->isLoaded("commons"));
    EXPECT_EQ(library->getAsset("button", {}), button);
    EXPECT_TRUE(button->isPlaying());
    EXPECT_TRUE(errors.empty());
}

TEST_F(AssetsLibraryTest, ReleasingByIdTakesExactlyThatLibraryAndReportsAPermanentOne) {
    loadLibrary("a", {"pa"});
    loadLibrary("b", {"pb"});
    loadLibrary("c", {"pc"});
    loadLibrary("kept", {"pk"}, false);

    // The middle one of three per-state libraries is taken, so a release that hit a neighbour
    // instead would show in the next checks.
    library->disposeLibraryById("b");
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(library->isLoaded("b"));
    EXPECT_TRUE(library->isLoaded("a"));
    EXPECT_TRUE(library->isLoaded("c"));

    library->disposeLibraryById("kept");
    // A permanent library is not among the per-state ones, which is what the message reports. It
    // is released all the same, and its names go with it.
    EXPECT_EQ(errors.messages(), Names{" missing library kept"});
    EXPECT_FALSE(library->isLoaded("kept"));
    EXPECT_FALSE(library->hasAsset("pk"));
    errors.clear();

    // Only a and c are left to release. The absence of reports shows that b, released above, is
    // not released a second time.
    library->disposeNonPermanent();
    EXPECT_FALSE(library->isLoaded("a"));
    EXPECT_FALSE(library->isLoaded("c"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(AssetsLibraryTest, AMissingOrBrokenFileNeverCompletesAndStaysRegistered) {
    folder.writeBytes("/broken.swf", "not a library at all");
    // A full path that leads out of the application folder is not opened, even when a
    // library lies there.
    folder.writeLibrary("/spare.swf", {"spare"});
    // As text this path starts with the full path of the folder but names a file beside it, so a
    // plain comparison of beginnings would wrongly take it as lying inside.
    const std::string outside = folder.path().string() + "-outside.swf";
    std::filesystem::copy_file(folder.path() / "spare.swf", outside);
    struct Case {
        std::string path;
        Names reports;
    };
    // The first file does not exist, and the next three paths lead out of the folder: by a
    // relative step up, by a step up within a full path, and directly. The broken file does exist,
    // so no "file not found" is expected, and its messages are not compared.
    const std::vector<Case> cases = {
        {"/commons/missing.swf", {"file not found: /commons/missing.swf"}},
        {"../outside.swf", {"file not found: ../outside.swf"}},
        {folder.path().string() + "/../" + folder.path().filename().string() + "-outside.swf",
         {"file not found: " + folder.path().string() + "/../" + folder.path().filename().string() + "-outside.swf"}},
        {outside, {"file not found: " + outside}},
        {"/broken.swf", {}},
    };
    for (const Case& c : cases) {
        errors.clear();
        const std::size_t uncaughtBefore = folder.uncaught().size();
        int calls = 0;
        library->loadAsset(c.path, c.path, [&] { ++calls; });
        if (!c.reports.empty()) {
            EXPECT_EQ(errors.messages(), c.reports) << c.path;
        }
        LibraryFolder::deliver();
        // A second delivery shows that the callback does not come late either.
        LibraryFolder::deliver();
        EXPECT_EQ(calls, 0) << c.path;
        // Each failed load leaves exactly one more uncaught error, also where the file was found
        // but could not be read as a library.
        EXPECT_EQ(folder.uncaught().size(), uncaughtBefore + 1) << c.path;
        EXPECT_FALSE(library->isLoaded(c.path));

        errors.clear();
        library->loadAsset(c.path, c.path);
        // A failed library keeps its id, so asking again is answered as a repeat although isLoaded
        // is false.
        EXPECT_EQ(errors.messages(), Names{"library already loaded"}) << c.path;
    }
    EXPECT_NE(folder.uncaught().front().find("URL Not Found"), std::string::npos);
    // The copy lies outside the test folder, so the test has to remove it by itself.
    std::filesystem::remove(outside);
}

// A level builds the full path of its files from the application folder.
TEST_F(AssetsLibraryTest, AFullPathIntoTheApplicationFolderIsTakenAsItStands) {
    folder.writeLibrary("/levels/beach/beach.swf", {"crab"});
    int calls = 0;
    // Elsewhere a path such as "/level.swf" is looked for under the application folder. This one
    // already contains that folder, so putting it in front again would lead nowhere.
    library->loadAsset("beach_beach.swf", folder.path().string() + "/levels/beach/beach.swf", [&] { ++calls; });
    LibraryFolder::deliver();
    EXPECT_EQ(calls, 1);
    EXPECT_NE(library->getAsset("crab", {}), nullptr);
    // The message after the check is built only when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
}

TEST_F(AssetsLibraryTest, ACallbackMayReleaseItsOwnLibrary) {
    folder.writeLibrary("/level.swf", {"hero"});
    bool called = false;
    library->loadAsset("level", "/level.swf", [&] {
        called = true;
        // This runs in the middle of the library's own completion, which still has its count to do
        // afterwards. That remaining step must not mark the library as loaded again or bring its
        // names back.
        library->disposeLibraryById("level");
    });
    LibraryFolder::deliver();
    EXPECT_TRUE(called);
    EXPECT_FALSE(library->isLoaded("level"));
    EXPECT_FALSE(library->hasAsset("hero"));
    EXPECT_TRUE(errors.empty());
    // The platform's loader is let go on the next delivery.
    LibraryFolder::deliver();
}

// The compiled-in clips are the application's own sound classes; what libraries bring into
// its domain are clips.
TEST_F(AssetsLibraryTest, ASoundIsANewInstanceOfTheCompiledInClipClassOfThatName) {
    // With this library in, "door" and "Part" really exist as an asset and a class, so the null
    // results below show that sounds are not looked for among clips.
    loadLibrary("level", {"door"});
    const auto first = library->getSound("wind4");
    const auto second = library->getSound("wind4");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->isLoaded());
    ASSERT_NE(first->pcm(), nullptr);
    // Comparing the addresses of the samples, not their values, shows that the sound uses the
    // compiled-in data in place without copying it.
    EXPECT_EQ(first->pcm()->samples().data(), clips::ClipAudio::samples("wind4").data());
    // A sound file name served by a clip, a library's asset and class, another case, nothing.
    for (const char* name : {"ticketAlarm2", "door", "Part", "Wind4", ""}) {
        // The clip's name must match exactly, including case. A sound that is not found gives null
        // without a report, whereas a missing asset is reported.
        EXPECT_EQ(library->getSound(name), nullptr) << name;
    }
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
}

TEST_F(AssetsLibraryTest, OnlyALoadedClassLibrarySeesTheApplicationsSoundClasses) {
    folder.writeLibrary("/classes.swf", {"hero"});
    // Both loaders read the same file, so a difference in their answers comes from the kind of
    // loader alone. They are used without the registry, so the test calls init and dispose itself.
    const auto classes = std::make_shared<LibraryLoader>("classes", "/classes.swf", nullptr);
    const auto elements = std::make_shared<ElementLoader>("elements", "/classes.swf", nullptr);
    classes->init();
    elements->init();
    LibraryFolder::deliver();
    ASSERT_TRUE(classes->isLoaded());
    ASSERT_TRUE(elements->isLoaded());
    const auto sound = classes->getSoundById("magic2");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->pcm()->samples().data(), clips::ClipAudio::samples("magic2").data());
    // The first sound is still held here, so the new one cannot have been given the same address
    // by chance.
    EXPECT_NE(classes->getSoundById("magic2"), sound);
    EXPECT_EQ(classes->getSoundById("Part"), nullptr) << "its own class is a clip";
    EXPECT_EQ(classes->getSoundById("nothing"), nullptr);
    EXPECT_EQ(elements->getSoundById("magic2"), nullptr) << "an element library has no sounds";
    classes->dispose();
    elements->dispose();
    // Releasing the loader ends its access to the application's classes too: the name that gave a
    // sound above now gives null.
    EXPECT_EQ(classes->getSoundById("magic2"), nullptr) << "released";
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
    LibraryFolder::deliver();
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
