// The dashed linetype record of the picture.
#include "conversion/hidden_linetype.h"

#include <memory>

#include "db/linetype_table.h"
#include "db/object_pointer.h"

namespace ozkpro {

namespace {

// GOST 2.303 draws hidden outlines with dashes of 2 to 8 mm and gaps of 1 to 2 mm; the middle of both
// ranges reads as dashed at any plot scale a drawing of parts uses. The name is ASCII, so that every
// program and code page reads it.
const std::string kName = "GOST2303_DASHED";
constexpr double kDash = 5.0;
constexpr double kGap = 1.5;

}  // namespace

const std::string& hiddenLinetype(AcDbDatabase& target)
{
    AcDbLinetypeTable* opened = nullptr;
    if (target.getLinetypeTable(opened, AcDb::kForWrite) != Acad::eOk)
        return kName;
    AcDbObjectPointer<AcDbLinetypeTable> table;
    table.acquire(opened);
    if (table->has(kName))
        return kName;
    auto record = std::make_unique<AcDbLinetypeTableRecord>();
    record->setName(kName);
    (void)record->setComments("Штриховая линия (ГОСТ 2.303) __ __ __");
    AcDbLinetypeDash dash, gap;
    dash.length = kDash;
    gap.length = -kGap;
    (void)record->setDashes({dash, gap});
    (void)record->setPatternLength(kDash + kGap);
    // A record the table does not take is nobody's, and the unique_ptr deletes it.
    if (table->add(record.get()) == Acad::eOk)
        record.release()->close();
    return kName;
}

}  // namespace ozkpro
