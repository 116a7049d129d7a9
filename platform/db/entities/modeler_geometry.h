// Entities whose geometry is an ACIS solid model: 3D solids, regions and bodies. The model data is
// kept as the file carried it (SAT text lines, or SAB bytes of the drawing's ACDSDATA section).
#pragma once

#include <string>
#include <vector>

#include "db/entity.h"

class OzkModelerGeometry : public AcDbEntity {
public:
    OZK_RX_DECLARE(OzkModelerGeometry)

    // SAT lines as decoded from the file (groups 1 and 3 joined, the character encoding undone).
    const std::vector<std::string>& satLines() const { return m_sat; }
    void setSatLines(std::vector<std::string> lines) { assertWriteEnabled(); m_sat = std::move(lines); }
    // SAB bytes for drawings that keep the model in ACDSDATA (R2013 and later).
    const std::string& sabData() const { return m_sab; }
    void setSabData(std::string bytes) { assertWriteEnabled(); m_sab = std::move(bytes); }
    bool hasModel() const { return !m_sat.empty() || !m_sab.empty(); }
    // Modeler format version (group 70) and, for SAB entities, their GUID (group 2).
    int modelerVersion() const { return m_modelerVersion; }
    void setModelerVersion(int v) { assertWriteEnabled(); m_modelerVersion = v; }
    const std::string& guid() const { return m_guid; }
    void setGuid(std::string g) { assertWriteEnabled(); m_guid = std::move(g); }

protected:
    OzkModelerGeometry() = default;
    OzkModelerGeometry(const OzkModelerGeometry&) = default;

private:
    std::vector<std::string> m_sat;
    std::string m_sab;
    std::string m_guid;
    int m_modelerVersion = 1;
};

class AcDb3dSolid : public OzkModelerGeometry {
public:
    OZK_RX_DECLARE(AcDb3dSolid)
    AcDb3dSolid() = default;
    AcDbObject* clone() const override { return new AcDb3dSolid(*this); }
};

class AcDbRegion : public OzkModelerGeometry {
public:
    OZK_RX_DECLARE(AcDbRegion)
    AcDbRegion() = default;
    AcDbObject* clone() const override { return new AcDbRegion(*this); }
};

class AcDbBody : public OzkModelerGeometry {
public:
    OZK_RX_DECLARE(AcDbBody)
    AcDbBody() = default;
    AcDbObject* clone() const override { return new AcDbBody(*this); }
};
