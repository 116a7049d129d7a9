// The last run's summary and its line.
#include "runs/run_summary.h"

namespace ozkpro {

RunSummary lastRunSummary;

std::string runSummaryText(const RunSummary& summary)
{
    if (!summary.ran)
        return {};
    if (!summary.stopped.empty())
        return "Аксонометрия не построена: " + summary.stopped;
    std::string line = "Нарисовано элементов: " + std::to_string(summary.drawn);
    if (!summary.notDrawn.empty()) {
        line += "; не обработано:";
        for (std::size_t i = 0; i < summary.notDrawn.size(); ++i)
            line += (i ? ", " : " ") + summary.notDrawn[i].className + " " + std::to_string(summary.notDrawn[i].count);
    }
    if (summary.inPart > 0)
        line += "; обработано не полностью: " + std::to_string(summary.inPart);
    return line;
}

}  // namespace ozkpro
