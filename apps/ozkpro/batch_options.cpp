// Checking a batch request and planning its jobs.
#include "batch_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>
#include <thread>
#include <algorithm>

namespace fs = std::filesystem;

namespace {

// Three finite numbers separated by commas.
std::optional<std::array<double, 3>> parseAngles(const std::string& text)
{
    std::array<double, 3> out{};
    const char* p = text.c_str();
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        errno = 0;
        out[static_cast<size_t>(i)] = std::strtod(p, &end);
        if (end == p || errno == ERANGE || !std::isfinite(out[static_cast<size_t>(i)]))
            return std::nullopt;
        p = end;
        if (i < 2) {
            if (*p != ',')
                return std::nullopt;
            ++p;
        }
    }
    if (*p != '\0')
        return std::nullopt;
    return out;
}

// The same file whether or not it exists yet: the same inode when both exist, else the same path
// once made absolute and normalised through the links that exist.
bool sameFile(const fs::path& a, const fs::path& b)
{
    std::error_code ec;
    if (fs::exists(a, ec) && fs::exists(b, ec))
        return fs::equivalent(a, b, ec);
    return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

std::string lowerExtension(const fs::path& p)
{
    std::string ext = p.extension().string();
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

// The preview's background and sheet from their flags; a sheet is asked for by any of them, or by
// a PDF preview.
bool previewLook(const BatchOptions& options, RunSettings& s, std::string& error)
{
    if (!options.background.empty() && options.background != "dark" && options.background != "light") {
        error = "--background takes dark or light, not \"" + options.background + "\"";
        return false;
    }
    s.lightPreview = options.background == "light";
    const bool sheet = !options.paper.empty() || !options.orientation.empty() || !options.scale.empty() ||
                       lowerExtension(options.preview) == ".pdf";
    if (!sheet)
        return true;
    ozk::render::PaperSpec spec;
    if (!options.paper.empty()) {
        const auto format = ozk::render::paperFormatNamed(options.paper);
        if (!format) {
            error = "--paper takes A4, A3, A2, A1, A0 or Extents, not \"" + options.paper + "\"";
            return false;
        }
        spec.format = *format;
    }
    if (!options.orientation.empty()) {
        if (options.orientation != "portrait" && options.orientation != "landscape") {
            error = "--orientation takes portrait or landscape, not \"" + options.orientation + "\"";
            return false;
        }
        spec.landscape = options.orientation == "landscape";
    }
    if (!options.scale.empty()) {
        const auto scale = ozk::render::paperScaleNamed(options.scale);
        if (!scale) {
            error = "--scale takes fit or 1:N with N above 0, not \"" + options.scale + "\"";
            return false;
        }
        spec.scaleDenominator = *scale;
    }
    s.previewPaper = spec;
    return true;
}

}  // namespace

std::optional<AcDb::DwgVersion> versionNamed(const std::string& name)
{
    static const std::map<std::string, AcDb::DwgVersion> kVersions = {
        {"R2000", AcDb::DwgVersion::kR2000}, {"R2004", AcDb::DwgVersion::kR2004}, {"R2007", AcDb::DwgVersion::kR2007},
        {"R2010", AcDb::DwgVersion::kR2010}, {"R2013", AcDb::DwgVersion::kR2013}, {"R2018", AcDb::DwgVersion::kR2018},
    };
    std::string upper = name;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    auto it = kVersions.find(upper);
    if (it == kVersions.end())
        return std::nullopt;
    return it->second;
}

const std::vector<ModuleOptionFlag>& moduleOptionFlags()
{
    static const std::vector<ModuleOptionFlag> kFlags = {
        {"hidden", {"show", "dashed", "hide"}, "Hidden parts of solids' edges and outlines: drawn, dashed or left out"},
        {"smooth", {"hide", "show"}, "Edges where two faces of a solid meet tangentially"},
        {"kinds", {"all", "basic"}, "Draw every kind of entity, or only lines, curves, polylines, texts, faces, blocks and solids"},
        {"curves", {"splines", "exact"}, "Circles and ellipses as sampled splines, or as exact ellipses"},
        {"texts", {"upright", "plane"}, "Texts upright at their points, or in the picture of their own plane"},
        {"blocks", {"explode", "symbol"}, "Block references taken apart and projected, or drawn as unsheared symbols"},
    };
    return kFlags;
}

std::string defaultOutputName(const std::string& input)
{
    return fs::path(input).stem().string() + "-axo.dxf";
}

std::optional<BatchPlan> planBatch(const BatchOptions& options, std::string& error)
{
    BatchPlan plan;
    RunSettings& s = plan.settings;
    if (options.inputs.empty()) {
        error = "no input drawing given";
        return std::nullopt;
    }
    if (!options.output.empty() && !options.outputDir.empty()) {
        error = "-o and -O exclude each other";
        return std::nullopt;
    }
    if (!options.output.empty() && options.inputs.size() > 1) {
        error = "-o names one output file, but " + std::to_string(options.inputs.size()) +
                " inputs are given; use -O DIR for several";
        return std::nullopt;
    }
    if (options.kind && !options.angles.empty()) {
        error = "--kind and --angles exclude each other";
        return std::nullopt;
    }
    s.kind = options.kind.value_or(0);
    if (!options.angles.empty()) {
        s.angles = parseAngles(options.angles);
        if (!s.angles) {
            error = "--angles takes three numbers in degrees, X,Y,Z (for example 180,315,90), not \"" + options.angles + "\"";
            return std::nullopt;
        }
    }
    for (const auto& [name, value] : options.moduleOptions)
        if (!value.empty())
            s.moduleOptions.emplace_back(name, value);
    s.segments = options.segments;
    s.mirror = options.mirror;
    s.layers = options.layers;
    if (!options.version.empty()) {
        s.version = versionNamed(options.version);
        if (!s.version) {
            error = "--version takes R2000, R2004, R2007, R2010, R2013 or R2018, not \"" + options.version + "\"";
            return std::nullopt;
        }
    }
    if (!previewLook(options, s, error))
        return std::nullopt;
    if (!options.preview.empty()) {
        const std::string ext = lowerExtension(options.preview);
        if (ext != ".png" && ext != ".svg" && ext != ".pdf") {
            error = "--preview writes a .png, .svg or .pdf file, not \"" + options.preview + "\"";
            return std::nullopt;
        }
        if (options.inputs.size() > 1) {
            error = "--preview names one picture, but " + std::to_string(options.inputs.size()) + " inputs are given";
            return std::nullopt;
        }
    }
    if (!options.outputDir.empty()) {
        std::error_code ec;
        if (fs::exists(options.outputDir, ec) && !fs::is_directory(options.outputDir, ec)) {
            error = "-O " + options.outputDir + ": not a folder";
            return std::nullopt;
        }
    }

    for (const std::string& input : options.inputs) {
        FileJob job;
        job.input = input;
        if (!options.output.empty())
            job.output = options.output;
        else if (!options.outputDir.empty())
            job.output = (fs::path(options.outputDir) / defaultOutputName(input)).string();
        else
            job.output = (fs::path(input).parent_path() / defaultOutputName(input)).string();
        job.preview = options.preview;
        for (const FileJob& earlier : plan.jobs) {
            if (sameFile(earlier.input, input)) {
                error = input + " is given twice";
                return std::nullopt;
            }
            if (sameFile(earlier.output, job.output)) {
                error = earlier.input + " and " + input + " would both be written to " + job.output;
                return std::nullopt;
            }
        }
        plan.jobs.push_back(std::move(job));
    }
    // Checked against every input, not only its own: no output may replace any drawing being read.
    for (const FileJob& job : plan.jobs)
        for (const std::string& input : options.inputs) {
            if (sameFile(job.output, input)) {
                error = "the output " + job.output + " is the input " + input + "; an input is never written over";
                return std::nullopt;
            }
            if (!job.preview.empty() && sameFile(job.preview, input)) {
                error = "the preview " + job.preview + " is the input " + input + "; an input is never written over";
                return std::nullopt;
            }
        }

    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    plan.workers = options.jobs > 0 ? options.jobs : static_cast<int>(cores);
    plan.workers = std::min(plan.workers, static_cast<int>(plan.jobs.size()));
    plan.writerThreads = std::max(1u, cores / static_cast<unsigned>(plan.workers));
    return plan;
}
