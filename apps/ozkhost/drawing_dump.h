// DUMP: a drawing as JSON (format "ozkhost-dump", version 1), for scripts and tests to compare.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

class AcDbDatabase;
class AcDbEntity;

// The drawing: file facts, layers in table order, the entities of model space in order, and (beyond
// the contract's keys) the other blocks with their entities.
nlohmann::json ozkDumpDrawing(const AcDbDatabase& db, const std::string& fileName);
// One entity: handle, class, DXF type, the common properties and its geometry by class.
nlohmann::json ozkDumpEntity(const AcDbEntity& entity);
// The DXF record type an entity is written as ("LINE", "LWPOLYLINE", "INSERT", ...).
std::string ozkDxfTypeOf(const AcDbEntity& entity);
// The release name of a version ("R2018") and its $ACADVER code ("AC1032").
const char* ozkReleaseName(int version);
const char* ozkAcadVerCode(int version);
