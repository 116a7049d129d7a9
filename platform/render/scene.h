// What the view draws of a drawing: the entities of model space flattened into plan-view primitives
// (polylines, filled polygons, conic arcs, texts, points) in world coordinates, with their screen
// colours resolved, each tagged with the model-space entity it shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/object_id.h"
#include "db/db_types.h"
#include "render/color.h"
#include "render/geometry2d.h"

namespace ozk::render {

enum class PrimitiveKind : std::uint8_t {
    kPolyline,        // points[first .. first + count)
    kClosedPolyline,  // the same, and back to the first point
    kFilledPolygon,   // points[first .. first + count), filled
    kConic,           // conics[first]
    kText,            // texts[first]
    kPoint,           // points[first]
    kRay,             // from points[first] on along the direction points[first + 1], without end
    kXline,           // through points[first] along points[first + 1], both ways without end
    kHatch,           // hatches[first]
};

// A hatch: its boundary's loops (filled alternately: holes and islands), and the segments of its
// pattern lines inside them, made once when the scene is built.
struct HatchItem {
    std::uint32_t firstRing = 0, ringCount = 0;   // into Scene::ringSizes; their points follow each
    std::uint32_t firstPoint = 0;                 // other in Scene::points from here
    std::uint32_t firstEnd = 0, endCount = 0;     // pattern segments: pairs of Scene::points
    double spacing = 0.0;                         // between the pattern's lines; 0 for a solid fill
    bool solid = true;                            // filled (a solid fill, or a pattern too dense to draw)
    bool unite = false;                           // the rings' union is filled (a wide polyline's bands)
};

// point(t) = center + cos t * u + sin t * v for t from t0 to t1 (t1 > t0): a circle, an ellipse or
// an arc of either, and also the plan view of one that lies in a tilted plane.
struct Conic {
    Point2 center, u, v;
    double t0 = 0.0, t1 = 0.0;
    Point2 at(double t) const;
};

// A run of a text drawn with a line under or over it: bytes [first, last) of its UTF-8 text.
struct TextDecoration {
    std::uint32_t first = 0, last = 0;
    bool over = false;  // over the capitals, else under the baseline
    bool operator==(const TextDecoration&) const = default;
};

// A run of a formatted line: its text drawn in a face and colour of its own, at a height relative
// to its line's.
struct TextRun {
    std::string text;                   // UTF-8
    std::string typeface, fontFile;     // empty: the line's own
    bool bold = false, italic = false;
    double heightFactor = 1.0;
    std::optional<Rgb> color;           // none: the entity's
    bool underline = false, overline = false;
    bool operator==(const TextRun&) const = default;
};

// A single-line text as the file places it; the painter lays it out with its font. Axes are the
// plan-view images of the text's unit baseline and up directions (mirrored text has them reversed).
struct TextItem {
    std::string text;  // UTF-8
    Point2 position, alignment;
    Point2 xAxis{1, 0}, yAxis{0, 1};
    double height = 0.0;
    double widthFactor = 1.0;
    double oblique = 0.0;  // radians, slanting the up direction towards the baseline
    AcDb::TextHorzMode horizontal = AcDb::kTextLeft;
    AcDb::TextVertMode vertical = AcDb::kTextBase;
    // The face it is drawn in (empty: the view's sans-serif), as the text's style names it: its
    // TrueType face, else its font file ("isocpeur.ttf", "gost.shx").
    std::string typeface, fontFile;
    bool bold = false, italic = false;
    std::vector<TextDecoration> decorations;
    std::vector<TextRun> runs;  // a formatted line: its text is theirs, joined
};

// A dash pattern in world units, scaled as the entity draws it: a positive element is a dash, a
// negative one a gap, zero a dot. Pattern 0 of a scene is the continuous line (no elements).
struct LinePattern {
    std::vector<double> elements;
    double length = 0.0;  // the sum of the elements' absolute lengths
};

// How a primitive's lines are drawn: its lineweight, its dash pattern, and whether its colour is the
// drawing's ink (colour 7), which is white on a dark background and black on a light one.
struct StrokeStyle {
    static constexpr std::int16_t kDefaultLineweight = 25;  // hundredths of a millimetre
    std::int16_t lineweight = kDefaultLineweight;           // hundredths of a millimetre, resolved
    std::uint16_t pattern = 0;                              // into Scene::patterns
    bool ink = false;
    bool operator==(const StrokeStyle&) const = default;
};

struct Primitive {
    PrimitiveKind kind = PrimitiveKind::kPolyline;
    Rgb color;
    StrokeStyle style;
    std::uint32_t entity = 0;  // index into Scene::entities
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    Box2 box;                  // in world coordinates
};

struct Scene {
    std::vector<AcDbObjectId> entities;  // the model-space entities shown, in drawing order
    std::vector<Primitive> primitives;   // in drawing order
    std::vector<Point2> points;
    std::vector<Conic> conics;
    std::vector<TextItem> texts;
    std::vector<LinePattern> patterns{LinePattern{}};
    std::vector<HatchItem> hatches;
    std::vector<std::uint32_t> ringSizes;
    // Drawing units in a millimetre (from the drawing's units): lineweights shown at the zoom.
    double unitsPerMillimetre = 1.0;
    Box2 extents;                        // of everything drawn
    std::vector<std::string> warnings;   // what could not be drawn in full, and why

    std::size_t memoryBytes() const;
};

}  // namespace ozk::render
