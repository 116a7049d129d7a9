// What the batch converter is asked to do: the run settings shared by every file, and one job per input
// with the output it writes, checked before any work starts.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/db_types.h"
#include "render/paper.h"

// How every file is converted: the projection (a GOST kind, or three axis angles in degrees), the
// dialog's segment count and mirror switch, the layers whose entities make the selection (none: all
// of model space), and the version the picture is saved in (none: the new drawing's own).
struct RunSettings {
    int kind = 0;
    std::optional<std::array<double, 3>> angles;
    std::optional<int> segments;
    bool mirror = false;
    std::vector<std::string> layers;
    std::optional<AcDb::DwgVersion> version;
    // The module's options given on the command line, name and value, in the order of the table.
    std::vector<std::pair<std::string, std::string>> moduleOptions;
    // The preview's look: its background, and the sheet it is drawn on (a PDF always has one).
    bool lightPreview = false;
    std::optional<ozk::render::PaperSetup> previewPaper;
};

struct FileJob {
    std::string input;
    std::string output;
    std::string preview;  // empty: none
};

struct BatchOptions {
    std::vector<std::string> inputs;
    std::string output;     // -o: the one output file
    std::string outputDir;  // -O: the folder for every output
    std::optional<int> kind;
    std::string angles;     // "X,Y,Z" as given
    std::optional<int> segments;
    bool mirror = false;
    std::vector<std::string> layers;
    std::string version;
    std::string preview;
    // The preview's sheet and background, as given: empty when not given.
    std::string paper, orientation, scale, background;
    int jobs = 0;           // 0: one per processor
    std::string memoryPerJob;  // --memory-per-job as given ("2G", "0"); empty: the default
    bool quiet = false;
    // --NAME VALUE of each module option given (NAME without its dashes); empty values: not given.
    std::vector<std::pair<std::string, std::string>> moduleOptions;
};

// One module option as the batch converter offers it: its flag's name and its values, the default
// first. The module holds the same table; a value it does not take fails the drawing.
struct ModuleOptionFlag {
    const char* name;
    std::vector<std::string> values;
    const char* help;
};
const std::vector<ModuleOptionFlag>& moduleOptionFlags();

struct BatchPlan {
    RunSettings settings;
    std::vector<FileJob> jobs;
    int workers = 1;
    // Each worker's share of the processors for formatting the files it writes.
    unsigned writerThreads = 1;
    // The address space each worker may take, in bytes (0: no limit): one drawing that asks for more
    // fails alone, and the others go on.
    std::uint64_t memoryPerJob = 0;
};

// A size in bytes, "512M", "2G", "1.5G" (K, M, G, T: powers of 1024; no letter: bytes); none for text
// that is not one.
std::optional<std::uint64_t> parseMemorySize(const std::string& text);
// "780 MiB", "2.0 GiB": a size for messages.
std::string describeMemorySize(std::uint64_t bytes);

// The segment counts the module's runs accept, refused here before any drawing is read: fewer spans
// make circles polygons, and past 1000 a span is finer than any plotter while each costs every curve
// of the drawing a fit point.
inline constexpr int kMinSegments = 4;
inline constexpr int kMaxSegments = 1000;

// The plan, or the reason the request is bad usage. Outputs default to INPUT-axo.dxf beside the input
// (or in the -O folder). An output that is one of the inputs, two inputs with the same output, and an
// input given twice are refused.
std::optional<BatchPlan> planBatch(const BatchOptions& options, std::string& error);
// The default output name of an input: its stem with "-axo.dxf".
std::string defaultOutputName(const std::string& input);
// "R2000" ... "R2018", or none for another name.
std::optional<AcDb::DwgVersion> versionNamed(const std::string& name);
