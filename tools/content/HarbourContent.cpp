/*
 * Paints the pictures of a harbour and its dock in code and writes them, as clip libraries and
 * ground files, below an output folder. The library methods follow one path: fill a local
 * LibraryWriter with named bitmaps, lay these out as clips whose children refer to them by name,
 * then write the library to disk. Scenery goes through the look's toning, while light sources,
 * icons and the hero's figure go in as painted. Stills share their positions with the moving clips
 * of the same object, so one can replace the other without a jump. writeAll runs the steps in
 * turn, and a failure comes back as false with an error text.
 */
#include "tools/content/HarbourContent.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/display/Matrix.h"
#include "platform/io/AmfValue.h"
#include "platform/library/LibraryWriter.h"
#include "tools/content/Clips.h"
#include "tools/content/GroundFile.h"
#include "tools/content/HarbourArt.h"
#include "tools/content/HarbourLook.h"
#include "tools/content/HeroArt.h"
#include "tools/content/KeeperArt.h"
#include "tools/content/LevelArt.h"
#include "tools/content/LibraryFile.h"
#include "tools/content/OutputFile.h"
#include "tools/content/Painter.h"

namespace tools::content {

using platform::display::Matrix;
using platform::display::Timeline;
using platform::io::AmfValue;
using platform::library::LibraryWriter;
using Child = LibraryWriter::Child;
using Symbol = LibraryWriter::Symbol;
using Placement = Timeline::Placement;

namespace {

// The scene's width is also the length of the walkable floors: writeGround lays points from x 0 up
// to and including this value, so background and ground change together.
constexpr int kSceneWidth = 1365;
constexpr int kSceneHeight = 854;
// The pulsing halo every clip with a glow carries as its child "Glow".
constexpr const char* kGlow = "GlowPulse";

// Scales about the picture's top left corner, which then lands on (x, y); a picture that should
// shrink towards its left edge therefore needs no correction of its position.
Matrix scaledAt(double sx, double sy, double x, double y) { return Matrix(sx, 0, 0, sy, x, y); }

// Places the shared pulse by reference, with one fixed matrix for the whole clip; the pulsing
// comes from the symbol's own frames. A library whose clips use this must also get addGlowSymbol,
// or the reference has nothing to name.
Child glow(int frames, double scale, double x, double y) {
    Child child;
    child.kind = Child::Kind::Symbol;
    child.ref = kGlow;
    child.name = "Glow";
    child.placements = Clips::steady(frames, scaledAt(scale, scale, x, y));
    return child;
}

// The camera point of a clip: an invisible child named "Hero".
Child cameraPoint(std::vector<Placement> placements) {
    // The point needs a body to carry its placements, so it is a 1 by 1 rectangle. Its colour
    // doesn't matter, since the placements are made invisible below.
    Child child;
    child.kind = Child::Kind::Rectangle;
    child.color = 0xFFFF00FF;
    child.width = 1;
    child.height = 1;
    child.name = "Hero";
    // Visibility belongs to the single placement, so a moving point has to be hidden in each of
    // them, not just in the first. The list was passed by value, so the caller's own is left
    // alone.
    for (auto& placement : placements) placement.visible = false;
    child.placements = std::move(placements);
    return child;
}

// The 120 pixel halo sits at -60, -60 to be centred on the origin, so glow can scale it in place.
// Its opacity follows half a sine wave over eight frames: 0.55 at frame 1, about 0.99 at frames 4
// and 5, and 0.55 again at frame 8, so the cycle ends as faint as it began.
void addGlowSymbol(LibraryWriter& library) {
    library.addBitmap("glowHalo", Painter::halo(120, 0xFFE66D));
    constexpr int frames = 8;
    library.addSymbol(Clips::clip(
        kGlow, frames, false,
        {Clips::bitmap("glowHalo", Clips::perFrame(
                                       frames, [](int) { return Clips::at(-60, -60); },
                                       [](int f) { return 0.55 + 0.45 * std::sin(M_PI * (f - 1) / (frames - 1)); }))}));
}

// Turns a frame counted from 1 into progress from 0 to 1 that starts and stops gently. With 8
// frames, frame 1 gives 0, frame 4 gives t = 3/7 and so about 0.39, and frame 8 gives 1. A clip of
// one frame counts as finished and gives 1, which also avoids dividing by zero.
double eased(int frame, int frames) {
    const double t = frames > 1 ? static_cast<double>(frame - 1) / (frames - 1) : 1.0;
    return t * t * (3 - 2 * t);
}

// The comma goes in front of a name once there is text before it, so the list has no comma at its
// end; an empty list gives an empty text. Two names give "crab_body,crab_claw".
std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : ",") + name;
    return text;
}

}  // namespace

// The hero is drawn once here and used twice later, as the climber on stairs and ladder and as the
// sailor in the boat. The dress is read from the parameter, so the result doesn't hang on the
// order in which the members are declared.
HarbourContent::HarbourContent(std::filesystem::path output, const HarbourLook& look)
    : output_(std::move(output)), look_(look), hero_(HeroArt::figure(look.heroDress, 1)) {}

// The first step that fails ends the chain, and its error text is the one the caller sees. Files
// written by earlier steps stay on disk, so a false result can leave a partly written place.
bool HarbourContent::writeAll(std::string& error) {
    return writeHarbourLibrary(error) && writeHarbourParts(error) && writePlaceLibrary(error) &&
           writePlaceParts(error) && writeDockLibrary(error) && writeGround(error);
}

// Use this for things lit by the place, and library.addBitmap directly for pictures that must keep
// their own colours, such as halos, lit glass and icons. The toning is fixed into the pixels here,
// so clips need no colour change of their own.
void HarbourContent::addScenery(LibraryWriter& library, const std::string& name,
                                platform::io::PixelBuffer picture) const {
    library.addBitmap(name, look_.toned(std::move(picture)));
}

// Covers the harbour's folder alone. The dock's files go to a folder named by look_.dock, and
// their paths are put together where they are written.
std::filesystem::path HarbourContent::placeFile(const std::string& name) const {
    return output_ / "levels" / look_.level / name;
}

// Bitmaps and clips meet by name here: a bitmap's name in a clip has to match the one it was added
// under, letter for letter. Children are listed from back to front, so their order decides what
// covers what.
bool HarbourContent::writeHarbourLibrary(std::string& error) {
    LibraryWriter library;
    addGlowSymbol(library);
    // The background gets the look as an argument and paints day or night itself, which is why it
    // is not sent through addScenery as well.
    library.addBitmap("harbourBackground", HarbourArt::harbourBackground(kSceneWidth, kSceneHeight, look_));
    Clips::exportClip(library, Clips::clip("Background", 1, false,
                                           {Clips::bitmap("harbourBackground", Clips::steady(1, Clips::at(0, 0)))}));

    // The crate: its lid swings open about the back hinge over eight frames.
    addScenery(library, "crateBody", HarbourArt::planks(110, 80, 0xB07A45));
    addScenery(library, "crateLid", Painter::roundedRect(116, 16, 4, 0x8C5A2E));
    addScenery(library, "crateKey", HarbourArt::keyIcon(40));
    // The hinge is the point (2, 14) of the lid's picture, held at (-56, -80) whatever the angle.
    // At 0 degrees the lid's corner is thus at (-58, -94) and its lower edge at -78, two pixels
    // over the top of the body at -80.
    const auto lid = [](double degrees) { return Clips::turned(degrees, 2, 14, -56, -80); };
    Clips::exportClip(
        library, Clips::clip("Crate_Closed", 1, false,
                             {glow(1, 1.3, 0, -50), Clips::bitmap("crateBody", Clips::steady(1, Clips::at(-55, -80))),
                              Clips::bitmap("crateLid", Clips::steady(1, lid(0)))}));
    constexpr int crateFrames = 8;
    // The key is listed after the body and before the lid, so it rises out of the crate behind the
    // lid. Its top goes from -96 at frame 1 to -138 at frame 8, at an even six pixels a frame.
    Clips::exportClip(
        library,
        Clips::clip("Crate_Open", crateFrames, true,
                    {glow(crateFrames, 1.3, 0, -50),
                     Clips::bitmap("crateBody", Clips::steady(crateFrames, Clips::at(-55, -80))),
                     Clips::bitmap("crateKey",
                                   Clips::perFrame(crateFrames, [](int f) { return Clips::at(-20, -90 - 6.0 * f); })),
                     Clips::bitmap("crateLid", Clips::perFrame(crateFrames, [&](int f) {
                                       // Frame 1 gives 0 degrees, the lid of Crate_Closed, and
                                       // frame 8 gives -115, the lid of Crate_Empty. A negative
                                       // angle lifts the free end up and back over the hinge.
                                       return lid(-115 * eased(f, crateFrames));
                                   }))}));
    // Its angle must stay equal to the last one of Crate_Open, or the lid jumps when the clips
    // change over. The glow and the key are left out.
    Clips::exportClip(library, Clips::clip("Crate_Empty", 1, false,
                                           {Clips::bitmap("crateBody", Clips::steady(1, Clips::at(-55, -80))),
                                            Clips::bitmap("crateLid", Clips::steady(1, lid(-115)))}));

    // The stairs up to the ring, and a climber going up or down them.
    addScenery(library, "stairs", HarbourArt::steps(60, 160, 8));
    library.addBitmap("climber", hero_.pixels);
    // Shared by the climbs on stairs and ladder.
    static constexpr int climbFrames = 6;
    Clips::exportClip(
        library, Clips::clip("Stairs_Still", 1, false,
                             {glow(1, 1.2, 0, -40), Clips::bitmap("stairs", Clips::steady(1, Clips::at(-30, -160)))}));
    // Makes both directions from one path by running the progress backwards for the way down, so
    // the two clips meet at the same end points.
    const auto stairsClimb = [&](const std::string& name, bool up) {
        Clips::exportClip(
            library, Clips::clip(name, climbFrames, true,
                                 {Clips::bitmap("stairs", Clips::steady(climbFrames, Clips::at(-30, -160))),
                                  Clips::bitmap("climber", Clips::perFrame(climbFrames, [&, up](int f) {
                                                    const double t = eased(f, climbFrames);
                                                    // The figure's own offset, left and top, keeps its
                                                    // origin on the clip's origin at the foot of the
                                                    // stairs. The rise of 160 is the height of the
                                                    // stairs' picture. Of 6 frames, frame 3 has t =
                                                    // 0.352: about 56 pixels up when climbing, about 104
                                                    // when coming down.
                                                    return Clips::at(hero_.left, hero_.top - 160 * (up ? t : 1 - t));
                                                }))}));
    };
    stairsClimb("Stairs_Climb", true);
    stairsClimb("Stairs_Down", false);

    // The ladder to the tower wall.
    addScenery(library, "ladder", HarbourArt::ladder(40, 360));
    Clips::exportClip(
        library, Clips::clip("Ladder_Still", 1, false,
                             {glow(1, 1.2, 0, -40), Clips::bitmap("ladder", Clips::steady(1, Clips::at(-20, -360)))}));
    // Works as stairsClimb does, but the climber covers just 40 of the ladder's 360 pixels. The
    // long stretch lies in the ladder points of writeGround, from y 250 to 600.
    const auto ladderClimb = [&](const std::string& name, bool up) {
        Clips::exportClip(
            library, Clips::clip(name, climbFrames, true,
                                 {Clips::bitmap("ladder", Clips::steady(climbFrames, Clips::at(-20, -360))),
                                  Clips::bitmap("climber", Clips::perFrame(climbFrames, [&, up](int f) {
                                                    const double t = eased(f, climbFrames);
                                                    return Clips::at(hero_.left, hero_.top - 40 * (up ? t : 1 - t));
                                                }))}));
    };
    ladderClimb("Ladder_Climb", true);
    ladderClimb("Ladder_Down", false);

    // The lever on the wall: its handle turns from up to down, away from the wall.
    addScenery(library, "leverPlate", Painter::roundedRect(30, 70, 6, 0x5C6066));
    addScenery(library, "leverHandle", Painter::roundedRect(8, 56, 4, 0xC0392B));
    addScenery(library, "leverKnob", Painter::disc(14, 0x2B2D42));
    // Pins the point (4, 52) of the 8 by 56 handle to the axle, four pixels from its lower end. At
    // 0 degrees it reaches from y -52 to 4 and points up; at -180 it reaches from -4 to 52 and
    // points down.
    const auto handle = [](double degrees) { return Clips::turned(degrees, 4, 52, 0, 0); };
    Clips::exportClip(
        library, Clips::clip("Lever_Up", 1, false,
                             {glow(1, 1.0, 0, -10), Clips::bitmap("leverPlate", Clips::steady(1, Clips::at(-15, -35))),
                              Clips::bitmap("leverHandle", Clips::steady(1, handle(0))),
                              Clips::bitmap("leverKnob", Clips::steady(1, Clips::at(-7, -7)))}));
    constexpr int leverFrames = 6;
    // The minus sign takes the handle round by the left; a positive half turn would end in the
    // same place but pass on the right. The knob comes last, so it covers the axle throughout.
    Clips::exportClip(
        library,
        Clips::clip(
            "Lever_Pull", leverFrames, true,
            {Clips::bitmap("leverPlate", Clips::steady(leverFrames, Clips::at(-15, -35))),
             Clips::bitmap("leverHandle",
                           Clips::perFrame(leverFrames, [&](int f) { return handle(-180 * eased(f, leverFrames)); })),
             Clips::bitmap("leverKnob", Clips::steady(leverFrames, Clips::at(-7, -7)))}));

    // The gate: twelve frames of its bars folding aside against the left post.
    addScenery(library, "gatePost", Painter::roundedRect(10, 214, 3, 0x2B2D42));
    addScenery(library, "gateBars", HarbourArt::bars(60, 200));
    // Builds the gate for any degree of opening from 0 to 1, so the three clips can't drift apart.
    // The bars are squeezed towards their left edge at -30: at 0 they are 60 pixels wide and fill
    // the gap between the posts, at 1 they keep 15 percent, 9 pixels, and end at -21.
    const auto gate = [](int frames, const std::function<double(int)>& open) {
        return std::vector<Child>{
            Clips::bitmap("gateBars",
                          Clips::perFrame(frames, [&](int f) { return scaledAt(1 - 0.85 * open(f), 1, -30, -200); })),
            Clips::bitmap("gatePost", Clips::steady(frames, Clips::at(-40, -214))),
            Clips::bitmap("gatePost", Clips::steady(frames, Clips::at(30, -214)))};
    };
    // The fixed value 0 equals frame 1 of Gate_Open.
    Clips::exportClip(library, Clips::clip("Gate_Shut", 1, false, gate(1, [](int) { return 0.0; })));
    constexpr int gateFrames = 12;
    Clips::exportClip(library, Clips::clip("Gate_Open", gateFrames, true,
                                           gate(gateFrames, [](int f) { return eased(f, gateFrames); })));
    // The fixed value 1 equals frame 12 of Gate_Open, so the bars stay where the movement left
    // them.
    Clips::exportClip(library, Clips::clip("Gate_Opened", 1, false, gate(1, [](int) { return 1.0; })));

    // The signal lamp at the ring's hub, rasterised: dark, then lit with turning beams.
    addScenery(library, "lampBase", Painter::roundedRect(24, 40, 5, 0x3D405B));
    addScenery(library, "lampCap", Painter::roundedRect(44, 12, 5, 0x2B2D42));
    addScenery(library, "lampGlassDark", Painter::disc(50, 0x6C7A89));
    // Lit glass and beams give light themselves, so the place's toning must not darken or tint
    // them.
    library.addBitmap("lampGlassLit", Painter::disc(50, 0xFFE66D));
    library.addBitmap("lampRays", HarbourArt::rays(170, 0xFFF3B0));
    // The parts common to the dark and the lit lamp, placed for one frame. The base starts at y 22
    // and the cap ends at -22, while the glass reaches from -25 to 25, so it overlaps both by
    // three pixels and leaves no gap.
    const std::vector<Child> lampHousing = {Clips::bitmap("lampBase", Clips::steady(1, Clips::at(-12, 22))),
                                            Clips::bitmap("lampCap", Clips::steady(1, Clips::at(-22, -34)))};
    std::vector<Child> dark = lampHousing;
    dark.push_back(Clips::bitmap("lampGlassDark", Clips::steady(1, Clips::at(-25, -25))));
    Clips::exportClip(library, Clips::clip("Lamp_Dark_bmp", 1, false, dark));
    constexpr int lampFrames = 8;
    std::vector<Child> lit;
    // At night the lit lamp is what lights the harbour around the ring.
    if (look_.atNight) {
        // The pool goes in first, behind the other parts of the lamp, and half its size is taken
        // off both ways so that the light spreads evenly from the lamp's middle.
        constexpr int poolSize = 1000;
        library.addBitmap("lampPool", HarbourArt::lightPool(poolSize, 0xFFC45C));
        const auto centred = Clips::at(-poolSize / 2.0, -poolSize / 2.0);
        lit.push_back(Clips::bitmap("lampPool", Clips::steady(lampFrames, centred)));
    }
    lit.push_back(glow(lampFrames, 1.4, 0, 0));
    // Turns the beams about the middle of their 170 pixel picture, 7.5 degrees a frame, from 0 to
    // 52.5. The step back to frame 1 stands for 60 degrees, so the cycle runs on smoothly just
    // when the picture looks the same after a turn of 60 degrees.
    lit.insert(lit.end(), {Clips::bitmap("lampRays", Clips::perFrame(lampFrames, [](int f) {
                                             return Clips::turned(7.5 * (f - 1), 85, 85, 0, 0);
                                         }))});
    // Works on copies, so the one-frame housing stays as it was. Without the longer lastFrame,
    // base and cap would show in frame 1 and be gone for the other seven. This relies on a still
    // part having its whole stay in its first placement.
    for (auto part : lampHousing) {
        part.placements.front().lastFrame = lampFrames;
        lit.push_back(std::move(part));
    }
    // Added last to lie over the beams and the edges of the housing.
    lit.push_back(Clips::bitmap("lampGlassLit", Clips::steady(lampFrames, Clips::at(-25, -25))));
    // Rasterised with its light, each of the lamp's turns (and its glow) would be an image
    // of the light's size at the scene's zoom: 16 MiB apiece on a wide phone. The lit
    // lamp of the night is drawn live instead.
    Clips::exportClip(library, Clips::clip(look_.atNight ? "Lamp_Lit" : "Lamp_Lit_bmp", lampFrames, false, lit));

    // The flagpole, rasterised: bare, the flag going up, the flag flying.
    addScenery(library, "pole", Painter::roundedRect(8, 260, 4, 0x6D4C3D));
    addScenery(library, "poleKnob", Painter::disc(14, 0xE9C46A));
    // Corners are x, y pairs in the picture's own pixels: a triangle with its straight side at the
    // pole and its tip at (70, 20). The number of corners passed on is half the number of values.
    static constexpr double pennant[] = {0, 0, 70, 20, 0, 40};
    addScenery(library, "flagCloth", HarbourArt::polygon(70, 40, pennant, 3, 0xE63946));
    // The pole's foot is at the origin and its top at -260; the knob, from -268 to -254, covers
    // that top end. The flag is added after these two by the callers and so lies in front.
    const auto pole = [](int frames) {
        return std::vector<Child>{Clips::bitmap("pole", Clips::steady(frames, Clips::at(-4, -260))),
                                  Clips::bitmap("poleKnob", Clips::steady(frames, Clips::at(-7, -268)))};
    };
    Clips::exportClip(library, Clips::clip("Flagpole_Bare_bmp", 1, false, pole(1)));
    constexpr int raiseFrames = 10;
    auto raising = pole(raiseFrames);
    // The flag's corner stays at x 4, the right edge of the pole, while it climbs and unfolds. At
    // frame 1 it is 0.4 times as wide, 28 pixels, at y -60; at frame 10 it has its full 70 pixels
    // at -255, where Flagpole_Flying takes over.
    raising.push_back(Clips::bitmap("flagCloth", Clips::perFrame(raiseFrames, [](int f) {
                                        return scaledAt(0.4 + 0.6 * eased(f, raiseFrames), 1, 4,
                                                        -60 - 195 * eased(f, raiseFrames));
                                    })));
    Clips::exportClip(library, Clips::clip("Flagpole_Raise_bmp", raiseFrames, true, raising));
    constexpr int flyFrames = 8;
    auto flying = pole(flyFrames);
    // Frame 1 has the full width, as the last raising frame does, and frame 5 the least, 0.7 or 49
    // pixels. Dividing by flyFrames, not by one less, makes a ninth frame equal to the first, so
    // the flutter repeats without a doubled frame.
    flying.push_back(Clips::bitmap("flagCloth", Clips::perFrame(flyFrames, [](int f) {
                                       return scaledAt(0.85 + 0.15 * std::cos(2 * M_PI * (f - 1) / flyFrames), 1, 4,
                                                       -255);
                                   })));
    Clips::exportClip(library, Clips::clip("Flagpole_Flying_bmp", flyFrames, false, flying));

    // Confetti over the cheering keeper (a clip layer of a composite animation).
    constexpr int confettiFrames = 6;
    // The loop below takes one colour for each piece, so its bound must not exceed the length of
    // this array.
    const std::uint32_t colours[] = {0xE63946, 0xFFE66D, 0x2A9D8F, 0x457B9D, 0xF4A261};
    std::vector<Child> confetti;
    for (int i = 0; i < 5; ++i) {
        const std::string name = "confetti" + std::to_string(i);
        library.addBitmap(name, Painter::disc(8, colours[i]));
        // Pieces start 25 pixels apart and drop nine a frame. The remainder keeps y between -20
        // and 25 and sends a piece back to the top: piece 0 is at -11 at frame 1, at 25 at frame 5
        // and at -20 at frame 6. Shifting by 2 * i spreads the pieces out, though 0 and 3, and
        // likewise 1 and 4, fall in step.
        confetti.push_back(Clips::bitmap(name, Clips::perFrame(confettiFrames, [i](int f) {
                                             return Clips::at(-50 + 25 * i + 6 * std::sin(f + i),
                                                              -20 + 9 * ((f + 2 * i) % confettiFrames));
                                         })));
    }
    Clips::exportClip(library, Clips::clip("Confetti", confettiFrames, false, confetti));

    return writeLibraryFile(library, placeFile("harbour.swf"), error);
}

// Writes a library of single body parts and, beside it, a text file with their names. A part added
// here needs both its exported clip and its entry in names.
bool HarbourContent::writeHarbourParts(std::string& error) {
    LibraryWriter library;
    // The gull and the keeper stand in the place's light like its scenery; the gull's glow
    // is a light of its own.
    addScenery(library, "gullBody", HarbourArt::ellipse(54, 24, 0xF5F5F5));
    addScenery(library, "gullHead", Painter::disc(18, 0xFAFAFA));
    static constexpr double beak[] = {0, 0, 12, 4, 0, 8};
    addScenery(library, "gullBeak", HarbourArt::polygon(12, 8, beak, 3, 0xF4A261));
    addScenery(library, "gullWing", HarbourArt::ellipse(44, 14, 0x9AA5B1));
    library.addBitmap("gullHalo", Painter::halo(96, 0xFFE66D));
    addScenery(library, "droplet", Painter::disc(8, 0x8ECAE6));

    // A part's origin is the point its composite animations move and turn it about.
    Clips::exportClip(library, Clips::clip("gull_body", 1, false,
                                           {Clips::bitmap("gullBody", Clips::steady(1, Clips::at(-27, -12))),
                                            Clips::bitmap("gullHead", Clips::steady(1, Clips::at(16, -22))),
                                            Clips::bitmap("gullBeak", Clips::steady(1, Clips::at(33, -16)))}));
    // The origin is four pixels in from the wing's left end and halfway down its 14 pixels, so
    // turning the part swings the wing from its root.
    Clips::exportClip(
        library, Clips::clip("gull_wing", 1, false, {Clips::bitmap("gullWing", Clips::steady(1, Clips::at(-4, -7)))}));
    Clips::exportClip(library, Clips::clip("gull_body_Glow", 1, false,
                                           {Clips::bitmap("gullHalo", Clips::steady(1, Clips::at(-48, -48)))}));
    std::vector<std::string> names = {"gull_body", "gull_wing", "gull_body_Glow"};
    // KeeperArt adds its own pictures to the library, so it is handed the toning as a function;
    // the names it returns join the list.
    for (auto& name : KeeperArt::exportParts(
             library, [this](platform::io::PixelBuffer picture) { return look_.toned(std::move(picture)); })) {
        names.push_back(std::move(name));
    }
    constexpr int splashFrames = 5;
    std::vector<Child> splash;
    for (int i = 0; i < 4; ++i) {
        // Spreads the four drops evenly to both sides: -1.5, -0.5, 0.5 and 1.5.
        const double direction = i - 1.5;
        // A drop moves sideways at a steady pace and up and down along a parabola: y is -15, -20,
        // -19, -12 and 1 over the five frames. The -4 centres the 8 pixel disc, and the opacity
        // falls from 1 to 0.4 as the drop comes down.
        splash.push_back(Clips::bitmap(
            "droplet",
            Clips::perFrame(
                splashFrames, [direction](int f) { return Clips::at(-4 + 9 * direction * f, -4 - 14 * f + 3 * f * f); },
                [](int f) { return 1.0 - 0.15 * (f - 1); })));
    }
    Clips::exportClip(library, Clips::clip("splash_bmp", splashFrames, false, splash));
    names.push_back("splash_bmp");

    // The list of names is written after the library, so a library that fails doesn't get a new
    // list beside it.
    if (!writeLibraryFile(library, placeFile("parts.swf"), error)) return false;
    return writeOutputFile(placeFile("parts"), joined(names), error);
}

bool HarbourContent::writePlaceLibrary(std::string& error) {
    LibraryWriter library;
    addGlowSymbol(library);

    // The boat of both scenes: it bobs at its mooring, sails off to the left or comes
    // back in from there, with the camera following its camera point.
    static constexpr double hull[] = {0, 0, 220, 0, 190, 56, 30, 56};
    // The sail's upright side is at x 0 of its picture, to lie along the mast; its foot is 90
    // wide.
    static constexpr double sail[] = {0, 0, 0, 120, 90, 120};
    addScenery(library, "hull", HarbourArt::polygon(220, 56, hull, 4, 0x7F4F24));
    addScenery(library, "mast", Painter::roundedRect(6, 160, 3, 0x4A3222));
    addScenery(library, "sail", HarbourArt::polygon(90, 120, sail, 3, 0xF1FAEE));
    // The hero hides as he boards and shows again once ashore: in between the boat carries
    // him, in the place's dress, standing on its deck at its bow (`facing` the way it goes),
    // his boots inside the hull.
    library.addBitmap("sailor", hero_.pixels);
    constexpr double bow = 50;
    // The hull's upper edge is at -56, so a figure standing at -38 is sunk 18 pixels behind it.
    constexpr double deck = -38;
    // Gives the parts of the boat the same dx and dy for a frame, so they move as one. A facing of
    // 0 leaves the sailor out; 1 and -1 put him at the right or left end, looking that way.
    const auto boat = [&](int frames, const std::function<double(int)>& dx, const std::function<double(int)>& dy,
                          int facing = 0) {
        std::vector<Child> children{
            Clips::bitmap("mast", Clips::perFrame(frames, [&](int f) { return Clips::at(-3 + dx(f), -206 + dy(f)); })),
            Clips::bitmap("sail", Clips::perFrame(frames, [&](int f) { return Clips::at(4 + dx(f), -190 + dy(f)); }))};
        if (facing != 0) {
            // A facing of -1 mirrors the picture, so its corner has to be mirrored too: the
            // figure's own origin lands at -50 heading left and at 50 heading right, before dx is
            // added. Without the factor on the offset he would stand away from the bow.
            children.push_back(Clips::bitmap("sailor", Clips::perFrame(frames, [&](int f) {
                                                 return Matrix(facing, 0, 0, 1, facing * (bow + hero_.left) + dx(f),
                                                               deck + hero_.top + dy(f));
                                             })));
        }
        // The hull comes last to cover the sailor's boots and the foot of the mast. Its keel is on
        // the clip's origin line and its 220 pixels are centred on it.
        children.push_back(Clips::bitmap(
            "hull", Clips::perFrame(frames, [&](int f) { return Clips::at(-110 + dx(f), -56 + dy(f)); })));
        return children;
    };
    constexpr int bobFrames = 4;
    // The bob is 0, 2, 0 and -2 pixels over the four frames, and a fifth would be 0 again, so it
    // repeats evenly. Sailing and docking use the same four-frame wave.
    auto moored = boat(
        bobFrames, [](int) { return 0.0; }, [](int f) { return 2.0 * std::sin(M_PI * (f - 1) / 2); });
    // Put at the front of the list so that the glow lies behind the boat.
    moored.insert(moored.begin(), glow(bobFrames, 2.0, 0, -90));
    Clips::exportClip(library, Clips::clip("Boat_Moored", bobFrames, false, moored));
    constexpr int sailFrames = 16;
    // Runs from the mooring at 0 to -420 at frame 16, with about -189 at frame 8. The same
    // function drives the boat and the camera point, which keeps them together.
    const auto sailX = [](int f) { return -420 * eased(f, sailFrames); };
    auto sailing = boat(
        sailFrames, sailX, [](int f) { return 2.0 * std::sin(M_PI * (f - 1) / 2); }, -1);
    // The camera takes the boat's way to the left but not its bob: y is fixed at -90, so the view
    // doesn't rock.
    sailing.push_back(cameraPoint(Clips::perFrame(sailFrames, [&](int f) { return Clips::at(sailX(f), -90); })));
    Clips::exportClip(library, Clips::clip("Boat_Sail", sailFrames, true, sailing));
    // The way back: it comes in from the left and rests at its mooring, the camera on it
    // at the quay's height, where the hero it brings steps ashore and takes the camera.
    constexpr int dockFrames = 40;
    // Mirrors the way out: -420 at frame 1, where Boat_Sail ends, and 0 at frame 40, the mooring.
    const auto dockX = [](int f) { return -420 * (1 - eased(f, dockFrames)); };
    auto docking = boat(
        dockFrames, dockX, [](int f) { return 2.0 * std::sin(M_PI * (f - 1) / 2); }, 1);
    docking.push_back(cameraPoint(Clips::perFrame(dockFrames, [&](int f) { return Clips::at(dockX(f), 0); })));
    Clips::exportClip(library, Clips::clip("Boat_Dock", dockFrames, true, docking));

    // The inventory icons of the place, each centred on its origin: the item's own
    // picture (asset name), "Icon_" + asset for the action bubble and the inventory bar,
    // and "IconBig_" + asset for the big picture that flies to its place.
    using Painting = platform::io::PixelBuffer (*)(int);
    // Pairs an asset name with the function that paints it, so a new icon needs one more line here
    // and gets its three clips from the loop.
    const std::pair<const char*, Painting> icons[] = {
        {"ropeIcon", HarbourArt::ropeIcon},     {"keyIcon", HarbourArt::keyIcon},
        {"ticketIcon", HarbourArt::ticketIcon}, {"flagIcon", HarbourArt::flagIcon},
        {"medalIcon", HarbourArt::medalIcon},   {"finalIcon", LevelArt::anchorIcon},
    };
    constexpr int iconSize = 64;
    constexpr int bigSize = 200;
    // Each icon is painted once for either size instead of scaling one picture, so the big one
    // stays sharp. The suffixes Picture and PictureBig keep the bitmaps' names apart from those of
    // the clips.
    for (const auto& [name, paint] : icons) {
        const std::string picture = std::string(name) + "Picture";
        library.addBitmap(picture, paint(iconSize));
        library.addBitmap(picture + "Big", paint(bigSize));
        Clips::exportClip(
            library,
            Clips::clip(name, 1, false,
                        {Clips::bitmap(picture, Clips::steady(1, Clips::at(-iconSize / 2.0, -iconSize / 2.0)))}));
        Clips::exportClip(
            library,
            Clips::clip("Icon_" + std::string(name), 1, false,
                        {Clips::bitmap(picture, Clips::steady(1, Clips::at(-iconSize / 2.0, -iconSize / 2.0)))}));
        Clips::exportClip(
            library,
            Clips::clip("IconBig_" + std::string(name), 1, false,
                        {Clips::bitmap(picture + "Big", Clips::steady(1, Clips::at(-bigSize / 2.0, -bigSize / 2.0)))}));
    }
    // The extra: "Icon_Extra_" + its asset in the inventory bar's icons. Its pictures in
    // the right panel's slot come with the place's extras library (extras.swf), which the
    // level popup's Play leaves loaded for the place.
    const auto centred = Clips::steady(1, Clips::at(-iconSize / 2.0, -iconSize / 2.0));
    // Reuses the bitmap that the loop added for medalIcon, so the name here depends on that entry
    // of the table and on the suffix Picture.
    Clips::exportClip(library,
                      Clips::clip("Icon_Extra_medalIcon", 1, false, {Clips::bitmap("medalIconPicture", centred)}));
    // The final item in the top panel's slot: its shadow, then the anchor itself.
    constexpr int finalSize = 100;
    // The shadow is made from the very pixels of the slot's anchor, and both are placed at -50,
    // -50, so the two outlines fall exactly on each other.
    const auto anchor = LevelArt::anchorIcon(finalSize);
    const auto finalCentred = Clips::steady(1, Clips::at(-finalSize / 2.0, -finalSize / 2.0));
    library.addBitmap("anchorSlot", anchor);
    library.addBitmap("anchorShadow", LevelArt::silhouette(anchor, 0x0B1F24, 0.55));
    Clips::exportClip(library, Clips::clip("Icon_Final", 1, false, {Clips::bitmap("anchorSlot", finalCentred)}));
    Clips::exportClip(library,
                      Clips::clip("IconShadow_Final", 1, false, {Clips::bitmap("anchorShadow", finalCentred)}));

    return writeLibraryFile(library, placeFile("harbourCommons.swf"), error);
}

bool HarbourContent::writePlaceParts(std::string& error) {
    LibraryWriter library;
    addScenery(library, "crabShell", HarbourArt::ellipse(50, 28, 0xD9480F));
    addScenery(library, "crabEye", Painter::disc(7, 0x1B1B1B));
    addScenery(library, "crabClaw", Painter::disc(18, 0xE85D04));
    addScenery(library, "crabLeg", Painter::roundedRect(6, 18, 3, 0x9D0208));
    // One eye picture is placed twice, from -12 to -5 and from 5 to 12, so the eyes are even about
    // the middle. They start above the shell's top at -14 and overlap it by two pixels.
    Clips::exportClip(library, Clips::clip("crab_body", 1, false,
                                           {Clips::bitmap("crabShell", Clips::steady(1, Clips::at(-25, -14))),
                                            Clips::bitmap("crabEye", Clips::steady(1, Clips::at(-12, -19))),
                                            Clips::bitmap("crabEye", Clips::steady(1, Clips::at(5, -19)))}));
    Clips::exportClip(
        library, Clips::clip("crab_claw", 1, false, {Clips::bitmap("crabClaw", Clips::steady(1, Clips::at(-9, -9)))}));
    // The origin is at the middle of the leg's upper end, so the leg hangs from its joint and
    // turns about it, while the claw above turns about its own middle.
    Clips::exportClip(
        library, Clips::clip("crab_leg", 1, false, {Clips::bitmap("crabLeg", Clips::steady(1, Clips::at(-3, 0)))}));

    std::vector<std::string> names = {"crab_body", "crab_claw", "crab_leg"};
    // The place's dress of the hero, worn in both its scenes.
    if (!look_.dress.empty()) {
        using Part = HeroArt::Part;
        // Exports just these four parts of the hero, with the dress added to the names after an
        // underscore. A place without a dress skips this, and its library and list hold the crab
        // alone.
        for (auto& name : HeroArt::exportParts(library, look_.heroDress, "_" + look_.dress,
                                               {Part::Head, Part::Body, Part::Arm, Part::Hand})) {
            names.push_back(std::move(name));
        }
    }
    if (!writeLibraryFile(library, placeFile("harbourParts.swf"), error)) return false;
    return writeOutputFile(placeFile("harbourParts"), joined(names), error);
}

// The dock is a library of its own, so the glow symbol is added again for its chest; the toning is
// that of the same look as the harbour's.
bool HarbourContent::writeDockLibrary(std::string& error) {
    LibraryWriter library;
    addGlowSymbol(library);
    library.addBitmap("dockBackground", HarbourArt::dockBackground(kSceneWidth, kSceneHeight, look_));
    Clips::exportClip(library, Clips::clip("Background", 1, false,
                                           {Clips::bitmap("dockBackground", Clips::steady(1, Clips::at(0, 0)))}));

    // The chest, rasterised: its lid opens on a flag and a medal.
    addScenery(library, "chestBody", HarbourArt::planks(100, 56, 0x8C5A2E));
    addScenery(library, "chestLid", Painter::roundedRect(104, 26, 10, 0x6F4518));
    addScenery(library, "chestLock", Painter::disc(14, 0xE9C46A));
    library.addBitmap("chestFlag", HarbourArt::flagIcon(44));
    library.addBitmap("chestMedal", HarbourArt::medalIcon(40));
    // The hinge is the point (2, 24) of the lid's picture, held at (-52, -56), the height of the
    // body's upper edge. Closed, the lid reaches from y -80 to -54 and so overlaps the body by two
    // pixels.
    const auto lid = [](double degrees) { return Clips::turned(degrees, 2, 24, -52, -56); };
    // The lock comes last and reaches from y -60 to -46, across the seam between lid and body. The
    // other two chest clips leave it out.
    Clips::exportClip(
        library, Clips::clip("Chest_Locked_bmp", 1, false,
                             {glow(1, 1.2, 0, -40), Clips::bitmap("chestBody", Clips::steady(1, Clips::at(-50, -56))),
                              Clips::bitmap("chestLid", Clips::steady(1, lid(0))),
                              Clips::bitmap("chestLock", Clips::steady(1, Clips::at(-7, -60)))}));
    constexpr int chestFrames = 8;
    // Flag and medal are listed between body and lid, so they come up behind the lid. The flag
    // goes from y -58 to -114 and the medal from -53 to -102; the unequal speeds draw them apart
    // as they rise.
    Clips::exportClip(
        library,
        Clips::clip("Chest_Open_bmp", chestFrames, true,
                    {Clips::bitmap("chestBody", Clips::steady(chestFrames, Clips::at(-50, -56))),
                     Clips::bitmap("chestFlag",
                                   Clips::perFrame(chestFrames, [](int f) { return Clips::at(-40, -50 - 8.0 * f); })),
                     Clips::bitmap("chestMedal",
                                   Clips::perFrame(chestFrames, [](int f) { return Clips::at(0, -46 - 7.0 * f); })),
                     Clips::bitmap("chestLid", Clips::perFrame(chestFrames, [&](int f) {
                                       return lid(-110 * eased(f, chestFrames));
                                   }))}));
    // Keeps the lid at -110 degrees, where the last frame of Chest_Open_bmp leaves it; the two
    // values have to change together.
    Clips::exportClip(library, Clips::clip("Chest_Empty_bmp", 1, false,
                                           {Clips::bitmap("chestBody", Clips::steady(1, Clips::at(-50, -56))),
                                            Clips::bitmap("chestLid", Clips::steady(1, lid(-110)))}));

    return writeLibraryFile(library, output_ / "levels" / look_.dock / "dock.swf", error);
}

bool HarbourContent::writeGround(std::string& error) {
    // The quay (the bay's jetty and sand bank): a floor across the whole scene, keyed by x.
    auto quay = std::make_shared<AmfValue::Dictionary>();
    // Both ends are included, which gives 1366 points, one for each whole x, with the height taken
    // from the look.
    for (int x = 0; x <= kSceneWidth; ++x) {
        quay->entries.emplace_back(AmfValue(x), GroundFile::point(x, look_.groundY(x)));
    }
    // The ladder up the wall, keyed by y; its keys are decimal text, the other form ground
    // files use. Its points turn the hero by their angle, 0, so he climbs it upright: a
    // plain vertical line would lay him on his side, walking up the wall's face.
    auto ladder = std::make_shared<AmfValue::Dictionary>();
    // Counts both ends, 351 points, one for each whole y, with x the same throughout.
    for (int y = 250; y <= 600; ++y) {
        ladder->entries.emplace_back(AmfValue(std::to_string(y)), GroundFile::point(HarbourLook::LADDER_X, y, 0));
    }
    // The ring, walked round by angle in whole degrees.
    auto ring = std::make_shared<AmfValue::Dictionary>();
    // Stops at 359, since 360 degrees would be the point of 0 again under a second key.
    for (int degrees = 0; degrees < 360; ++degrees) {
        const double radians = degrees * M_PI / 180.0;
        // As y grows downwards, angles run clockwise on the screen: 0 is to the right of the hub
        // and 90 straight below it.
        ring->entries.emplace_back(AmfValue(degrees),
                                   GroundFile::point(look_.ringX + HarbourLook::RING_RADIUS * std::cos(radians),
                                                     look_.ringY + HarbourLook::RING_RADIUS * std::sin(radians)));
    }
    // The three lists belong together by position: quay, ladder, ring. A new ground needs an entry
    // in each at the same place. The ring has its hub as centre, while the quay and the ladder
    // carry 0, 0.
    const AmfValue ground = AmfValue::anonymous({
        {"ground", GroundFile::list({AmfValue(quay), AmfValue(ladder), AmfValue(ring)})},
        {"center", GroundFile::list({GroundFile::point(0, 0), GroundFile::point(0, 0),
                                     GroundFile::point(look_.ringX, look_.ringY)})},
        {"type", GroundFile::list({AmfValue(1), AmfValue(6), AmfValue(0)})},
    });

    // The dock has a flat pier alone.
    const AmfValue dock = GroundFile::flat(kSceneWidth, HarbourLook::QUAY_Y);
    // The harbour's ground is written first, and if that fails the dock's is not tried. Both files
    // are named "ground" and differ by their folder alone.
    return GroundFile::write(placeFile("ground"), ground, error) &&
           GroundFile::write(output_ / "levels" / look_.dock / "ground", dock, error);
}

}  // namespace tools::content
