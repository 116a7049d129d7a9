// Pieces of a long run of work done on several threads and handed on in their order, on the calling
// thread: the writer formats the entities of a large drawing this way.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <vector>

#include "core/thread_team.h"

namespace ozk::dxf::detail {

template <class Result, class Make, class Take>
void forEachPieceHere(std::size_t count, Make&& make, Take&& take)
{
    for (std::size_t i = 0; i < count; ++i) {
        Result r{};
        make(i, r);
        take(r);
    }
}

// Calls make(i, result) for every piece i in [0, count) on up to `threads` threads and take(result)
// for each in the order of i on this thread. At most two pieces per thread are made ahead of the one
// taken, which bounds the memory they hold. An exception from make or take stops the work and is
// rethrown here once every thread has ended (the first in the order of the pieces). When the system
// gives fewer threads, the work runs on those it gives, or on this thread alone.
template <class Result, class Make, class Take>
void forEachPieceInOrder(std::size_t count, unsigned threads, Make&& make, Take&& take)
{
    if (threads <= 1 || count <= 1) {
        forEachPieceHere<Result>(count, make, take);
        return;
    }
    struct Slot {
        Result result{};
        std::exception_ptr error;
        bool ready = false;
    };
    const std::size_t window = static_cast<std::size_t>(threads) * 2;
    std::vector<Slot> slots(window);
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t next = 0;   // the next piece to make
    std::size_t taken = 0;  // pieces handed on
    bool stop = false;

    const auto work = [&](unsigned) {
        for (;;) {
            std::size_t piece = 0;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return stop || next >= count || next < taken + window; });
                if (stop || next >= count)
                    return;
                piece = next++;
            }
            // The slot is free: the piece that used it last, window pieces earlier, has been taken.
            Slot made;
            try {
                make(piece, made.result);
            } catch (...) {
                made.error = std::current_exception();
            }
            made.ready = true;
            {
                std::lock_guard lock(mutex);
                slots[piece % window] = std::move(made);
            }
            changed.notify_all();
        }
    };
    ThreadTeam team(threads, work);
    if (team.started() == 0) {
        forEachPieceHere<Result>(count, make, take);
        return;
    }

    std::exception_ptr failure;
    for (std::size_t piece = 0; piece < count && !failure; ++piece) {
        Slot slot;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return slots[piece % window].ready; });
            slot = std::move(slots[piece % window]);
            slots[piece % window] = Slot{};
        }
        failure = slot.error;
        if (!failure) {
            try {
                take(slot.result);
            } catch (...) {
                failure = std::current_exception();
            }
        }
        {
            std::lock_guard lock(mutex);
            taken = piece + 1;
            stop = stop || failure != nullptr;
        }
        changed.notify_all();
    }
    team.join();
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace ozk::dxf::detail
