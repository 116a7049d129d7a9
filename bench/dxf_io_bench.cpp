// Times reading a DXF file into a database and writing it back; prints throughput and peak memory.
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "bench/peak_memory.h"
#include "dxf/dxf_io.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: dxf_io_bench INPUT.dxf OUTPUT.dxf\n");
        return 2;
    }
    using clock = std::chrono::steady_clock;
    const double megabytes = static_cast<double>(std::filesystem::file_size(argv[1])) / 1e6;

    const double baseline = residentMegabytes();
    const auto t0 = clock::now();
    auto db = ozk::dxf::readDxfFile(argv[1]);
    const auto t1 = clock::now();
    ozk::dxf::writeDxfFile(*db, argv[2]);
    const auto t2 = clock::now();

    const double readSeconds = std::chrono::duration<double>(t1 - t0).count();
    const double writeSeconds = std::chrono::duration<double>(t2 - t1).count();
    // The drawing's share of the peak leaves out what the process held before reading (its libraries).
    const double peak = peakResidentMegabytes();
    std::printf("file %.1f MB  read %.3f s (%.1f MB/s)  write %.3f s (%.1f MB/s)  peak %.1f MB (%.2f x file; "
                "%.2f x file above the %.1f MB held before reading)\n",
                megabytes, readSeconds, megabytes / readSeconds, writeSeconds, megabytes / writeSeconds, peak,
                peak / megabytes, (peak - baseline) / megabytes, baseline);
    return 0;
}
