// Saving and closing: QSAVE, SAVE, SAVEAS, CLOSE, QUIT and EXIT, with the question about unsaved
// changes on every way out.
#pragma once

#include <string>

class AcApDocument;
class OzkHostSession;

void ozkAddFileCommands(OzkHostSession& session);

// The name a document goes by in messages: its file's name without the folder.
std::string ozkDocumentName(const AcApDocument& doc);
