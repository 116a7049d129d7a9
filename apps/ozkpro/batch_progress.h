// The batch's progress on a terminal: one line, redrawn in place, with the entities done out of the
// total of the drawings started so far and the drawings done out of all of them.
#pragma once

#include <chrono>
#include <cstddef>
#include <vector>

class BatchProgress {
public:
    // live: draw on standard error (a terminal); otherwise every call does nothing.
    BatchProgress(std::size_t files, bool live);
    void progress(std::size_t file, long done, long total);
    void fileDone(std::size_t file);
    // Takes the line off the terminal so that other output can be written; the next update draws it again.
    void clear();

private:
    void draw(bool force);
    struct File {
        long done = 0;
        long total = 0;
        bool finished = false;
    };
    std::vector<File> m_files;
    // The sums over m_files, kept as they change: a batch of many drawings redraws in constant time.
    long m_done = 0;
    long m_total = 0;
    std::size_t m_filesDone = 0;
    bool m_live;
    bool m_shown = false;
    std::chrono::steady_clock::time_point m_lastDraw{};
};
