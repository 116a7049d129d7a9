// Times converting all of a drawing's model space into a new drawing, beside reading and writing it;
// prints output entities per second and peak memory.
#include <chrono>
#include <cstdio>
#include <memory>

#include "ap/zoom_extents.h"
#include "bench/peak_memory.h"
#include "db/block_table.h"
#include "dxf/dxf_io.h"
#include "ed/editor_session.h"
#include "ed/transcript.h"
#include "projection/projection_settings.h"
#include "runs/entity_loops.h"
#include "runs/run_budget.h"

namespace {

std::size_t modelSpaceSize(const AcDbDatabase& db)
{
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk)
        return 0;
    const std::size_t n = space->entityIds().size();
    space->close();
    return n;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: conversion_bench INPUT.dxf OUTPUT.dxf\n");
        return 2;
    }
    using clock = std::chrono::steady_clock;
    const auto seconds = [](clock::time_point a, clock::time_point b) { return std::chrono::duration<double>(b - a).count(); };
    // The module's report lines are not part of what is measured.
    ozkEditor().setTranscript(std::make_shared<OzkStringTranscript>());

    const auto t0 = clock::now();
    std::unique_ptr<AcDbDatabase> source = ozk::dxf::readDxfFile(argv[1]);
    const auto t1 = clock::now();
    ozkpro::projectionSettings.sourceDatabase = source.get();
    // The count the run's budget makes before drawing, on its own (the run makes it again).
    double budgetCount = 0.0;
    {
        AcDbBlockTableRecord* space = nullptr;
        AcDbBlockTableRecordIterator* rawIterator = nullptr;
        if (acdbOpenObject(space, source->modelSpaceId(), AcDb::kForRead) == Acad::eOk &&
            space->newIterator(rawIterator) == Acad::eOk) {
            const std::unique_ptr<AcDbBlockTableRecordIterator> it(rawIterator);
            const auto start = clock::now();
            ozkpro::RunBudget budget;
            budget.admitsModelSpace(*it);
            budgetCount = seconds(start, clock::now());
        }
        if (space)
            space->close();
    }
    const auto t1b = clock::now();
    auto target = std::make_unique<AcDbDatabase>(true);
    ozkpro::convertModelSpace(*source, *target, ozkpro::AxonometryType::kIsometric);
    const auto t2 = clock::now();
    ozk::dxf::writeDxfFile(*source, argv[2]);
    const auto t3 = clock::now();
    // What the run queues after the loop, then the save: the picture is all new entities, so its
    // write runs from the model, as the write of a converted drawing always does.
    ozkZoomExtents(*target);
    const auto t4 = clock::now();
    ozk::dxf::writeDxfFile(*target, argv[2]);
    const auto t5 = clock::now();
    const std::size_t in = modelSpaceSize(*source), out = modelSpaceSize(*target);
    const double peak = peakResidentMegabytes();
    target.reset();
    source.reset();
    const auto t6 = clock::now();

    const double read = seconds(t0, t1), convert = seconds(t1b, t2), write = seconds(t2, t3);
    std::printf("%zu entities -> %zu  convert %.3f s (%.0f output entities/s, the budget's count %.3f s of it)  "
                "read %.3f s  write %.3f s  convert / (read + write) %.2f  zoom of the picture %.3f s  write of the "
                "picture %.3f s  teardown %.3f s  peak %.1f MB\n",
                in, out, convert, static_cast<double>(out) / convert, budgetCount, read, write, convert / (read + write),
                seconds(t3, t4), seconds(t4, t5), seconds(t5, t6), peak);
    return 0;
}
