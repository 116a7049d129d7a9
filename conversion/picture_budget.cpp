// The size of pictures, and the budget a run's picture is held to while it is drawn.
#include "conversion/picture_budget.h"

#include <algorithm>

#include "db/entities.h"

namespace ozkpro {

PictureBudget pictureBudget;

namespace {

std::uint64_t cappedSum(std::uint64_t a, std::uint64_t b)
{
    return std::min(PictureSize::kCeiling, a + b);  // both below the ceiling: the sum cannot wrap
}

std::uint64_t cappedProduct(std::uint64_t a, std::uint64_t b)
{
    if (a == 0 || b == 0)
        return 0;
    return a > PictureSize::kCeiling / b ? PictureSize::kCeiling : a * b;
}

// The Russian word for a count of entities.
const char* entitiesWord(std::uint64_t n)
{
    if (n % 100 >= 11 && n % 100 <= 14)
        return "элементов";
    switch (n % 10) {
    case 1:
        return "элемент";
    case 2:
    case 3:
    case 4:
        return "элемента";
    default:
        return "элементов";
    }
}

// The points an output entity holds beyond what every entity costs: those of a spline.
std::uint64_t pointsOf(const AcDbEntity& entity)
{
    const auto* spline = AcDbSpline::cast(&entity);
    if (!spline)
        return 0;
    // A fitted spline is fitted when its curve is first asked for: its fit points tell its size.
    const int points = spline->hasFitData() ? spline->numFitPoints() : spline->numControlPoints();
    return static_cast<std::uint64_t>(std::max(points, 0));
}

}  // namespace

PictureSize& PictureSize::operator+=(const PictureSize& other)
{
    entities = cappedSum(entities, other.entities);
    points = cappedSum(points, other.points);
    pieces = cappedSum(pieces, other.pieces);
    return *this;
}

PictureSize PictureSize::times(std::uint64_t copies) const
{
    return {cappedProduct(entities, copies), cappedProduct(points, copies), cappedProduct(pieces, copies)};
}

std::uint64_t PictureSize::bytes() const
{
    return cappedSum(cappedProduct(entities, kBytesPerPictureEntity), cappedProduct(points, kBytesPerPicturePoint));
}

PictureTooLarge::PictureTooLarge(std::uint64_t entities, AcDbHandle source, bool sourceIsReference)
    : std::runtime_error(tooLargeReason(entities, source, sourceIsReference)),
      m_entities(entities),
      m_source(source),
      m_sourceIsReference(sourceIsReference)
{
}

void PictureBudget::startEntity(const AcDbEntity& entity)
{
    source = entity.objectId().handle();
    sourceIsReference = AcDbBlockReference::cast(&entity) != nullptr;
}

bool PictureBudget::admits(const PictureSize& size) const
{
    return size.entities <= maxEntities && size.pieces <= maxPieces && size.bytes() <= maxBytes;
}

std::uint64_t PictureBudget::refusedCount(const PictureSize& size) const
{
    const bool onlyPieces = size.entities <= maxEntities && size.bytes() <= maxBytes;
    return onlyPieces ? size.pieces : size.entities;
}

namespace {

void charge(const PictureSize& size)
{
    PictureBudget& budget = pictureBudget;
    if (!budget.armed)
        return;
    budget.drawn += size;
    if (!budget.admits(budget.drawn))
        throw PictureTooLarge(budget.refusedCount(budget.drawn), budget.source, budget.sourceIsReference);
}

}  // namespace

void chargeOutputEntity(const AcDbEntity& entity)
{
    if (pictureBudget.armed)
        charge({1, pointsOf(entity), 0});
}

void chargePiece()
{
    charge({0, 0, 1});
}

std::string tooLargeReason(std::uint64_t entities, AcDbHandle source, bool sourceIsReference)
{
    return "изображение слишком велико (" + std::to_string(entities) + " " + entitiesWord(entities) +
           (sourceIsReference ? ", ссылка " : ", объект ") + source.toHex() + ")";
}

}  // namespace ozkpro
