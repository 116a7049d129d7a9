// The host's own commands: documents, files, modules, variables, coordinate systems, ZOOM and DUMP.
#pragma once

class OzkHostSession;

void ozkAddHostCommands(OzkHostSession& session);
