// Checking a batch request and planning its jobs.
#include "batch_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>
#include <thread>
#include <algorithm>
#include <unordered_map>

#include "core/atomic_file.h"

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

// Below this, a worker could not even start its host.
constexpr std::uint64_t kMinMemoryPerJob = std::uint64_t(64) << 20;

// Links are followed this many times at most, as the system itself does.
constexpr int kMaxLinkHops = 40;

// What names a file, whether or not it exists yet: its device and inode when it exists, else its
// path made absolute and normalised through the links that exist. Two paths name one file when their
// identities are equal; each path is looked up once, so a batch of any size is planned in linear time.
std::string fileKey(const std::string& path)
{
    if (const std::optional<ozk::FileIdentity> id = ozk::fileIdentity(path))
        return "inode " + std::to_string(id->device) + ":" + std::to_string(id->inode);
    // A link to a file not made yet names the file it will make.
    fs::path p = path;
    std::error_code ec;
    for (int hops = 0; hops < kMaxLinkHops && fs::is_symlink(p, ec); ++hops) {
        const fs::path target = fs::read_symlink(p, ec);
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return "path " + fs::weakly_canonical(fs::absolute(p, ec), ec).string();
}

// The machine's memory (MemTotal of /proc/meminfo); 0 when the system does not tell it.
std::uint64_t machineMemory()
{
    std::ifstream in("/proc/meminfo");
    std::string key, unit;
    std::uint64_t kilobytes = 0;
    while (in >> key >> kilobytes >> unit)
        if (key == "MemTotal:")
            return kilobytes * 1024;
    return 0;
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
    ozk::render::PaperSetup setup;
    if (!options.paper.empty()) {
        const auto format = ozk::render::paperFormatNamed(options.paper);
        if (!format) {
            error = "--paper takes A4, A3, A2, A1, A0 or Extents, not \"" + options.paper + "\"";
            return false;
        }
        setup.format = *format;
    }
    if (!options.orientation.empty()) {
        if (options.orientation != "portrait" && options.orientation != "landscape") {
            error = "--orientation takes portrait or landscape, not \"" + options.orientation + "\"";
            return false;
        }
        setup.landscape = options.orientation == "landscape";
    }
    if (!options.scale.empty()) {
        const auto scale = ozk::render::paperScaleNamed(options.scale);
        if (!scale) {
            error = "--scale takes fit or 1:N with N above 0, not \"" + options.scale + "\"";
            return false;
        }
        setup.scaleDenominator = *scale;
    }
    s.previewPaper = setup;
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

std::optional<std::uint64_t> parseMemorySize(const std::string& text)
{
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || errno == ERANGE || !std::isfinite(value) || value < 0.0)
        return std::nullopt;
    double scale = 1.0;
    if (*end != '\0') {
        static const std::string kUnits = "KMGT";
        const std::size_t unit = kUnits.find(static_cast<char>(std::toupper(static_cast<unsigned char>(*end))));
        if (unit == std::string::npos)
            return std::nullopt;
        scale = std::ldexp(1.0, 10 * static_cast<int>(unit + 1));
        ++end;
        if (*end == 'i' || *end == 'I')
            ++end;
        if (*end == 'b' || *end == 'B')
            ++end;
        if (*end != '\0')
            return std::nullopt;
    }
    const double bytes = value * scale;
    if (bytes >= 0x1p63)
        return std::nullopt;
    return static_cast<std::uint64_t>(bytes);
}

std::string describeMemorySize(std::uint64_t bytes)
{
    char text[32];
    if (bytes >= (std::uint64_t(1) << 30))
        std::snprintf(text, sizeof text, "%.1f GiB", static_cast<double>(bytes) / (1 << 30));
    else
        std::snprintf(text, sizeof text, "%llu MiB", static_cast<unsigned long long>(bytes >> 20));
    return text;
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

    // Every input, output and preview by what it names, and where first met.
    std::unordered_map<std::string, std::size_t> inputs, outputs;
    std::vector<std::string> inputKeys;
    inputKeys.reserve(options.inputs.size());
    for (const std::string& input : options.inputs) {
        const std::string key = fileKey(input);
        if (!inputs.emplace(key, inputKeys.size()).second) {
            error = input + " is given twice";
            return std::nullopt;
        }
        inputKeys.push_back(key);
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
        // Checked against every input, not only its own: no output may replace any drawing being read.
        const std::string key = fileKey(job.output);
        if (const auto same = inputs.find(key); same != inputs.end()) {
            error = "the output " + job.output + " is the input " + options.inputs[same->second] +
                    "; an input is never written over";
            return std::nullopt;
        }
        if (const auto [earlier, added] = outputs.emplace(key, plan.jobs.size()); !added) {
            error = plan.jobs[earlier->second].input + " and " + input + " would both be written to " + job.output;
            return std::nullopt;
        }
        if (!job.preview.empty()) {
            const std::string previewKey = fileKey(job.preview);
            if (const auto same = inputs.find(previewKey); same != inputs.end()) {
                error = "the preview " + job.preview + " is the input " + options.inputs[same->second] +
                        "; an input is never written over";
                return std::nullopt;
            }
            if (previewKey == key) {
                error = "the preview " + job.preview + " is the output " + job.output +
                        "; the picture would replace the drawing";
                return std::nullopt;
            }
        }
        plan.jobs.push_back(std::move(job));
    }

    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    plan.workers = options.jobs > 0 ? options.jobs : static_cast<int>(cores);
    plan.workers = std::min(plan.workers, static_cast<int>(plan.jobs.size()));
    plan.writerThreads = std::max(1u, cores / static_cast<unsigned>(plan.workers));
    // Half the machine is shared among the workers that run at once, unless asked otherwise.
    if (options.memoryPerJob.empty()) {
        plan.memoryPerJob = machineMemory() / 2 / static_cast<std::uint64_t>(std::max(plan.workers, 1));
    } else {
        const std::optional<std::uint64_t> size = parseMemorySize(options.memoryPerJob);
        if (!size || (*size > 0 && *size < kMinMemoryPerJob)) {
            error = "--memory-per-job takes a size of at least 64M, such as 512M or 2G, or 0 for no limit, not \"" +
                    options.memoryPerJob + "\"";
            return std::nullopt;
        }
        plan.memoryPerJob = *size;
    }
    return plan;
}
