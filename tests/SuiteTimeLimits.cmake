# How long a test suite may run before CTest stops it as hung and names it: a few times
# what it takes on CI's two cores, in seconds. A suite not listed takes a few seconds.
# The sanitizers' builds multiply these (PELAGRIN_TEST_TIME_SCALE in tests/CMakeLists.txt).
# A suite that grows past its limit moves to a longer list.
set(SUITE_TIME_LIMIT_DEFAULT 60)

# Suites of 5 to 20 seconds.
set(SUITE_TIME_LIMIT_180
    CompletionLayoutTest DemoRouteStateTest DemoSoundsTest DemoSoundTest ExtrasWindowTest FolderNamesRunTest
    FullPlaythroughDeviceTest GameStatusCrashTest GameStatusDBTest GiantRoomRunTest HarbourDressTest
    HarbourEntranceTest HarbourLadderPanelTest HarbourLeaveCycleTest HarbourPlaythroughInProcessTest
    HarbourSceneTest HarbourSegmentTest HeroTouchScriptTest IntroductionSideObjectsTest IntroVideoTest
    LavaRoomRunTest LevelAssetsTest LibraryRoomRunTest MenuIntoRoomTest MonumentClimbViewTest
    NamesMetInPlayTest NetStreamTest PopupTitleLayoutTest RoomSegmentTest SdlHostTest SmallMenuTest
    StartupLostLibraryTest StartupProgressTest StopSignalRunTest StoryLevelsRunTest TerrainDataTest
    TitleDialogsTest TitleLayoutTest)

# Suites that start the program many times or play the game through.
set(SUITE_TIME_LIMIT_400
    CommandLineTest ExtrasRunTest FullPlaythroughTest HarbourPlaythroughTest LostPiecesRunTest MenuRunTest
    PelagrinStartTest PelagrinTest PolygonFillTest ProgramStartTest ProgressRunTest RoomViewTest StartupTest
    StorageFolderRunTest TouchScriptRunTest)
