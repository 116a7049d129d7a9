// How DUMP writes values: points and vectors as arrays of three numbers, missing values as null.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "db/object_id.h"
#include "ge/point3d.h"
#include "ge/vector3d.h"

inline nlohmann::json ozkJsonPoint(const AcGePoint3d& p)
{
    return nlohmann::json::array({p.x, p.y, p.z});
}

inline nlohmann::json ozkJsonVector(const AcGeVector3d& v)
{
    return nlohmann::json::array({v.x, v.y, v.z});
}

inline nlohmann::json ozkJsonTextOrNull(const std::string& s)
{
    return s.empty() ? nlohmann::json(nullptr) : nlohmann::json(s);
}

// The name of a symbol table record (a layer, style, block), or "" when the id names none.
std::string ozkRecordName(AcDbObjectId id);
