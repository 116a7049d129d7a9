// The shape's surfaces and curves as objects of the geometry library.
#pragma once

#include <memory>

#include "br/br_status.h"
#include "brep/solid_model.h"
#include "ge/curve3d.h"
#include "ge/surface.h"

namespace ozk::br {

// The surface of a model surface; null for one that cannot be evaluated. along tells whether the
// model surface's own normal runs along the normal du x dv of the surface made.
std::unique_ptr<AcGeSurface> geSurface(const ozk::brep::Surface& surface, bool& along);

// The curve of an edge, bounded by its vertices and running from its start vertex to its end vertex.
AcBr::ErrorStatus geCurve(const ozk::brep::SolidModel& model, const ozk::brep::Edge& edge,
                          std::unique_ptr<AcGeCurve3d>& curve);

}  // namespace ozk::br
