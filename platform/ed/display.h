// The drawing view the editor talks to: the window's view when there is one. Without a view the
// editor works as a script sees it: nothing to redraw, and the drawing's extents seen whole.
#pragma once

#include <optional>
#include <string>

#include "ge/point3d.h"

class AcDbDatabase;

class OzkDisplay {
public:
    virtual ~OzkDisplay() = default;
    // Redraws now (acedUpdateDisplay, and the editor after changing what is highlighted).
    virtual void update() = 0;
    // Half the side of the pick box around a picked point, in world units at the current zoom.
    virtual double pickAperture() const = 0;
    // The view's zoom: the whole drawing, a window between two world points, a factor about the
    // view's centre, the view before the last zoom (false when there is none).
    virtual void zoomExtents() = 0;
    virtual void zoomWindow(const AcGePoint3d& corner1, const AcGePoint3d& corner2) = 0;
    virtual void zoomFactor(double factor) = 0;
    virtual bool zoomPrevious() = 0;
    // Writes what the view shows as a PNG or SVG picture (by the file's extension), on the view's
    // background unless one is asked for (true: light); false with the reason when it cannot.
    virtual bool writePicture(const std::string& path, std::optional<bool> lightBackground, std::string& error) = 0;
};

// Pick box half-sides, in pixels, of the window's view and of the view a script is taken to see:
// the drawing's extents across this many pixels.
inline constexpr double kOzkPickBoxPixels = 3.0;
inline constexpr double kOzkHeadlessViewPixels = 1000.0;
