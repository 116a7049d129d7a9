// The program-wide record of run settings, written by the dialog and the LISP functions, never reset.
#pragma once

#include <array>
#include <cstdint>

#include "ge/matrix3d.h"
#include "ge/point3d.h"
#include "projection/axonometry_type.h"

class AcDbDatabase;

namespace ozkpro {

// Values the module sets when the host initialises it; the other fields keep their static start values.
inline constexpr std::int32_t kLoadTimeSegmentCount = 20;
inline constexpr std::int32_t kLoadTimeMirrorSign = +1;

// The segment counts a run accepts. Fewer than 4 spans turn a circle into a polygon that is no longer
// read as one (and 1 or 0 drop closed curves); past 1000 a span of a full circle is finer than 0.5° and
// finer than any plotter draws, while every span costs each curve a fit point.
inline constexpr std::int32_t kMinSegmentCount = 4;
inline constexpr std::int32_t kMaxSegmentCount = 1000;
// What a run, the dialog and the profile say of a count outside the bounds.
inline constexpr const char* kSegmentCountBoundsMessage = "Количество сегментов — от 4 до 1000";

constexpr bool isSoundSegmentCount(std::int64_t count)
{
    return count >= kMinSegmentCount && count <= kMaxSegmentCount;
}

struct ProjectionSettings {
    AxonometryType axonometryType = AxonometryType::kIsometric;
    // X, Y, Z axis angles in degrees for kCustomAngles.
    std::array<double, 3> axisAngles{180.0, 315.0, 90.0};
    // +1, or -1 for a picture mirrored in its X coordinate.
    std::int32_t mirrorSign = kLoadTimeMirrorSign;
    // Number of spans every sampled curve is divided into.
    std::int32_t segmentCount = kLoadTimeSegmentCount;
    bool selectEntities = false;
    // Source and target are one database: no layer is copied.
    bool inPlaceRun = false;
    // Where the run's source entities and layers live; not owned.
    AcDbDatabase* sourceDatabase = nullptr;
    AcGePoint3d dragBasePoint;
    AcGeMatrix3d dragTransform;
};

// The one record, alive while the module is loaded.
extern ProjectionSettings projectionSettings;

}  // namespace ozkpro
