// A table: a block reference to the anonymous block that draws its cells, with the table's own
// description (its style, rows, columns and cells) kept as a drawing gives it.
#pragma once

#include "db/data_groups.h"
#include "db/entities/block_reference.h"

class AcDbTable : public AcDbBlockReference {
public:
    OZK_RX_DECLARE(AcDbTable)
    AcDbTable() = default;

    // The direction of its rows (unit): the reference's X axis.
    AcGeVector3d direction() const;
    // eInvalidInput for a direction along the normal or zero.
    Acad::ErrorStatus setDirection(const AcGeVector3d& d);
    AcDbHandle tableStyleHandle() const { return m_style; }
    Acad::ErrorStatus setTableStyleHandle(AcDbHandle h) { return change([&] { m_style = h; }); }
    // The block record of the block that draws it, by handle, as a drawing names it beside the name.
    AcDbHandle blockRecordHandle() const { return m_blockRecord; }
    Acad::ErrorStatus setBlockRecordHandle(AcDbHandle h) { return change([&] { m_blockRecord = h; }); }
    // Its flags, rows, columns, sizes and cells, in the drawing's order.
    const OzkDataGroups& tableData() const { return m_data; }
    Acad::ErrorStatus setTableData(OzkDataGroups d) { return change([&] { m_data = std::move(d); }); }
    // The numbers of rows and columns its data give (0 when they give none).
    int numRows() const;
    int numColumns() const;

    AcDbObject* clone() const override;
    // Its style and its block record, by handle.
    bool ozkNamesObjectsByHandle() const override { return true; }

private:
    int dataInteger(int code) const;

    AcDbHandle m_style, m_blockRecord;
    OzkDataGroups m_data;
};
