// The host's picture commands: PNGOUT (a PNG or SVG picture of the view, or of the drawing on
// paper) and EXPORTPDF (the drawing on a sheet of paper, as a vector PDF).
#pragma once

class OzkHostSession;

void ozkAddPictureCommands(OzkHostSession& session);
