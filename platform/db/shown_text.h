// A line of text as an entity shows it, laid out: what the view draws and extents measure.
#pragma once

#include <string>

#include "db/db_types.h"
#include "ge/point3d.h"
#include "ge/vector3d.h"

struct OzkShownTextLine {
    std::string text;                               // UTF-8, without formatting codes
    AcGePoint3d position;                           // on the baseline: its start, middle or end, as aligned
    AcGeVector3d direction = AcGeVector3d::kXAxis;  // unit, along the baseline
    AcGeVector3d up = AcGeVector3d::kYAxis;         // unit, up the glyphs
    double height = 0.0;
    AcDb::TextHorzMode horizontal = AcDb::kTextLeft;
};
