// Fuzz target of the module's runs: any bytes that read as a drawing are converted as the dialog's
// "Создать" converts all of model space, within a small memory budget, so that the run's budget is
// fuzzed with the rest: blocks that nest and fan out, grids, meshes and curves of every size. The run
// ends (drawn, given up or refused) with nothing left open, and no picture past the budget's bound.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "conversion/picture_budget.h"
#include "conversion/unprocessed_counts.h"
#include "db/block_table.h"
#include "db/database.h"
#include "dxf/dxf_io.h"
#include "ed/editor_session.h"
#include "ed/transcript.h"
#include "fuzz_driver.h"
#include "projection/projection_settings.h"
#include "runs/entity_loops.h"
#include "runs/free_memory.h"

namespace ozkpro {

// The memory a run may take is the fuzzer's to give: this definition stands in for the one that asks
// the system (whose object the linker then leaves out of the module's library). A picture the budget
// lets through is then one the fuzzer's own memory limit can hold.
std::uint64_t availableMemoryBytes()
{
    return std::uint64_t(256) << 20;
}

}  // namespace ozkpro

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The entities of the picture: those of model space not erased (a run that gave up erased its own).
std::size_t pictureCount(const AcDbDatabase& db)
{
    AcDbBlockTableRecord* ms = nullptr;
    if (acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk)
        return 0;
    std::size_t n = 0;
    for (const AcDbObjectId& id : ms->entityIds())
        n += id.isErased() ? 0 : 1;
    ms->close();
    return n;
}

// Converts the drawing in the given kind into a new database; false when it does not read.
bool convert(const std::string& bytes, ozkpro::AxonometryType kind, std::string* messages = nullptr)
{
    std::unique_ptr<AcDbDatabase> source;
    try {
        source = ozk::dxf::readDxfText(bytes, "fuzz.dxf");
    } catch (const ozk::dxf::DxfError&) {
        return false;
    }
    auto transcript = std::make_shared<OzkStringTranscript>();
    ozkEditor().setTranscript(transcript);
    ozkpro::projectionSettings = ozkpro::ProjectionSettings{};
    ozkpro::projectionSettings.sourceDatabase = source.get();
    AcDbDatabase target(true);
    ozkpro::convertModelSpace(*source, target, kind);
    if (!source->openObjects().empty() || !target.openObjects().empty())
        fail("the run left an object open");
    const std::uint64_t bound = ozkpro::availableMemoryBytes() / 2 / ozkpro::kBytesPerPictureEntity;
    if (pictureCount(target) > bound)
        fail("the picture is past the budget's bound");
    if (ozkpro::pictureBudget.armed)
        fail("the budget outlived its run");
    if (messages)
        *messages = transcript->text();
    ozkpro::projectionSettings = ozkpro::ProjectionSettings{};
    ozkpro::unprocessedCounts.clear();
    ozkEditor().setTranscript(std::make_shared<OzkStringTranscript>());
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The kind follows the input, so every kind is fuzzed.
    const auto kind = static_cast<ozkpro::AxonometryType>(size % 5);
    convert(std::string(reinterpret_cast<const char*>(data), size), kind);
    return 0;
}

// A seed is a drawing the run takes to its end: it reads, and the run says nothing of having failed.
bool ozkFuzzCheckSeed(const std::string& bytes, const std::string& name)
{
    std::string messages;
    if (!convert(bytes, ozkpro::AxonometryType::kIsometric, &messages)) {
        std::fprintf(stderr, "%s: does not read\n", name.c_str());
        return false;
    }
    if (messages.find("ошибка системы") == std::string::npos)
        return true;
    std::fprintf(stderr, "%s: %s\n", name.c_str(), messages.c_str());
    return false;
}
