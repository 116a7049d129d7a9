// The budget of one run: the picture it would draw is counted before anything is drawn, and the same
// bound is held while it draws.
#pragma once

#include <cstdint>

#include "conversion/picture_estimate.h"
#include "db/block_table.h"
#include "ed/ads.h"

namespace ozkpro {

// For as long as it lives, the budget is armed: every output entity is charged to it. The bound is
// kMaxPictureEntities entities, and half the memory the process may still take.
class RunBudget {
public:
    RunBudget();
    ~RunBudget();
    RunBudget(const RunBudget&) = delete;
    RunBudget& operator=(const RunBudget&) = delete;

    // Counts the picture of the visible entities of a selection, or of a model space; when it is past
    // the budget, prints the run's one line ("Аксонометрия не построена: изображение слишком велико
    // (…)") and returns false: nothing is to be drawn.
    bool admitsSelection(const ads_name& selection, std::int32_t count);
    bool admitsModelSpace(AcDbBlockTableRecordIterator& it);

private:
    // Adds one visible source entity's picture.
    void add(const AcDbEntity& entity);
    // Whether the count is within the budget; when not, the refusal is printed.
    bool verdict() const;

    PictureEstimate m_estimate;
    PictureSize m_total;
    // The source entity with the largest picture: the one the refusal names.
    std::uint64_t m_largest = 0;
    AcDbHandle m_largestHandle;
    bool m_largestIsReference = false;
};

}  // namespace ozkpro
