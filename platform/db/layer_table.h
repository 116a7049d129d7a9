// The layer table and its records.
#pragma once

#include "db/symbol_table.h"

class AcDbLayerTableRecord : public AcDbSymbolTableRecord {
public:
    OZK_RX_DECLARE(AcDbLayerTableRecord)
    AcDbLayerTableRecord();

    AcCmColor color() const { return m_color; }
    Acad::ErrorStatus setColor(const AcCmColor& color) { return change([&] { m_color = color; }); }
    bool isFrozen() const { return m_frozen; }
    Acad::ErrorStatus setIsFrozen(bool frozen) { return change([&] { m_frozen = frozen; }); }
    bool isOff() const { return m_off; }
    Acad::ErrorStatus setIsOff(bool off) { return change([&] { m_off = off; }); }
    bool isLocked() const { return m_locked; }
    Acad::ErrorStatus setIsLocked(bool locked) { return change([&] { m_locked = locked; }); }
    bool isPlottable() const { return m_plottable; }
    Acad::ErrorStatus setIsPlottable(bool plottable) { return change([&] { m_plottable = plottable; }); }
    AcDb::LineWeight lineWeight() const { return m_lineWeight; }
    Acad::ErrorStatus setLineWeight(AcDb::LineWeight weight) { return change([&] { m_lineWeight = weight; }); }
    // Frozen by default in new viewports.
    bool VPDFLT() const { return m_vpdflt; }
    Acad::ErrorStatus setVPDFLT(bool frozen) { return change([&] { m_vpdflt = frozen; }); }
    const std::string& linetypeName() const { return m_linetype; }
    Acad::ErrorStatus setLinetypeName(std::string name) { return change([&] { m_linetype = std::move(name); }); }

    AcDbObject* clone() const override;

private:
    AcCmColor m_color;
    std::string m_linetype = "Continuous";
    AcDb::LineWeight m_lineWeight = AcDb::kLnWtByLwDefault;
    bool m_frozen = false;
    bool m_off = false;
    bool m_locked = false;
    bool m_plottable = true;
    bool m_vpdflt = false;
};

class AcDbLayerTable : public AcDbSymbolTable {
public:
    OZK_RX_DECLARE(AcDbLayerTable)
    AcDbLayerTable() : AcDbSymbolTable("LAYER") {}
    AcDbObject* copyForUndo() const override { return new AcDbLayerTable(*this); }
};
