// How each simple kind of entity looks in a plan view: lines, curves, fills, faces, texts, points.
#pragma once

#include "db/entity.h"
#include "ge/matrix3d.h"
#include "render/scene_writer.h"

namespace ozk::render {

enum class Outline {
    kDrawn,      // the entity's primitives were written
    kNothing,    // a kind without anything to show (a sequence end, an empty polyline)
    kComposite,  // made of other entities: the builder draws its exploded pieces
    kUnknown,    // a kind kept without geometry (a raw record of an unmodelled type)
};

Outline outlineEntity(const AcDbEntity& entity, Rgb color, SceneWriter& out);

// Sampling of curves the view cannot draw exactly: splines get this many segments per knot span,
// arc segments of polylines one segment per this many radians (so that an arc one pixel short of
// 2000 pixels across is still off by less than half a pixel).
inline constexpr int kSplineSegmentsPerSpan = 16;
inline constexpr double kPolylineArcStep = 0.0490873852123405;  // 2 pi / 128

}  // namespace ozk::render
