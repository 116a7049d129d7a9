// ozkhost: the CAD host stand-in that opens DXF drawings, loads modules and runs commands and scripts.
#include <CLI/CLI.hpp>

#include "host_session.h"
#include "install_paths.h"
#include "window_host.h"

int main(int argc, char** argv)
{
    CLI::App app{"ozkhost: opens DXF drawings, loads modules and runs commands from a script or the terminal"};
    OzkHostOptions options;
    bool noGui = false;
    app.add_flag("--no-gui", noGui, "Run without a window (also the case when there is no display)");
    app.add_option("--script", options.script, "Read commands from this script instead of the terminal")
        ->check(CLI::ExistingFile);
    app.add_option("--load", options.modules, "Load this module at start (repeatable); default: the OzkPro module")
        ->allow_extra_args(false);
    app.add_option("--support", options.supportDirs, "Search this folder for templates and modules (repeatable)")
        ->allow_extra_args(false);
    app.add_option("--log", options.log,
                   "Write the command line's text (and every message box with its answer) to this file, line by line");
    app.add_flag("--strict", options.strict, "Unknown commands stop the run; objects left open fail it");
    // Drawings are not checked here: one that cannot be read is a host error (status 1), not bad usage.
    app.add_option("drawings", options.drawings, "Drawings to open; the last becomes current");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }
#ifdef OZK_DEFAULT_MODULE
    options.defaultModule = ozkInstalledOrBuilt(OZK_INSTALLED_MODULE, OZK_DEFAULT_MODULE);
#endif
    if (!noGui && ozkWindowSystemAvailable())
        return ozkRunWithWindow(std::move(options), argc, argv);
    return OzkHostSession(std::move(options)).run();
}
