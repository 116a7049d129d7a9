// The drawings this module's runs made in this session, so that a run can tell that its source is one
// of its own pictures.
#pragma once

class AcDbDatabase;

namespace ozkpro {

// A new drawing a run is about to draw into.
void notePicture(const AcDbDatabase* picture);
// True when the drawing is one that a run made while the module is loaded, and is still open.
bool isPictureOfThisSession(const AcDbDatabase* drawing);
// At load and unload: the document manager tells of closed drawings while the module is loaded.
void startNotingPictures();
void stopNotingPictures();

}  // namespace ozkpro
