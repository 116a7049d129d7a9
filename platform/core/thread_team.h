// Helper threads for one piece of work, as many as the system gives: every place that works on several
// threads starts them here, so a process or container limit on threads slows the work down instead of
// aborting the host.
#pragma once

#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace ozk {

// Starts up to `wanted` threads, thread i running work(i). A thread that cannot start (the system
// refuses it: a limit on processes, or no memory for its stack) ends the starting there, and
// started() tells how many run; the caller does the rest of the work itself. Every thread started is
// joined by join() or, on any way out, by the destructor, so none is ever destroyed while it runs.
class ThreadTeam {
public:
    template <class Work>
    ThreadTeam(unsigned wanted, Work work)
    {
        try {
            m_threads.reserve(wanted);
            for (unsigned i = 0; i < wanted; ++i)
                if (!start(work, i))
                    break;
        } catch (...) {
            join();  // a constructor that throws runs no destructor
            throw;
        }
    }
    ~ThreadTeam() { join(); }
    ThreadTeam(const ThreadTeam&) = delete;
    ThreadTeam& operator=(const ThreadTeam&) = delete;

    unsigned started() const { return static_cast<unsigned>(m_threads.size()); }
    void join()
    {
        for (std::thread& t : m_threads)
            if (t.joinable())
                t.join();
    }

private:
    // False when the system gives no thread, or no memory for one.
    template <class Work>
    bool start(Work& work, unsigned i)
    {
        try {
            m_threads.emplace_back(work, i);
            return true;
        } catch (const std::system_error&) {
            return false;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }

    std::vector<std::thread> m_threads;
};

}  // namespace ozk
