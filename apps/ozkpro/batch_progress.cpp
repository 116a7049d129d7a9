// Drawing the batch's progress line.
#include "batch_progress.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kBarCells = 30;
// Redrawn at most this often: a terminal need not show every step of a fast run.
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

}  // namespace

BatchProgress::BatchProgress(std::size_t files, bool live) : m_files(files), m_live(live) {}

void BatchProgress::progress(std::size_t file, long done, long total)
{
    File& f = m_files[file];
    m_done += done - f.done;
    m_total += total - f.total;
    f.done = done;
    f.total = total;
    draw(false);
}

void BatchProgress::fileDone(std::size_t file)
{
    File& f = m_files[file];
    if (!f.finished)
        ++m_filesDone;
    f.finished = true;
    m_done += f.total - f.done;
    f.done = f.total;
    draw(true);
}

void BatchProgress::clear()
{
    if (m_shown) {
        std::fputs("\r\x1b[K", stderr);
        std::fflush(stderr);
        m_shown = false;
    }
}

void BatchProgress::draw(bool force)
{
    if (!m_live)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (!force && m_shown && now - m_lastDraw < kRedrawInterval)
        return;
    m_lastDraw = now;
    const long done = m_done, total = m_total;
    const std::size_t filesDone = m_filesDone;
    const int cells = total > 0 ? static_cast<int>(done * kBarCells / total) : 0;
    std::string bar(static_cast<std::size_t>(cells), '#');
    bar.resize(kBarCells, '.');
    std::fprintf(stderr, "\r[%s] %ld/%ld entities, %zu/%zu drawings\x1b[K", bar.c_str(), done, total, filesDone,
                 m_files.size());
    std::fflush(stderr);
    m_shown = true;
}
