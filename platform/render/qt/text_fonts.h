// The faces texts are drawn in: a text style's TrueType face, or its font file, found among the
// installed fonts through fontconfig; the shape fonts common in Russian drawings (GOST and ISO
// lettering, the host's own simplex fonts) are mapped to the nearest installed sans face.
#pragma once

#include <string>

#include <QFont>

namespace ozk::render {

// The installed family a style draws in ("Liberation Sans" for Arial where that is installed).
std::string familyForStyle(const std::string& typeface, const std::string& fontFile);
// The font of that family at the renderer's reference size, bold and italic as asked; looked up
// once per style.
const QFont& fontForStyle(const std::string& typeface, const std::string& fontFile, bool bold, bool italic);

}  // namespace ozk::render
