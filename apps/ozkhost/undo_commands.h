// U, UNDO and REDO: the current drawing's changes taken back and brought again, a command at a time.
#pragma once

class OzkHostSession;

void ozkAddUndoCommands(OzkHostSession& session);
