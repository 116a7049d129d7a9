// The preview's geometry: the images of the unit axes, which faces of the unit cube face the viewer,
// and the picture fitted into the control.
#include "dialog/axis_preview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "projection/project_point.h"

namespace ozkpro {

namespace {

using Point2 = std::array<double, 2>;

// The axis angles and coefficients of the choice: the kind's own, or the custom angles with 1, 1, 1.
KindAxes axesOf(const PreviewChoice& choice)
{
    if (choice.kind == AxonometryType::kCustomAngles)
        return {choice.angles, {1.0, 1.0, 1.0}};
    return kindAxes(choice.kind);
}

// The images of the unit axes before the mirror.
std::array<Point2, 3> axisImages(const PreviewChoice& choice)
{
    const KindAxes axes = axesOf(choice);
    std::array<Point2, 3> images{};
    for (std::size_t i = 0; i < 3; ++i) {
        const double radians = axes.angles[i] * kDegreesToRadians;
        images[i] = {axes.coefficients[i] * std::cos(radians), axes.coefficients[i] * std::sin(radians)};
    }
    return images;
}

Point2 image(const std::array<Point2, 3>& axes, double x, double y, double z)
{
    return {x * axes[0][0] + y * axes[1][0] + z * axes[2][0], x * axes[0][1] + y * axes[1][1] + z * axes[2][1]};
}

// The direction towards the viewer of the parallel projection: the one the picture plane's X and Y
// rows both send to zero, oriented so that the picture's X, Y and the viewer make a right-handed set.
std::array<double, 3> viewerDirection(const std::array<Point2, 3>& axes)
{
    const std::array<double, 3> px{axes[0][0], axes[1][0], axes[2][0]};
    const std::array<double, 3> py{axes[0][1], axes[1][1], axes[2][1]};
    return {px[1] * py[2] - px[2] * py[1], px[2] * py[0] - px[0] * py[2], px[0] * py[1] - px[1] * py[0]};
}

// Whether the face of the unit cube where coordinate `axis` is `at` (0 or 1) faces the viewer.
bool faceSeen(const std::array<double, 3>& viewer, std::size_t axis, int at)
{
    return at == 1 ? viewer[axis] > 0.0 : viewer[axis] < 0.0;
}

struct Edge {
    std::array<double, 3> from, to;
    bool seen;
};

// The twelve edges; an edge is seen when one of its two faces is. A projection that sends a whole
// direction of space to a line (no viewer direction) shows every edge.
std::vector<Edge> cubeEdges(const std::array<Point2, 3>& axes)
{
    const std::array<double, 3> viewer = viewerDirection(axes);
    const double size = std::hypot(viewer[0], viewer[1], viewer[2]);
    std::vector<Edge> edges;
    for (std::size_t along = 0; along < 3; ++along) {
        const std::size_t a = (along + 1) % 3, b = (along + 2) % 3;
        for (int at = 0; at < 4; ++at) {
            const int va = at & 1, vb = (at >> 1) & 1;
            std::array<double, 3> from{}, to{};
            from[a] = to[a] = va;
            from[b] = to[b] = vb;
            to[along] = 1.0;
            const bool seen = size < 1e-9 || faceSeen(viewer, a, va) || faceSeen(viewer, b, vb);
            edges.push_back({from, to, seen});
        }
    }
    return edges;
}

// Twelve digits, as a person reads them; what rounding leaves of a zero (cos 90°) is 0, never "-0".
std::string number(double value)
{
    if (std::abs(value) < 1e-12)
        return "0";
    char text[32];
    std::snprintf(text, sizeof text, "%.12g", value);
    return text;
}

// Maps picture points into the control, y downwards, fitted with a margin and centred.
class Fit {
public:
    Fit(const std::vector<Point2>& points, int width, int height, int margin)
    {
        double minX = points.front()[0], maxX = minX, minY = points.front()[1], maxY = minY;
        for (const Point2& p : points) {
            minX = std::min(minX, p[0]);
            maxX = std::max(maxX, p[0]);
            minY = std::min(minY, p[1]);
            maxY = std::max(maxY, p[1]);
        }
        const double spanX = std::max(maxX - minX, 1e-9), spanY = std::max(maxY - minY, 1e-9);
        m_scale = std::min((width - 2.0 * margin) / spanX, (height - 2.0 * margin) / spanY);
        m_x = width / 2.0 - m_scale * (minX + maxX) / 2.0;
        m_y = height / 2.0 + m_scale * (minY + maxY) / 2.0;
    }
    POINT operator()(const Point2& p) const
    {
        return POINT{static_cast<LONG>(std::lround(m_x + m_scale * p[0])), static_cast<LONG>(std::lround(m_y - m_scale * p[1]))};
    }

private:
    double m_scale = 1.0, m_x = 0.0, m_y = 0.0;
};

void drawLine(HDC dc, const POINT& from, const POINT& to)
{
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, to.x, to.y);
}

constexpr double kAxisLength = 1.5;
constexpr double kLabelOffset = 1.68;
constexpr std::array<COLORREF, 3> kAxisColours{RGB(200, 30, 30), RGB(20, 140, 40), RGB(30, 60, 210)};
constexpr std::array<const char*, 3> kAxisNames{"X", "Y", "Z"};

}  // namespace

std::array<std::array<double, 2>, 3> projectedAxisEnds(const PreviewChoice& choice)
{
    std::array<Point2, 3> ends = axisImages(choice);
    if (choice.mirror)
        for (Point2& end : ends)
            end[0] = -end[0];
    return ends;
}

std::string axisEndsText(const PreviewChoice& choice)
{
    const std::array<Point2, 3> ends = projectedAxisEnds(choice);
    std::string text;
    for (std::size_t i = 0; i < 3; ++i)
        text += (i ? "; " : "") + std::string(kAxisNames[i]) + " " + number(ends[i][0]) + "," + number(ends[i][1]);
    return text;
}

std::string kindTip(AxonometryType kind, const std::array<double, 3>& customAngles)
{
    const KindAxes axes = axesOf(PreviewChoice{kind, customAngles, false});
    return "X " + number(axes.angles[0]) + "°, Y " + number(axes.angles[1]) + "°, Z " + number(axes.angles[2]) +
           "°; коэффициенты " + number(axes.coefficients[0]) + ", " + number(axes.coefficients[1]) + ", " +
           number(axes.coefficients[2]);
}

HENHMETAFILE makeAxisPreview(const PreviewChoice& choice, int width, int height)
{
    const RECT frame{0, 0, std::max(width, 1), std::max(height, 1)};
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    if (!dc)
        return nullptr;
    // The mirror applies to the picture as a whole, so visibility is that of the unmirrored one.
    std::array<Point2, 3> axes = axisImages(choice);
    const std::vector<Edge> edges = cubeEdges(axes);
    if (choice.mirror)
        for (Point2& axis : axes)
            axis[0] = -axis[0];
    std::vector<Point2> extent{image(axes, 0, 0, 0)};
    for (std::size_t i = 0; i < 3; ++i)
        extent.push_back(image(axes, kLabelOffset * (i == 0), kLabelOffset * (i == 1), kLabelOffset * (i == 2)));
    for (const Edge& edge : edges)
        extent.push_back(image(axes, edge.to[0], edge.to[1], edge.to[2]));
    const Fit fit(extent, frame.width(), frame.height(), 10);

    HPEN seen = CreatePen(PS_SOLID, 1, RGB(70, 70, 70));
    HPEN hidden = CreatePen(PS_DASH, 1, RGB(150, 150, 150));
    HGDIOBJ original = SelectObject(dc, hidden);
    for (bool pass : {false, true}) {
        SelectObject(dc, pass ? seen : hidden);
        for (const Edge& edge : edges)
            if (edge.seen == pass)
                drawLine(dc, fit(image(axes, edge.from[0], edge.from[1], edge.from[2])),
                         fit(image(axes, edge.to[0], edge.to[1], edge.to[2])));
    }
    const POINT origin = fit(image(axes, 0, 0, 0));
    for (std::size_t i = 0; i < 3; ++i) {
        HPEN pen = CreatePen(PS_SOLID, 2, kAxisColours[i]);
        SelectObject(dc, pen);
        std::array<double, 3> end{};
        end[i] = kAxisLength;
        drawLine(dc, origin, fit(image(axes, end[0], end[1], end[2])));
        end[i] = kLabelOffset;
        const POINT label = fit(image(axes, end[0], end[1], end[2]));
        SetTextColor(dc, kAxisColours[i]);
        TextOutA(dc, label.x - 4, label.y - 7, kAxisNames[i], -1);
        SelectObject(dc, original);
        DeleteObject(pen);
    }
    SelectObject(dc, original);
    DeleteObject(seen);
    DeleteObject(hidden);
    return CloseEnhMetaFile(dc);
}

}  // namespace ozkpro
