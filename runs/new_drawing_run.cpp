// The new-drawing runs: source recorded, drawing created and write-locked, loop run, zoom queued.
#include "runs/new_drawing_run.h"

#include "ap/document_manager.h"
#include "ed/editor.h"
#include "ed/selection.h"
#include "projection/projection_settings.h"
#include "runs/entity_loops.h"
#include "runs/selection_prompt.h"

namespace ozkpro {

namespace {

// The new drawing becomes the current document and is locked for the loop's writes; null when the host
// has no current document to write into.
AcApDocument* lockCurrentDocument()
{
    AcApDocument* document = acDocManager->curDocument();
    if (document)
        acDocManager->lockDocument(document, AcAp::kWrite, nullptr, nullptr, true);
    return document;
}

// The zoom runs once the run's work is done; the lock is not needed beyond the loop.
void finishNewDrawing(AcApDocument* document)
{
    acDocManager->sendStringToExecute(document, kZoomExtentsCommand, true, false, false);
    acDocManager->unlockDocument(document);
}

void convertPickedSelection(AcDbDatabase& target, const ads_name& selection)
{
    CreatedIdList ids;
    std::int32_t length = 0;
    if (acedSSLength(selection, &length) == RTNORM && length > 0)
        convertSelection(target, ids, selection, length, projectionSettings.axonometryType);
    acedSSFree(selection);
}

}  // namespace

void handOffToNewDrawing()
{
    projectionSettings.sourceDatabase = acdbHostApplicationServices()->workingDatabase();
    if (acDocManager->curDocument())
        acDocManager->executeInApplicationContext(newDrawingRun, const_cast<char*>(kTemplateDrawing));
}

void newDrawingRun(void* templateName)
{
    AcApDocument* sourceDocument = acDocManager->curDocument();
    ads_name selection;
    if (projectionSettings.selectEntities && !promptForSelection(selection))
        return;
    if (acDocManager->isApplicationContext())
        acDocManager->appContextNewDocument(static_cast<const char*>(templateName));
    AcApDocument* targetDocument = lockCurrentDocument();
    if (projectionSettings.selectEntities) {
        if (targetDocument)
            convertPickedSelection(*targetDocument->database(), selection);
        else
            acedSSFree(selection);
    } else if (targetDocument && sourceDocument) {
        convertModelSpace(*sourceDocument->database(), *targetDocument->database(), projectionSettings.axonometryType);
    }
    if (targetDocument)
        finishNewDrawing(targetDocument);
}

void convertSelectionToNewDrawing(const ads_name& selection, std::int32_t count, AxonometryType type)
{
    projectionSettings.sourceDatabase = acdbHostApplicationServices()->workingDatabase();
    acDocManager->appContextNewDocument(kTemplateDrawing);
    AcApDocument* targetDocument = lockCurrentDocument();
    if (!targetDocument)
        return;
    CreatedIdList ids;
    convertSelection(*targetDocument->database(), ids, selection, count, type);
    finishNewDrawing(targetDocument);
}

void convertModelSpaceToNewDrawing(AxonometryType type)
{
    AcDbDatabase* source = acdbHostApplicationServices()->workingDatabase();
    projectionSettings.sourceDatabase = source;
    acDocManager->appContextNewDocument(kTemplateDrawing);
    AcApDocument* targetDocument = lockCurrentDocument();
    if (!targetDocument || !source)
        return;
    convertModelSpace(*source, *targetDocument->database(), type);
    finishNewDrawing(targetDocument);
}

}  // namespace ozkpro
