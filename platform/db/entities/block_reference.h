// A block reference (INSERT) with its attributes, and the multiple insert (a grid of references).
#pragma once

#include <cstddef>

#include "db/entities/sub_objects.h"
#include "db/entities/text.h"

// The most one explode or extents of a block reference does, counted through nested blocks and every
// copy of a multiple insert. Past a bound, explode and getGeomExtents do nothing and say so:
// eNestingTooDeep, eTooManyPieces.
// - Blocks are entered this deep: only a block that contains itself, directly or not, goes deeper.
inline constexpr std::size_t kOzkMaxBlockNesting = 64;
// - Entities one explode hands out: each is a new entity its caller holds, and a million of them
//   take a few hundred megabytes.
inline constexpr std::size_t kOzkMaxExplodePieces = 1'000'000;
// - Placed entities one extents looks at: none is kept, and ten million take a few seconds.
inline constexpr std::size_t kOzkMaxExtentsPieces = 10'000'000;

class AcDbBlockReference : public AcDbEntity {
public:
    OZK_RX_DECLARE(AcDbBlockReference)
    AcDbBlockReference() = default;
    AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord);

    AcDbObjectId blockTableRecord() const { return m_block; }
    Acad::ErrorStatus setBlockTableRecord(AcDbObjectId id) { return change([&] { m_block = id; }); }
    // World position of the insertion point.
    AcGePoint3d position() const { return m_position; }
    Acad::ErrorStatus setPosition(const AcGePoint3d& p) { return change([&] { m_position = p; }); }
    AcGeVector3d scaleFactors() const { return m_scale; }  // x, y, z
    Acad::ErrorStatus setScaleFactors(const AcGeVector3d& s) { return change([&] { m_scale = s; }); }
    double rotation() const { return m_rotation; }  // radians about the normal
    Acad::ErrorStatus setRotation(double r) { return change([&] { m_rotation = r; }); }
    AcGeVector3d normal() const { return m_normal; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& n) { return change([&] { m_normal = n.normal(); }); }
    // Block coordinates to world: world = OCS(normal) * (R(rotation) * S(scale) * (p - block origin)) + position.
    AcGeMatrix3d blockTransform() const;

    Acad::ErrorStatus appendAttribute(AcDbObjectId& id, AcDbAttribute* attribute);
    Acad::ErrorStatus appendAttribute(AcDbAttribute* attribute) { AcDbObjectId id; return appendAttribute(id, attribute); }
    AcDbObjectIterator* attributeIterator() const { return m_attributes.newIterator(); }
    // Opens one of this reference's attributes by the id its iterator gave; eInvalidInput for an id
    // that is not one of them. Works the same while the reference is outside any database.
    Acad::ErrorStatus openAttribute(AcDbAttribute*& attribute, AcDbObjectId id, AcDb::OpenMode mode,
                                    bool openErased = false) const;
    OzkSubObjectList& subObjects() { return m_attributes; }
    const OzkSubObjectList& subObjects() const { return m_attributes; }

    // The placed entities of the block (a block that contains itself entered only once) and this
    // reference's attributes; eDegenerateGeometry when nothing has extents, eNestingTooDeep and
    // eTooManyPieces past the bounds above.
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    // Composes the placement; eNotApplicable when the result is no reference placement (a non-uniform
    // scale across the reference's rotation shears it). Attributes move along.
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& m) override;
    AcDbEntity* transformedCopy(const AcGeMatrix3d& m) const override;
    // The block's entities placed as this reference places them: circles and arcs become ellipses
    // under non-uniform scale, nested references stay references, attribute definitions come along,
    // attribute values do not. Entities of kinds the database does not model come as copies as they are.
    // The pieces keep their own properties (layer "0" and ByBlock stay so, as with the host's explode).
    // A polyline whose arcs cannot stay arcs comes as its lines and (elliptical) arcs; a nested
    // reference the placement would shear comes as its placed entities. eInvalidInput for a missing
    // or erased block; eNotApplicable when an entity cannot be placed (a solid under non-uniform
    // scale), and then nothing is appended; eNestingTooDeep and eTooManyPieces past the bounds above.
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
    Acad::ErrorStatus getGripPoints(AcGePoint3dArray& points, AcDbIntArray& osnapModes, AcDbIntArray& geomIds) const override;
    AcDbObject* clone() const override { return new AcDbBlockReference(*this); }
    // The block; the attributes are sub-objects, visited on their own.
    void ozkVisitObjectIds(const std::function<void(AcDbObjectId&)>& visit) override { visit(m_block); }
    OzkSubObjectList* subObjectList() override { return &m_attributes; }
    const OzkSubObjectList* subObjectList() const override { return &m_attributes; }


private:
    OzkSubObjectList m_attributes;
    AcDbObjectId m_block;
    AcGePoint3d m_position;
    AcGeVector3d m_scale{1.0, 1.0, 1.0};
    AcGeVector3d m_normal = AcGeVector3d::kZAxis;
    double m_rotation = 0.0;
};

class AcDbMInsertBlock : public AcDbBlockReference {
public:
    OZK_RX_DECLARE(AcDbMInsertBlock)
    AcDbMInsertBlock() = default;
    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    double columnSpacing() const { return m_columnSpacing; }
    double rowSpacing() const { return m_rowSpacing; }
    Acad::ErrorStatus setColumns(int n) { return change([&] { m_columns = n; }); }
    Acad::ErrorStatus setRows(int n) { return change([&] { m_rows = n; }); }
    Acad::ErrorStatus setColumnSpacing(double d) { return change([&] { m_columnSpacing = d; }); }
    Acad::ErrorStatus setRowSpacing(double d) { return change([&] { m_rowSpacing = d; }); }
    // Every row and column: copy (c, r) is offset by (c * column spacing, r * row spacing) in the
    // reference's rotated plane, not scaled. eInvalidInput for fewer than one row or column; a grid
    // whose copies would hold more than kOzkMaxExplodePieces entities is refused before any is made.
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
    AcDbObject* clone() const override { return new AcDbMInsertBlock(*this); }

private:
    int m_columns = 1, m_rows = 1;
    double m_columnSpacing = 0.0, m_rowSpacing = 0.0;
};
