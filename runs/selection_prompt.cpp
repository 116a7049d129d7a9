// Picking the source entities of a selection run.
#include "runs/selection_prompt.h"

#include "ed/editor.h"
#include "ed/selection.h"

namespace ozkpro {

bool promptForSelection(ads_name& selection)
{
    if (acedSSGet(nullptr, nullptr, nullptr, nullptr, selection) == RTNORM)
        return true;
    acutPrintf("\nкоманда отменена\n");
    acedPostCommandPrompt();
    return false;
}

}  // namespace ozkpro
