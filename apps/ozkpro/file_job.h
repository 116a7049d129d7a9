// One drawing converted in this process: a host session without a window opens it, the module draws
// its picture as the dialog's "Создать" (or the LISP form, for axis angles) would, and the new drawing
// is saved. The host's state is process-wide, so a process converts one drawing at a time.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "batch_options.h"

struct FileResult {
    bool ok = false;
    std::string reason;  // why it failed
    long entitiesIn = 0;
    long entitiesOut = 0;
    std::vector<std::pair<std::string, long>> unhandled;  // class names the module did not draw
    long convertedInPart = 0;                             // entities drawn only in part, or not at all
    std::vector<std::string> messages;                    // what the module printed, line by line
    double seconds = 0.0;

    static FileResult failure(std::string why)
    {
        FileResult r;
        r.reason = std::move(why);
        return r;
    }
};

// Told of the run's progress: entities done out of the total.
using ProgressCallback = std::function<void(long done, long total)>;

// module: the OzkPro module to load.
FileResult convertFile(const FileJob& job, const RunSettings& settings, const std::string& module,
                       const ProgressCallback& progress);
