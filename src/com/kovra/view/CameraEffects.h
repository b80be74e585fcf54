#pragma once

#include <array>
#include <limits>
#include <string_view>

#include "com/kovra/utils/Tween.h"

namespace com::kovra::view {

class CameraController;

// The scripted effects of a camera, asked for by text: the text is split at every "_",
// the first piece names the effect and the further pieces are its values.
//
//   "Shake"                               seven frames of fixed offsets that sum to zero
//   "Variation_frames_amount"             adds amount to cameraVariation each frame
//   "FinalVariation_frames_final"         moves cameraVariation linearly to final
//   "Teleport_x_y_variation"              sets cameraVariation and forces the camera
//   "Travelling_x_y_variation_frames"     sets cameraVariation and eases the camera there
//
// Only the shake runs on a device without a camera. One effect advances per frame, in
// the order above (travelling last). An effect with fewer than one frame, or a Variation
// with a missing or infinite amount, is reported and ignored. A FinalVariation's final
// value is taken as an integer, so a missing or infinite one holds the offset still and
// ends it at 0.
class CameraEffects {
public:
    static constexpr const char* SHAKE = "Shake";
    static constexpr const char* VARIATION = "Variation";
    static constexpr const char* FINAL_VARIATION = "FinalVariation";
    static constexpr const char* TELEPORT = "Teleport";
    static constexpr const char* TRAVELLING = "Travelling";

    static constexpr std::array<int, 7> shakeX{-4, 6, -4, 7, -7, 4, -2};
    static constexpr std::array<int, 7> shakeY{0, 1, -2, 1, 2, -1, -1};

    explicit CameraEffects(CameraController& camera);
    CameraEffects(const CameraEffects&) = delete;
    CameraEffects& operator=(const CameraEffects&) = delete;

    // Whether the camera plays the effect a text asks for as a data file's author wrote it:
    // its first piece names one of the effects above, and each value after it keeps the
    // rule of a data file's numbers (Convert::toWholeNumber where the effect takes an
    // integer), a count of frames being 1 or more and a Variation's amount given. A value
    // the effect takes as 0 may be left out; pieces past its last value are ignored, as
    // addEffect ignores them. Whether this device has a camera does not matter.
    static bool plays(std::string_view type);

    // Clears every running effect.
    void off();
    // One frame of the foremost running effect; answers whether any effect still runs,
    // so that one waiting behind an effect that just ended is not left stalled.
    bool update();
    void addEffect(std::string_view type);

    // Following waits while a travelling runs.
    bool hasTravelling() const { return hasTravelling_; }

private:
    void teleportTravelling(int x, int y, int variation, int frames);
    void onCompletedTravelling();
    void teleportCam(int x, int y, int variation);
    void variation(int frames, double amount);
    void createFinalVariation(int frames, double finalValue);
    bool updateVariation();
    bool updateFinalVariation();
    bool updateShake();
    void shake();
    bool isRunning() const;

    static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

    bool hasShakeEffect_ = false;
    int shakeIdx_ = 0;
    CameraController& camera_;
    bool hasVariation_ = false;
    double variationModifier_ = kNaN;
    int variationFrame_ = 0;
    int variationTotalFrames_ = 0;
    bool hasFinalVariation_ = false;
    int finalValue_ = 0;
    bool hasTravelling_ = false;
    utils::Tween travellingX_;
    utils::Tween travellingY_;
};

}  // namespace com::kovra::view
