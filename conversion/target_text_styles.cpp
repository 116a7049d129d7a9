// Copying text styles into the target drawing, once each, by name.
#include "conversion/target_text_styles.h"

#include <memory>

#include "db/object_pointer.h"
#include "db/text_style_table.h"
#include "projection/module_options.h"
#include "projection/projection_settings.h"

namespace ozkpro {

AcDbObjectId pictureTextStyle(AcDbDatabase& target, AcDbObjectId sourceStyle)
{
    if (entityKinds() == EntityKinds::kBasic || sourceStyle.isNull())
        return AcDbObjectId::kNull;
    if (projectionSettings.inPlaceRun || sourceStyle.database() == &target)
        return sourceStyle;
    AcDbObjectPointer<AcDbTextStyleTableRecord> source(sourceStyle, AcDb::kForRead);
    if (!source)
        return AcDbObjectId::kNull;
    AcDbTextStyleTable* opened = nullptr;
    if (target.getTextStyleTable(opened, AcDb::kForWrite) != Acad::eOk)
        return AcDbObjectId::kNull;
    AcDbObjectPointer<AcDbTextStyleTable> table;
    table.acquire(opened);
    AcDbObjectId id;
    if (table->getAt(source->name(), id) == Acad::eOk)
        return id;
    std::unique_ptr<AcDbTextStyleTableRecord> copy(AcDbTextStyleTableRecord::cast(source->clone()));
    if (!copy || table->add(id, copy.get()) != Acad::eOk)
        return AcDbObjectId::kNull;
    copy.release()->close();
    return id;
}

}  // namespace ozkpro
