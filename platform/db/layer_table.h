// The layer table and its records.
#pragma once

#include "db/symbol_table.h"

class AcDbLayerTableRecord : public AcDbSymbolTableRecord {
public:
    OZK_RX_DECLARE(AcDbLayerTableRecord)
    AcDbLayerTableRecord();

    AcCmColor color() const { return m_color; }
    void setColor(const AcCmColor& color) { assertWriteEnabled(); m_color = color; }
    bool isFrozen() const { return m_frozen; }
    void setIsFrozen(bool frozen) { assertWriteEnabled(); m_frozen = frozen; }
    bool isOff() const { return m_off; }
    void setIsOff(bool off) { assertWriteEnabled(); m_off = off; }
    bool isLocked() const { return m_locked; }
    void setIsLocked(bool locked) { assertWriteEnabled(); m_locked = locked; }
    bool isPlottable() const { return m_plottable; }
    Acad::ErrorStatus setIsPlottable(bool plottable) { assertWriteEnabled(); m_plottable = plottable; return Acad::eOk; }
    AcDb::LineWeight lineWeight() const { return m_lineWeight; }
    Acad::ErrorStatus setLineWeight(AcDb::LineWeight weight) { assertWriteEnabled(); m_lineWeight = weight; return Acad::eOk; }
    // Frozen by default in new viewports.
    bool VPDFLT() const { return m_vpdflt; }
    void setVPDFLT(bool frozen) { assertWriteEnabled(); m_vpdflt = frozen; }
    const std::string& linetypeName() const { return m_linetype; }
    void setLinetypeName(std::string name) { assertWriteEnabled(); m_linetype = std::move(name); }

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
};
