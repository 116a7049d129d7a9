// ozkpro: converts DXF drawings into GOST 2.317 axonometric pictures, many at once, through the OzkPro
// module in a host without a window.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <CLI/CLI.hpp>

#include "batch_options.h"
#include "batch_progress.h"
#include "install_paths.h"
#include "worker_pool.h"

namespace {

constexpr const char* kExamples = R"(Examples:
  ozkpro plan.dxf                            isometric picture in plan-axo.dxf
  ozkpro plan.dxf -o plan-iso.dxf --kind 1   dimetric picture in plan-iso.dxf
  ozkpro *.dxf -O pictures --jobs 8          every drawing, eight at a time, into pictures/
  ozkpro part.dxf --angles 180,315,90        axis angles X, Y, Z in degrees
  ozkpro plan.dxf --select-layer Контур --select-layer Оси --version R2010

Kinds (GOST 2.317-69): 0 rectangular isometric, 1 rectangular dimetric, 2 oblique frontal
isometric, 3 oblique horizontal isometric, 4 oblique frontal dimetric.
Exit status: 0 every drawing converted, 1 some failed (each named with its reason), 2 bad usage.)";

std::string name(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

std::string summary(const FileJob& job, const FileResult& r)
{
    if (!r.ok)
        return job.input + ": failed: " + r.reason;
    char times[32];
    std::snprintf(times, sizeof times, "%.2f s", r.seconds);
    std::string line = job.input + " -> " + job.output + ": " + std::to_string(r.entitiesIn) + " entities in, " +
                       std::to_string(r.entitiesOut) + " out, ";
    if (r.unhandled.empty()) {
        line += "every class drawn";
    } else {
        line += "not drawn:";
        for (std::size_t i = 0; i < r.unhandled.size(); ++i)
            line += (i ? ", " : " ") + r.unhandled[i].first + " " + std::to_string(r.unhandled[i].second);
    }
    if (r.convertedInPart > 0)
        line += ", " + std::to_string(r.convertedInPart) + " converted in part";
    return line + ", " + times;
}

}  // namespace

int main(int argc, char** argv)
{
    CLI::App app{"ozkpro: draws GOST 2.317-69 axonometric pictures of DXF drawings into new DXF drawings"};
    app.footer(kExamples);
    BatchOptions options;
    app.add_option("inputs", options.inputs, "Drawings to convert")->required();
    app.add_option("-o", options.output, "The output drawing (one input only); default INPUT-axo.dxf beside it");
    app.add_option("-O", options.outputDir, "The folder for the outputs, each named INPUT-axo.dxf");
    app.add_option("--kind", options.kind, "Projection kind 0..4 (default 0, isometric)")->check(CLI::Range(0, 4));
    app.add_option("--angles", options.angles, "Three axis angles in degrees, X,Y,Z, instead of a kind");
    app.add_option("--segments", options.segments, "Spans per curve, 4 to 1000 (the dialog's segment count)")
        ->check(CLI::Range(kMinSegments, kMaxSegments));
    app.add_flag("--mirror", options.mirror, "Mirror the picture (the dialog's switch)");
    app.add_option("--select-layer", options.layers, "Convert only the entities on this layer (repeatable)")
        ->allow_extra_args(false);
    app.add_option("--version", options.version, "Save as R2000, R2004, R2007, R2010, R2013 or R2018");
    app.add_option("--preview", options.preview, "Also render the picture to this PNG, SVG or PDF file");
    app.add_option("--paper", options.paper, "Draw the preview on a sheet: A4, A3, A2, A1, A0 or Extents (default A3)");
    app.add_option("--orientation", options.orientation, "The preview's sheet: portrait or landscape (default)");
    app.add_option("--scale", options.scale, "The preview's scale on its sheet: fit (default) or 1:N");
    app.add_option("--background", options.background, "The preview's background off paper: dark (default) or light");
    app.add_option("--jobs", options.jobs, "Drawings converted at once (default: one per processor)")
        ->check(CLI::Range(1, 1024));
    app.add_option("--memory-per-job", options.memoryPerJob,
                   "Memory each drawing's process may take, such as 512M or 2G, or 0 for no limit "
                   "(default: half the machine's memory shared by the jobs that run at once)");
    app.add_flag("--quiet", options.quiet, "Print only failures");
    options.moduleOptions.reserve(moduleOptionFlags().size());
    for (const ModuleOptionFlag& flag : moduleOptionFlags()) {
        auto& [name, value] = options.moduleOptions.emplace_back(flag.name, std::string());
        std::string help = std::string(flag.help) + " (default " + flag.values.front() + ")";
        app.add_option("--" + name, value, help)->check(CLI::IsMember(flag.values));
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }

    std::string error;
    std::optional<BatchPlan> plan = planBatch(options, error);
    if (!plan) {
        std::fprintf(stderr, "ozkpro: %s\nRun with --help for more information.\n", error.c_str());
        return 2;
    }
    if (!options.outputDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.outputDir, ec);
        if (ec) {
            std::fprintf(stderr, "ozkpro: -O %s: %s\n", options.outputDir.c_str(), ec.message().c_str());
            return 2;
        }
    }
#ifdef OZK_DEFAULT_MODULE
    const std::string module = ozkInstalledOrBuilt(OZK_INSTALLED_MODULE, OZK_DEFAULT_MODULE);
#else
    const std::string module;
#endif

    BatchProgress progress(plan->jobs.size(), !options.quiet && isatty(STDERR_FILENO));
    JobEvents events;
    events.progress = [&](std::size_t job, long done, long total) { progress.progress(job, done, total); };
    events.finished = [&](std::size_t job, const FileResult& r) {
        progress.clear();
        if (!options.quiet)
            for (const std::string& line : r.messages)
                std::printf("%s: %s\n", name(plan->jobs[job].input).c_str(), line.c_str());
        std::fflush(stdout);
        progress.fileDone(job);
    };
    const std::vector<FileResult> results = runJobs(*plan, module, events);
    progress.clear();

    std::size_t failed = 0;
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (!results[i].ok) {
            ++failed;
            std::fprintf(options.quiet ? stderr : stdout, "%s\n", summary(plan->jobs[i], results[i]).c_str());
        } else if (!options.quiet) {
            std::printf("%s\n", summary(plan->jobs[i], results[i]).c_str());
        }
    }
    if (!options.quiet)
        std::printf("%zu of %zu drawings converted\n", results.size() - failed, results.size());
    return failed == 0 ? 0 : 1;
}
