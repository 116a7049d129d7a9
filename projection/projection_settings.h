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
