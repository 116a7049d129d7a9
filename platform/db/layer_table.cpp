// Layer records and the layer table.
#include "db/layer_table.h"

OZK_RX_DEFINE(AcDbLayerTableRecord, AcDbSymbolTableRecord)
OZK_RX_DEFINE(AcDbLayerTable, AcDbSymbolTable)

AcDbLayerTableRecord::AcDbLayerTableRecord()
{
    setDxfType("LAYER");
    // A new layer is white (colour 7); ByLayer has no meaning for a layer itself.
    m_color.setColorIndex(7);
}

AcDbObject* AcDbLayerTableRecord::clone() const
{
    return new AcDbLayerTableRecord(*this);
}
