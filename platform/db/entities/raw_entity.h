// An entity of a kind the database keeps but does not model (image, underlay, light, viewport, ...).
// It reports the host's class name for its kind and is saved back from its DXF text. Its geometry is
// not modelled here: transformations and explode refuse with eNotApplicable, and a block
// reference's explode hands it on as an unmoved copy. Its extents are what the reader found from
// its text, for the kinds that have a box (eNotApplicable for the others). Tell it by dynamic_cast:
// isA() is the host class of its kind.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/entity.h"

class OzkRawEntity : public AcDbEntity {
public:
    static const AcRxClass* desc();
    // cls: the host class of the kind ("AcDbHatch"); dxfType: its DXF record type ("HATCH").
    OzkRawEntity(const AcRxClass* cls, std::string dxfType) : m_class(cls), m_dxfType(std::move(dxfType)) {}
    const AcRxClass* isA() const override { return m_class; }
    const std::string& dxfType() const { return m_dxfType; }
    AcDbObject* clone() const override { return new OzkRawEntity(*this); }
    // Its DXF text names the objects of the file it was read from, and is in that file's encoding.
    bool ozkNamesObjectsByHandle() const override { return true; }

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus setGeomExtents(const AcDbExtents& extents) { return change([&] { m_extents = extents; }); }
    // Why the reader kept a record of a modelled kind as read (an ELLIPSE whose ratio is 7): its
    // values describe no valid entity of the kind. Empty for the kinds the database does not model.
    const std::string& refusal() const { return m_refusal; }
    Acad::ErrorStatus setRefusal(std::string why) { return change([&] { m_refusal = std::move(why); }); }

    // Host class name of a DXF entity type the database does not model; subclassMarker is the last
    // group-100 marker of the record (empty when the file has none, as R12 files).
    static std::string hostClassName(const std::string& dxfType, const std::string& subclassMarker);
    // The run-time class of that name (derived from AcDbEntity, interned: the same name gives the
    // same class), as the constructor takes it.
    static const AcRxClass* classFor(const std::string& dxfType, const std::string& subclassMarker);

private:
    const AcRxClass* m_class;
    std::string m_dxfType;
    std::optional<AcDbExtents> m_extents;
    std::string m_refusal;
};

// An object of the OBJECTS section or a table record kind the database keeps as it was read.
class OzkRawObject : public AcDbObject {
public:
    OZK_RX_DECLARE(OzkRawObject)
    explicit OzkRawObject(std::string dxfType) : m_dxfType(std::move(dxfType)) {}
    const std::string& dxfType() const { return m_dxfType; }
    AcDbObject* clone() const override { return new OzkRawObject(*this); }

private:
    std::string m_dxfType;
};
