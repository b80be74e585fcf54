#pragma once

namespace com::kovra::core {

// An object the camera can follow. The camera reads hasReference, cameraX and cameraY
// of whichever object is its reference at the moment.
class ICamera {
public:
    virtual ~ICamera() = default;

    virtual int cameraX() const = 0;
    virtual int cameraY() const = 0;
    // Hands this object to the camera as the one to follow.
    virtual void setAsCameraReference() = 0;
    // Gives the camera back to the default reference.
    virtual void clearCameraReference() = 0;
    // Whether the camera should follow this object now.
    virtual bool hasReference() const = 0;

protected:
    ICamera() = default;
    ICamera(const ICamera&) = default;
    ICamera& operator=(const ICamera&) = default;
};

}  // namespace com::kovra::core
