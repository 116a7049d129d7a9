// The host's own commands: documents, files, modules, variables, coordinate systems, ZOOM and DUMP.
#pragma once

class AcApDocument;
class OzkHostSession;

void ozkAddHostCommands(OzkHostSession& session);
// The current document; null, said in one line, when no drawing is open.
AcApDocument* ozkCurrentDocumentOrComplain();
