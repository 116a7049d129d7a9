// What the last run did, for the dialog's summary line: entities drawn, classes left out, entities
// converted only in part, or why it drew nothing.
#pragma once

#include <cstdint>
#include <string>

#include "conversion/unprocessed_counts.h"

namespace ozkpro {

struct RunSummary {
    bool ran = false;
    std::int64_t drawn = 0;           // entities of the picture
    UnprocessedCounts notDrawn;       // classes left out, with their counts
    std::int64_t inPart = 0;          // entities converted only in part
    std::string stopped;              // why the run drew nothing, when it stopped ("не хватает памяти")
};

// The summary of the last run that reached its loop; empty before the first.
extern RunSummary lastRunSummary;

// One line for a person: "Нарисовано элементов: 12; не обработано: AcDbHatch 3; обработано не
// полностью: 1". Empty before the first run.
std::string runSummaryText(const RunSummary& summary);

}  // namespace ozkpro
