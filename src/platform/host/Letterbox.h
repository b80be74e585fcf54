#pragma once

namespace platform::host {

// Where the stage's picture lies in a window, scaled to fit and keeping its aspect, with
// bars on the sides that are left over. Sizes in points are what the window reports and
// what mouse and finger positions are given in; on a HiDPI screen the drawable output has
// more pixels than the window has points, and both the picture and the input go through
// the same factor.
class Letterbox {
public:
    Letterbox(int stageWidth, int stageHeight, int windowWidth, int windowHeight, int outputWidth, int outputHeight);

    // The picture in output pixels.
    int x() const { return x_; }
    int y() const { return y_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Output pixels per stage pixel.
    double scale() const { return scale_; }

    struct StagePoint {
        double x;
        double y;
        bool inside;  // on the picture, not on a bar
    };
    // A window position in points, as the stage sees it; positions on the bars are taken
    // to the nearest edge of the stage.
    StagePoint toStage(double windowX, double windowY) const;
    // The window position, in points, that shows a stage point.
    void toWindow(double stageX, double stageY, double& windowX, double& windowY) const;

private:
    int stageWidth_;
    int stageHeight_;
    double pixelsPerPointX_;
    double pixelsPerPointY_;
    double scale_;
    int x_;
    int y_;
    int width_;
    int height_;
};

}  // namespace platform::host
