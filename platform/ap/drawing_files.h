// Reading and writing the drawing files behind documents, with the host's error texts.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "db/database.h"

// Reads a drawing file; null with "FILE:LINE: reason" (or "FILE: reason") when it cannot be read. The
// reader's repairs and the problems it let pass are reported on the transcript.
std::unique_ptr<AcDbDatabase> ozkReadDrawing(const std::string& path, std::string& error);
// The drawing new documents start from: the template found on the support path, or, when there is
// none or it cannot be read (which is said on the command line), the built-in default drawing.
std::unique_ptr<AcDbDatabase> ozkReadTemplate(const std::string& templateName);
// Writes a drawing (its own version when none is given); false with the reason when it cannot.
bool ozkWriteDrawing(const AcDbDatabase& db, const std::string& path, std::optional<AcDb::DwgVersion> version,
                     std::string& error);
