// How large a run's picture may grow: its size in entities and points, and the pieces taken apart to
// draw it; the bound a run is held to, and the check made as each output entity enters the target and
// as each piece of an explode is converted.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "db/entity.h"

namespace ozkpro {

// No run draws more entities than this: ten million lines already take a few gigabytes.
inline constexpr std::uint64_t kMaxPictureEntities = 10'000'000;
// No run converts more pieces of explodes than this: each costs about a microsecond, so blocks that
// fan out into references that draw nothing (a block inserting itself twice a level) still end
// within seconds.
inline constexpr std::uint64_t kMaxPicturePieces = 10'000'000;

// What an output entity costs in memory, measured on the host: a line about 410 bytes with its
// object, id and handle; every fit point of a spline about 70 more (with its control point and knot).
inline constexpr std::uint64_t kBytesPerPictureEntity = 450;
inline constexpr std::uint64_t kBytesPerPicturePoint = 72;

// The size of a picture, or of a part of one: entities, the points of those that are splines, and the
// pieces of explodes converted on the way. Sums and multiples stop at a ceiling far above any bound,
// so no count ever wraps.
struct PictureSize {
    static constexpr std::uint64_t kCeiling = std::uint64_t(1) << 62;
    std::uint64_t entities = 0;
    std::uint64_t points = 0;
    std::uint64_t pieces = 0;

    PictureSize& operator+=(const PictureSize& other);
    PictureSize times(std::uint64_t copies) const;
    std::uint64_t bytes() const;
    // The larger of the entities and the pieces.
    std::uint64_t count() const { return entities > pieces ? entities : pieces; }
};

// A run whose picture is too large; raised while it draws, so that the run is given up.
class PictureTooLarge : public std::runtime_error {
public:
    PictureTooLarge(std::uint64_t entities, AcDbHandle source, bool sourceIsReference);
    std::uint64_t entities() const { return m_entities; }
    AcDbHandle source() const { return m_source; }
    bool sourceIsReference() const { return m_sourceIsReference; }

private:
    std::uint64_t m_entities;
    AcDbHandle m_source;
    bool m_sourceIsReference;
};

// The budget of the run now drawing. While armed, every output entity and every piece is charged to
// it, and the one past a bound raises PictureTooLarge, naming the source entity being converted.
struct PictureBudget {
    bool armed = false;
    std::uint64_t maxEntities = kMaxPictureEntities;
    std::uint64_t maxPieces = kMaxPicturePieces;
    std::uint64_t maxBytes = 0;
    PictureSize drawn;
    AcDbHandle source;
    bool sourceIsReference = false;

    // The source entity whose conversion the entities that follow belong to.
    void startEntity(const AcDbEntity& entity);
    // Whether a picture of this size keeps within every bound.
    bool admits(const PictureSize& size) const;
    // The count a refusal names: the picture's entities, or the pieces when only they are past.
    std::uint64_t refusedCount(const PictureSize& size) const;
};

extern PictureBudget pictureBudget;

// Charges one output entity, or one piece of an explode, to the armed budget; throws PictureTooLarge
// when it does not fit.
void chargeOutputEntity(const AcDbEntity& entity);
void chargePiece();

// "изображение слишком велико (12000000 элементов, ссылка 2A)": why such a picture is not drawn.
std::string tooLargeReason(std::uint64_t entities, AcDbHandle source, bool sourceIsReference);

}  // namespace ozkpro
