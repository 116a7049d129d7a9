// The set of pictures made in this session, kept up to date as drawings close.
#include "runs/made_pictures.h"

#include <algorithm>
#include <vector>

#include "ap/document_manager.h"

namespace ozkpro {

namespace {

std::vector<const AcDbDatabase*> pictures;

// A closed drawing is forgotten at once: another drawing may later get the same address.
class ClosedDrawings : public AcApDocManagerReactor {
public:
    void documentToBeDestroyed(AcApDocument* doc) override { std::erase(pictures, doc->database()); }
};

ClosedDrawings closedDrawings;
bool noting = false;

}  // namespace

void notePicture(const AcDbDatabase* picture)
{
    if (noting && picture && !isPictureOfThisSession(picture))
        pictures.push_back(picture);
}

bool isPictureOfThisSession(const AcDbDatabase* drawing)
{
    return drawing && std::find(pictures.begin(), pictures.end(), drawing) != pictures.end();
}

void startNotingPictures()
{
    pictures.clear();
    if (!noting && acDocManager)
        acDocManager->addReactor(&closedDrawings);
    noting = true;
}

void stopNotingPictures()
{
    if (noting && acDocManager)
        acDocManager->removeReactor(&closedDrawings);
    noting = false;
    pictures.clear();
}

}  // namespace ozkpro
