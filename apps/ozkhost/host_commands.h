// The host's own commands: documents, modules, variables, coordinate systems, ZOOM and DUMP.
#pragma once

#include <string>

class AcApDocument;
class OzkHostSession;

void ozkAddHostCommands(OzkHostSession& session);

// The current document; without one, says "No drawing is open." and drops the command's answers
// left on its line, so "ZOOM E" does not go on to run "E" as a command.
AcApDocument* ozkCurrentDocumentOrComplain();

// Whether path is the file of an open drawing, which what ("a dump", "a picture") never writes over;
// when it is, says so as a host error.
bool ozkRefuseOpenDrawingFile(OzkHostSession& session, const std::string& path, const std::string& what);
