// The new-drawing runs: source recorded, drawing created and write-locked, loop run, zoom queued.
#include "runs/new_drawing_run.h"

#include <optional>

#include "ap/document_manager.h"
#include "ed/editor.h"
#include "ed/selection.h"
#include "projection/projection_settings.h"
#include "runs/entity_loops.h"
#include "runs/made_pictures.h"
#include "runs/segment_count_check.h"
#include "runs/selection_prompt.h"

namespace ozkpro {

namespace {

// The new drawing, write-locked for the loop's writes while the run converts into it. However the
// conversion ends, the zoom that shows the whole picture is queued to it and the lock is released.
class NewDrawingLock {
public:
    NewDrawingLock() : m_document(acDocManager->curDocument())
    {
        if (!m_document)
            return;
        acDocManager->lockDocument(m_document, AcAp::kWrite, nullptr, nullptr, true);
        notePicture(m_document->database());
    }
    ~NewDrawingLock()
    {
        if (!m_document)
            return;
        acDocManager->sendStringToExecute(m_document, kZoomExtentsCommand, true, false, false);
        acDocManager->unlockDocument(m_document);
    }
    NewDrawingLock(const NewDrawingLock&) = delete;
    NewDrawingLock& operator=(const NewDrawingLock&) = delete;

    // Null when the host has no current document to write into.
    AcDbDatabase* database() const { return m_document ? m_document->database() : nullptr; }

private:
    AcApDocument* m_document;
};

void convertPickedSelection(AcDbDatabase& target, const ads_name& selection)
{
    CreatedIdList ids;
    std::int32_t length = 0;
    if (acedSSLength(selection, &length) == RTNORM && length > 0)
        convertSelection(target, ids, selection, length, projectionSettings.axonometryType);
}

// Frees a picked selection set on every way out.
class SelectionSet {
public:
    explicit SelectionSet(const ads_name& set) : m_set(set) {}
    ~SelectionSet() { acedSSFree(m_set); }
    SelectionSet(const SelectionSet&) = delete;
    SelectionSet& operator=(const SelectionSet&) = delete;
    const ads_name& name() const { return m_set; }

private:
    ads_name m_set;
};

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
    ads_name picked;
    if (projectionSettings.selectEntities && !promptForSelection(picked))
        return;
    std::optional<SelectionSet> selection;
    if (projectionSettings.selectEntities)
        selection.emplace(picked);
    // Without its new drawing the run would draw into the one that is current: the source itself (the
    // host has said why it made none).
    if (acDocManager->isApplicationContext() &&
        acDocManager->appContextNewDocument(static_cast<const char*>(templateName)) != Acad::eOk)
        return;
    const NewDrawingLock target;
    if (!target.database())
        return;
    if (selection)
        convertPickedSelection(*target.database(), selection->name());
    else if (sourceDocument)
        convertModelSpace(*sourceDocument->database(), *target.database(), projectionSettings.axonometryType);
}

void convertSelectionToNewDrawing(const ads_name& selection, std::int32_t count, AxonometryType type)
{
    if (!segmentCountAccepted())
        return;
    projectionSettings.sourceDatabase = acdbHostApplicationServices()->workingDatabase();
    // Without its new drawing the run would draw into the one that is current: the source itself (the
    // host has said why it made none).
    if (acDocManager->appContextNewDocument(kTemplateDrawing) != Acad::eOk)
        return;
    const NewDrawingLock target;
    if (!target.database())
        return;
    CreatedIdList ids;
    convertSelection(*target.database(), ids, selection, count, type);
}

void convertModelSpaceToNewDrawing(AxonometryType type)
{
    if (!segmentCountAccepted())
        return;
    AcDbDatabase* source = acdbHostApplicationServices()->workingDatabase();
    projectionSettings.sourceDatabase = source;
    if (acDocManager->appContextNewDocument(kTemplateDrawing) != Acad::eOk)
        return;
    const NewDrawingLock target;
    if (!target.database() || !source)
        return;
    convertModelSpace(*source, *target.database(), type);
}

}  // namespace ozkpro
