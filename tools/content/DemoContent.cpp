/*
 * Builds the demo's application folder by running one writer after another against the same output
 * path and stopping at the first that fails. The shared back button, hero parts, marker and action
 * bubbles go into two libraries here, with a comma-separated list of part names written beside the
 * second; the harbours, workshop, sounds, title, video, menu and the rest are handed to their own
 * classes. Data files are copied in between, over whatever already stands at their place. Every
 * step answers false on failure and passes the reason up through the one error string.
 */
#include "tools/content/DemoContent.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/display/Matrix.h"
#include "platform/io/AmfValue.h"
#include "platform/library/LibraryWriter.h"
#include "tools/content/Clips.h"
#include "tools/content/DemoSounds.h"
#include "tools/content/ExtrasContent.h"
#include "tools/content/GroundFile.h"
#include "tools/content/HarbourContent.h"
#include "tools/content/HarbourLook.h"
#include "tools/content/HeroArt.h"
#include "tools/content/IntroVideo.h"
#include "tools/content/LevelInterfaceContent.h"
#include "tools/content/LibraryFile.h"
#include "tools/content/MenuContent.h"
#include "tools/content/MenuIcons.h"
#include "tools/content/OutputFile.h"
#include "tools/content/Painter.h"
#include "tools/content/RoomsContent.h"
#include "tools/content/Shapes.h"
#include "tools/content/StoryLevelsContent.h"
#include "tools/content/TitleContent.h"
#include "tools/content/TitleDialogsContent.h"
#include "tools/content/WorkshopContent.h"

namespace tools::content {

namespace {

// Half of each size is the offset that puts a picture's centre on its symbol's origin: -50 for the
// bubble, -30 for an icon. An icon placed at the bubble's origin therefore sits in the middle of
// the disc.
constexpr int BUBBLE_PICTURE = 100;
constexpr int BUBBLE_ICON = 60;

// A white disc of radius 41 about the picture's middle, ringed in navy, with a tail down
// to its lower left; the tap area is the disc.
platform::io::PixelBuffer bubblePicture() {
    constexpr double middle = BUBBLE_PICTURE / 2.0;
    constexpr double radius = 41;
    return Painter::paint(BUBBLE_PICTURE, BUBBLE_PICTURE, [](double x, double y, std::uint32_t& rgb, double& alpha) {
        const bool disc = Shapes::inCircle(x, y, middle, middle, radius);
        const bool tail = Shapes::inTriangle(x, y, middle - 22, middle + 25, middle + 2, middle + 34, middle - 26,
                                             BUBBLE_PICTURE - 2.0);
        // The white shape is a smaller disc (radius 37, leaving a ring 4 wide) joined with a
        // smaller tail. The small tail's two upper corners, (31, 74) and (48, 81), lie about 31
        // from the middle, inside the small disc, so the white runs on into the tail with no navy
        // line across the joint. Keep them within 37 when changing the numbers.
        const bool inside = Shapes::inCircle(x, y, middle, middle, radius - 4) ||
                            Shapes::inTriangle(x, y, middle - 19, middle + 24, middle - 2, middle + 31, middle - 23,
                                               BUBBLE_PICTURE - 8.0);
        if (!disc && !tail) return false;
        rgb = inside ? 0xFFFFFF : 0x1D3557;
        alpha = 1;
        return true;
    });
}

}  // namespace

using platform::display::Matrix;
using platform::display::Timeline;
using platform::library::LibraryWriter;
using Child = LibraryWriter::Child;
using platform::io::AmfValue;

// Only stores the two paths; neither folder is looked at before writeAll runs.
DemoContent::DemoContent(std::filesystem::path output, std::filesystem::path sources)
    : output_(std::move(output)), sources_(std::move(sources)) {}

bool DemoContent::writeAll(std::string& error) {
    // The chain short-circuits, so after a failure the later writers do not run and the files
    // already written stay. The data files are copied after the harbours and before the workshop,
    // so a source file at the same path as an earlier output replaces it, while a later writer can
    // replace a copied file.
    return writeCommonResources(error) && writeCommonParts(error) && writeHarbours(error) && copyDataFiles(error) &&
           WorkshopContent(output_).writeAll(error) && writeWorkshopGround(error) &&
           DemoSounds(output_).writeAll(error) && TitleContent(output_, &TitleDialogsContent::addTo).writeAll(error) &&
           IntroVideo(output_).writeAll(error) && MenuContent(output_).writeAll(error) &&
           ExtrasContent(output_).writeAll(error) && RoomsContent(output_).writeAll(error) &&
           StoryLevelsContent(output_).writeAll(error);
}

// Walks the source tree and rebuilds each file's relative path under the output: levels/a.txt in
// the sources becomes levels/a.txt in the output. Files in the output that have no counterpart in
// the sources are left alone.
bool DemoContent::copyDataFiles(std::string& error) {
    std::error_code failure;
    std::filesystem::recursive_directory_iterator entries(sources_, failure);
    // The error-code forms of the constructor and of increment end the walk on a failure instead
    // of throwing, so a folder that cannot be read leaves the loop early and is reported by the
    // check after it.
    for (const std::filesystem::recursive_directory_iterator end; !failure && entries != end;
         entries.increment(failure)) {
        if (!entries->is_regular_file()) continue;
        const auto target = output_ / std::filesystem::relative(entries->path(), sources_);
        std::filesystem::create_directories(target.parent_path(), failure);
        // The error code is tested rather than the result of create_directories, which is also
        // false when the folder already exists. Overwriting lets a second run into the same output
        // succeed.
        if (failure || !std::filesystem::copy_file(entries->path(), target,
                                                   std::filesystem::copy_options::overwrite_existing, failure)) {
            error = "could not copy " + entries->path().string() + " to " + target.string() +
                    (failure ? ": " + failure.message() : std::string());
            return false;
        }
    }
    if (failure) {
        error = "could not read " + sources_.string() + ": " + failure.message();
        return false;
    }
    return true;
}

bool DemoContent::writeCommonResources(std::string& error) {
    LibraryWriter library;

    // Drawn at twice its size on screen, as art for large screens is.
    library.addBitmap("backButton", Painter::backButton(192), 2.0);
    // At scale 2 the 192-pixel picture is 96 wide on screen, so -48 puts its centre on the
    // symbol's origin.
    library.addSymbol(Clips::still("Back_Button", "backButton", -48, -48));
    library.exportChild("Back_Button", "Back_Button");

    LevelInterfaceContent::addToResources(library);

    const auto path = output_ / "commons" / "resources.swf";
    return writeLibraryFile(library, path, error);
}

bool DemoContent::writeCommonParts(std::string& error) {
    LibraryWriter library;
    library.addBitmap("halo", Painter::halo(140, 0xFFE66D));

    // Each part's origin is the joint it turns about in the composite animations: the
    // shoulder for an arm, the hip for a leg, the heel for a foot, the centre otherwise.
    using Part = HeroArt::Part;
    const auto heroParts =
        HeroArt::exportParts(library, HeroArt::plain(), "",
                             {Part::Head, Part::Body, Part::Arm, Part::Leg, Part::Foot, Part::Hand, Part::Eye});
    const auto head = HeroArt::part(Part::Head, HeroArt::plain());
    const auto body = HeroArt::part(Part::Body, HeroArt::plain());

    // A small figure that bobs up and down, with a glow variant and a camera point.
    constexpr int markerFrames = 8;
    LibraryWriter::Symbol marker;
    marker.className = "heroMarker_bmp";
    marker.totalFrames = markerFrames;
    marker.labels[1] = "bob";
    // The halo is 140 square, so this offset centres it at (0, -30), and its one placement holds
    // it still behind the bobbing figure.
    marker.children.push_back(Clips::bitmap("halo", {Clips::placement(1, markerFrames, Clips::at(-70, -100))}, "Glow"));
    std::vector<Timeline::Placement> bodyAt;
    std::vector<Timeline::Placement> headAt;
    for (int frame = 1; frame <= markerFrames; ++frame) {
        // One full sine over the eight frames: the lift is 0, 4.2, 6, 4.2, 0, -4.2, -6, -4.2.
        // Frame 9 would be 0 again, which is frame 1, so the clip repeats without a doubled frame.
        // Body and head subtract the same lift and so move as one.
        const double lift = 6.0 * std::sin(2 * M_PI * (frame - 1) / markerFrames);
        bodyAt.push_back(Clips::placement(frame, frame, Clips::at(body.left, -32 + body.top - lift)));
        headAt.push_back(Clips::placement(frame, frame, Clips::at(head.left, -86 + head.top - lift)));
    }
    marker.children.push_back(Clips::bitmap("hero_body_picture", std::move(bodyAt), "body"));
    marker.children.push_back(Clips::bitmap("hero_head_picture", std::move(headAt), "head"));
    Child camera;
    camera.kind = Child::Kind::Rectangle;
    camera.color = 0xFFFF00FF;
    camera.width = 1;
    camera.height = 1;
    camera.name = "Hero";
    // A single placement over all frames keeps this point at (0, -60) while the body and head bob
    // around it.
    camera.placements = {Clips::placement(1, markerFrames, Clips::at(0, -60), 1, false)};
    marker.children.push_back(camera);
    library.addSymbol(marker);
    library.exportChild("heroMarker_bmp", "heroMarker_bmp");

    // The action bubble: a speech bubble whose tail points down at the thing, and the icons
    // of the kinds of action, each drawn about its centre: dark on the white bubble.
    library.addBitmap("bubble", bubblePicture());
    using Icon = MenuIcons::Icon;
    const std::tuple<const char*, const char*, Icon> icons[] = {
        {"Bubble_Hand", "bubbleHand", Icon::Use},     {"Bubble_Up", "bubbleUp", Icon::Up},
        {"Bubble_Down", "bubbleDown", Icon::Down},    {"Bubble_Left", "bubbleLeft", Icon::Left},
        {"Bubble_Right", "bubbleRight", Icon::Right}, {"Bubble_Exit", "bubbleExit", Icon::Exit},
    };
    std::vector<std::pair<std::string, LibraryWriter::Symbol>> bubbleParts = {
        {"Asset_Bubble", Clips::still("Asset_Bubble", "bubble", -BUBBLE_PICTURE / 2.0, -BUBBLE_PICTURE / 2.0)}};
    for (const auto& [symbol, picture, icon] : icons) {
        library.addBitmap(picture, MenuIcons::picture(icon, BUBBLE_ICON, 0xFFFFFF, 0x1D3557));
        bubbleParts.emplace_back(symbol, Clips::still(symbol, picture, -BUBBLE_ICON / 2.0, -BUBBLE_ICON / 2.0));
    }
    std::string list;
    // Each hero part brings a comma after it and the marker has none; from there on each name
    // brings its comma in front. The list thus reads "a,b,heroMarker_bmp,Asset_Bubble,Bubble_Hand"
    // and so on, with no empty entry at either end.
    for (const auto& name : heroParts) list += name + ",";
    list += "heroMarker_bmp";
    for (const auto& [name, symbol] : bubbleParts) {
        library.addSymbol(symbol);
        library.exportChild(name, name);
        list += std::string(",") + name;
    }
    // This call both draws into the library and answers the names to list, so it has to come
    // before the library is written.
    for (const auto& name : LevelInterfaceContent::addToCommonParts(library)) list += "," + name;

    const auto path = output_ / "commons" / "parts.swf";
    // The list is written only once the library has been, so a failed library does not get a new
    // list beside it.
    if (!writeLibraryFile(library, path, error)) return false;
    return writeText("commons/parts", list, error);
}

bool DemoContent::writeHarbours(std::string& error) {
    for (const HarbourLook* look : HarbourLook::all()) {
        if (!HarbourContent(output_, *look).writeAll(error)) return false;
    }
    return true;
}

bool DemoContent::writeWorkshopGround(std::string& error) {
    // One floor across the room.
    return writeGround("workshop", GroundFile::flat(1365, 600), error);
}

bool DemoContent::writeGround(const std::string& scene, const AmfValue& ground, std::string& error) {
    return GroundFile::write(output_ / "levels" / scene / "ground", ground, error);
}

bool DemoContent::writeText(const std::string& gamePath, const std::string& text, std::string& error) {
    // The path must be relative: joining an absolute one with / would drop the output folder.
    return writeOutputFile(output_ / gamePath, text, error);
}

}  // namespace tools::content
