// The command that shows the axonometry dialog, the one dialog object, and its end at unload.
#pragma once

namespace ozkpro {

class Dlg;

// The dialog while the module holds one (its window exists), else null.
extern Dlg* axonometryDialog;

// OZKPRO and O029: after the guard, creates the dialog the first time and shows it with the state the
// user left. When its window cannot be made the object is given up, so the next command tries again.
void showAxonometryDialog();

// At unload: the dialog's choices are kept in the profile, the window is destroyed and the object freed.
void destroyAxonometryDialog();

}  // namespace ozkpro
