#pragma once

#include <string>

namespace com::kovra::bitmap {

// What an entity, its timeline and its behaviours drive in a view, whatever kind it is:
// a vector clip from the libraries, a rasterised animation or a composite one. Frames
// count from 1.
//
// Views are display objects: the position and rotation setters are the display object's
// own, which an implementation forwards to.
class IView {
public:
    virtual ~IView() = default;

    // One frame update (a clip the platform plays does nothing here).
    virtual void update() = 0;
    // Lets go of the shown animation; setAnimation may give the view another one.
    virtual void dispose() = 0;
    // Shows the named animation at frame 1.
    virtual void setAnimation(const std::string& animation) = 0;
    virtual int totalFrames() const = 0;
    // Degrees.
    virtual void setRotation(double degrees) = 0;
    // In the layer's coordinates.
    virtual void setX(double value) = 0;
    virtual void setY(double value) = 0;
    virtual int currentFrame() const = 0;
    // Stays on the current frame.
    virtual void stop() = 0;
    // Plays on from the current frame.
    virtual void play() = 0;
    // Stops, to be resumed by play().
    virtual void pause() = 0;
    virtual void gotoAndStop(int value) = 0;
    virtual void gotoAndPlay(int value) = 0;
    virtual bool isLastFrame() const = 0;
    virtual bool hasGlow() const = 0;
    virtual void showGlow() = 0;
    virtual void hideGlow() = 0;
    // The camera point of the current frame, in the layer's coordinates.
    virtual int cameraX() const = 0;
    virtual int cameraY() const = 0;
    virtual bool hasCamera() const = 0;

protected:
    IView() = default;
    IView(const IView&) = default;
    IView& operator=(const IView&) = default;
};

}  // namespace com::kovra::bitmap
