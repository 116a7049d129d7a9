// The host's own commands: documents, modules, variables, coordinate systems, ZOOM and DUMP.
#pragma once

class AcApDocument;
class OzkHostSession;

void ozkAddHostCommands(OzkHostSession& session);

// The current document; without one, says "No drawing is open." and drops the command's answers
// left on its line, so "ZOOM E" does not go on to run "E" as a command.
AcApDocument* ozkCurrentDocumentOrComplain();
