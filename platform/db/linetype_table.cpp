// Linetype records and the linetype table.
#include "db/linetype_table.h"

#include <algorithm>

OZK_RX_DEFINE(AcDbLinetypeTableRecord, AcDbSymbolTableRecord)
OZK_RX_DEFINE(AcDbLinetypeTable, AcDbSymbolTable)

AcDbLinetypeTableRecord::AcDbLinetypeTableRecord()
{
    setDxfType("LTYPE");
}

Acad::ErrorStatus AcDbLinetypeTableRecord::setNumDashes(int count)
{
    if (count < 0)
        return Acad::eInvalidInput;
    return change([&] { m_dashes.resize(static_cast<std::size_t>(count)); });
}

Acad::ErrorStatus AcDbLinetypeTableRecord::setDashLengthAt(int index, double length)
{
    if (index < 0 || index >= numDashes())
        return Acad::eInvalidIndex;
    return change([&] { m_dashes[static_cast<std::size_t>(index)].length = length; });
}

Acad::ErrorStatus AcDbLinetypeTableRecord::setDashAt(int index, const AcDbLinetypeDash& dash)
{
    if (index < 0 || index >= numDashes())
        return Acad::eInvalidIndex;
    return change([&] { m_dashes[static_cast<std::size_t>(index)] = dash; });
}

bool AcDbLinetypeTableRecord::hasGaps() const
{
    return std::any_of(m_dashes.begin(), m_dashes.end(), [](const AcDbLinetypeDash& d) { return d.length < 0.0; });
}

const AcDbLinetypeDash& AcDbLinetypeTableRecord::dashAt(int index) const
{
    static const AcDbLinetypeDash none;
    return index >= 0 && index < numDashes() ? m_dashes[static_cast<std::size_t>(index)] : none;
}

AcDbObject* AcDbLinetypeTableRecord::clone() const
{
    return new AcDbLinetypeTableRecord(*this);
}
