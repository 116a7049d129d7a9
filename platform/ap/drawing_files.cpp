// Drawing files of documents: reading, templates and writing.
#include "ap/drawing_files.h"

#include <cstdio>

#include "core/exception_text.h"
#include "core/visible_text.h"
#include "dxf/dxf_io.h"
#include "ed/editor.h"
#include "ed/host_application_services.h"

namespace {

// Reports beyond this many lines are summed up: a damaged drawing can carry thousands.
constexpr std::size_t kReportLines = 20;

std::string describe(const ozk::dxf::DxfError& e)
{
    std::string place = ozk::visibleNuls(e.file());
    if (e.line() > 0)
        place += ":" + std::to_string(e.line());
    return place + ": " + e.reason();
}

void printReport(const std::vector<std::string>& lines, const char* kind)
{
    for (std::size_t i = 0; i < lines.size() && i < kReportLines; ++i)
        acutPrintf("\n%s: %s", kind, lines[i].c_str());
    if (lines.size() > kReportLines)
        acutPrintf("\n%s: %zu more", kind, lines.size() - kReportLines);
    if (!lines.empty())
        acutPrintf("\n");
}

}  // namespace

std::unique_ptr<AcDbDatabase> ozkReadDrawing(const std::string& path, std::string& error)
{
    try {
        ozk::dxf::ReadReport report;
        std::unique_ptr<AcDbDatabase> db = ozk::dxf::readDxfFile(path, &report);
        printReport(report.fixes, "Repaired");
        printReport(report.errors, "Kept as read");
        return db;
    } catch (const ozk::dxf::DxfError& e) {
        error = describe(e);
    } catch (const std::exception& e) {
        error = path + ": " + ozk::exceptionText(e);
    }
    return nullptr;
}

std::unique_ptr<AcDbDatabase> ozkReadTemplate(const std::string& templateName)
{
    const std::string path = acdbHostApplicationServices()->findFile(templateName);
    if (path.empty())
        return std::make_unique<AcDbDatabase>(true);
    // A damaged template must not leave a run without its new drawing (it would then draw into the
    // drawing it reads): say what is wrong with the template and start from the default drawing.
    std::string why;
    if (std::unique_ptr<AcDbDatabase> db = ozkReadDrawing(path, why))
        return db;
    acutPrintf("\nThe template %s cannot be read; the new drawing starts from the default drawing.\n", why.c_str());
    return std::make_unique<AcDbDatabase>(true);
}

bool ozkWriteDrawing(const AcDbDatabase& db, const std::string& path, std::optional<AcDb::DwgVersion> version,
                     std::string& error)
{
    try {
        ozk::dxf::writeDxfFile(db, path, version);
        return true;
    } catch (const ozk::dxf::DxfError& e) {
        error = describe(e);
    } catch (const std::exception& e) {
        error = path + ": " + ozk::exceptionText(e);
    }
    return false;
}
