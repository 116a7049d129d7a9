// Undo and redo of the current document's steps, one step per command.
#include "undo_commands.h"

#include <string>

#include "ap/document_manager.h"
#include "ed/editor.h"
#include "ed/editor_session.h"
#include "ed/prompts.h"
#include "host_commands.h"
#include "host_session.h"
#include "rx/command_processor.h"

namespace {

// Null when there is no current document; the commands then return without a message of their own.
AcDbDatabase* currentDrawing()
{
    AcApDocument* doc = ozkCurrentDocumentOrComplain();
    return doc ? doc->database() : nullptr;
}

void showChanges()
{
    // A session may have no display, and then there is nothing to redraw.
    if (OzkDisplay* display = ozkEditor().display())
        display->update();
}

// Takes back (or brings back) up to count steps; the names of those it did stand on one line.
void stepThrough(AcDbDatabase& db, int count, bool back)
{
    std::string names;
    int done = 0;
    for (; done < count; ++done) {
        std::string label;
        const Acad::ErrorStatus es = back ? db.undoStep(label) : db.redoStep(label);
        // Steps taken before this one stay taken, and their names are still printed below.
        if (es == Acad::eWasOpenForWrite) {
            acutPrintf("%s stopped: an object the command changed is still open.\n", back ? "UNDO" : "REDO");
            break;
        }
        // Any other failure ends the loop without a message; the count of steps left, read after
        // the loop, tells whether the history ran out.
        if (es != Acad::eOk)
            break;
        names += (names.empty() ? "" : " ") + label;
    }
    if (!names.empty())
        acutPrintf("%s %s\n", back ? "Undone:" : "Redone:", names.c_str());
    // Asking for 5 steps with 3 in the history prints the three names, then this line.
    if (done < count && (back ? db.undoSteps() : db.redoSteps()) == 0)
        acutPrintf("%s\n", back ? "Everything has been undone." : "Nothing to redo.");
    if (done > 0)
        showChanges();
}

void undoOne()
{
    if (AcDbDatabase* db = currentDrawing())
        stepThrough(*db, 1, true);
}

void undoSome()
{
    AcDbDatabase* db = currentDrawing();
    if (!db)
        return;
    int count = 1;
    for (int wrong = 0;;) {
        const int rc = ozkGetInteger("Enter the number of operations to undo <1>: ", count);
        if (rc == RTCAN)
            return;
        // Enter takes the default. The count is set again because an earlier round may have left a
        // refused number in it, such as -3.
        if (rc == RTNONE) {
            count = 1;
            break;
        }
        if (count > 0)
            break;
        // The tally of wrong answers lives across the rounds, and a false return gives the command
        // up with nothing undone.
        if (!ozkAskAgain(wrong, "Requires a positive integer."))
            return;
    }
    stepThrough(*db, count, true);
}

void redoOne()
{
    if (AcDbDatabase* db = currentDrawing())
        stepThrough(*db, 1, false);
}

}  // namespace

void ozkAddUndoCommands(OzkHostSession& session)
{
    OzkCommandProcessor& p = session.processor();
    p.addHostCommand("U", undoOne);
    p.addHostCommand("UNDO", undoSome);
    p.addHostCommand("REDO", redoOne);
}
