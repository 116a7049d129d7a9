// Fuzz target of the DXF reader: any bytes either read as a drawing or fail with DxfError. Built with
// clang's libFuzzer when available; otherwise a small driver runs it over the files given.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dxf/dxf_io.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        auto db = ozk::dxf::readDxfText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.dxf");
        // What was read must also write: the writer walks everything the reader built.
        (void)ozk::dxf::writeDxfText(*db);
    } catch (const ozk::dxf::DxfError&) {
    }
    return 0;
}

#ifdef OZK_FUZZ_DRIVER
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// Runs the target over each file, and over every file of each folder, given on the command line.
int main(int argc, char** argv)
{
    std::size_t runs = 0;
    const auto runFile = [&runs](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ++runs;
    };
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path arg(argv[i]);
        if (std::filesystem::is_directory(arg)) {
            for (const auto& entry : std::filesystem::directory_iterator(arg))
                if (entry.is_regular_file())
                    runFile(entry.path());
        } else {
            runFile(arg);
        }
    }
    std::printf("%zu inputs run\n", runs);
    return 0;
}
#endif
