// Worker processes: each is forked, converts one drawing and reports on a pipe, one JSON object a
// line: {"done": N, "total": M} as the run goes, then {"result": {...}}.
#include "worker_pool.h"

#include <malloc.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "core/exception_text.h"
#include "dxf/dxf_io.h"

namespace {

using nlohmann::json;

// The module's words for memory that ran out, which a batch's failure gives too.
constexpr const char* kModuleOutOfMemory = "не хватает памяти";

// Progress is reported this many times a run at most, so the pipe carries little.
constexpr long kProgressSteps = 200;

std::string encode(const json& j)
{
    // Texts are UTF-8 from the host; a byte that is not (a file name's) must not stop the report.
    return j.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

json toJson(const FileResult& r)
{
    json unhandled = json::array();
    for (const auto& [name, count] : r.unhandled)
        unhandled.push_back({name, count});
    return {{"ok", r.ok}, {"reason", r.reason}, {"in", r.entitiesIn}, {"out", r.entitiesOut},
            {"unhandled", unhandled}, {"inPart", r.convertedInPart}, {"messages", r.messages}, {"seconds", r.seconds}};
}

FileResult fromJson(const json& j)
{
    FileResult r;
    r.ok = j.at("ok").get<bool>();
    r.reason = j.at("reason").get<std::string>();
    r.entitiesIn = j.at("in").get<long>();
    r.entitiesOut = j.at("out").get<long>();
    for (const json& u : j.at("unhandled"))
        r.unhandled.emplace_back(u.at(0).get<std::string>(), u.at(1).get<long>());
    r.convertedInPart = j.at("inPart").get<long>();
    r.messages = j.at("messages").get<std::vector<std::string>>();
    r.seconds = j.at("seconds").get<double>();
    return r;
}

void writeAll(int fd, const std::string& text)
{
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;  // the parent is gone: nobody is left to tell
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

// One drawing converted in this process (a worker, or the batch itself when it may start none); what
// escapes the conversion is its failure.
FileResult convertJob(const BatchPlan& plan, std::size_t job, const std::string& module, const ProgressCallback& progress)
{
    ozk::dxf::setWriterThreads(plan.writerThreads);
    try {
        return convertFile(plan.jobs[job], plan.settings, module, progress);
    } catch (const std::exception& e) {
        return FileResult::failure(std::string("the conversion stopped: ") + ozk::exceptionText(e));
    }
}

[[noreturn]] void workerMain(const BatchPlan& plan, std::size_t index, const std::string& module, int fd)
{
    long lastStep = -1;
    const ProgressCallback progress = [&](long done, long total) {
        const long step = total > 0 ? done * kProgressSteps / total : 0;
        if (step == lastStep)
            return;
        lastStep = step;
        writeAll(fd, encode({{"done", done}, {"total", total}}));
    };
    writeAll(fd, encode({{"result", toJson(convertJob(plan, index, module, progress))}}));
    ::close(fd);
    std::fflush(nullptr);
    std::exit(0);
}

// A worker ends with the batch: the system kills it when its parent dies (a parent that died before
// that was asked for is seen at once), so no orphan goes on writing outputs nobody waits for.
void dieWithParent(pid_t parent)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        ::_exit(1);
}

// The worker's address space, so that one drawing that asks for too much fails alone. Each thread
// that allocates would reserve 64 MiB of address space for a heap of its own, which a limit counts
// as if it were used: the threads share one heap instead (formatting a file is no slower for it).
// Under the sanitizers, which reserve terabytes of address space for their own bookkeeping, any
// limit would refuse every allocation: none is set there.
void limitMemory(std::uint64_t bytes)
{
#if defined(__SANITIZE_ADDRESS__)
    (void)bytes;
#else
    if (bytes == 0)
        return;
    ::mallopt(M_ARENA_MAX, 1);
    const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    ::setrlimit(RLIMIT_AS, &limit);
#endif
}

// A failure for want of memory, said as such whichever part of the host ran out.
bool isOutOfMemory(const std::string& reason)
{
    return reason.find(ozk::kOutOfMemory) != std::string::npos || reason.find(kModuleOutOfMemory) != std::string::npos;
}

std::string describeExit(int status)
{
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        return std::string("the conversion process was killed by signal ") + std::to_string(sig) + " (" +
               strsignal(sig) + ")";
    }
    return "the conversion process ended with status " + std::to_string(WEXITSTATUS(status)) +
           " before it reported a result";
}

struct Worker {
    pid_t pid = -1;
    std::size_t job = 0;
    std::string pending;  // bytes after the last whole line
    bool reported = false;
};

}  // namespace

std::vector<FileResult> runJobs(const BatchPlan& plan, const std::string& module, const JobEvents& events)
{
    std::vector<FileResult> results(plan.jobs.size());
    std::map<int, Worker> running;  // by the read end of its pipe
    std::size_t next = 0;

    const auto finish = [&](std::size_t job, FileResult result) {
        if (!result.ok && isOutOfMemory(result.reason))
            result.reason = std::string(kModuleOutOfMemory) +
                            (plan.memoryPerJob > 0 ? " (a job may take " + describeMemorySize(plan.memoryPerJob) +
                                                         "; --memory-per-job gives it more)"
                                                   : "");
        results[job] = std::move(result);
        if (events.finished)
            events.finished(job, results[job]);
    };
    // A job that gets no process of its own (the system refuses it: a limit on processes) waits for a
    // running one to end, or runs in this process when none is running.
    const auto convertHere = [&](std::size_t job) {
        const ProgressCallback progress = [&](long done, long total) {
            if (events.progress)
                events.progress(job, done, total);
        };
        finish(job, convertJob(plan, job, module, progress));
    };
    // True when the job was dealt with (started, run here, or failed); false when it must wait.
    const auto start = [&](std::size_t job) {
        int fds[2];
        if (::pipe(fds) != 0) {
            finish(job, FileResult::failure(std::string("cannot start a process: ") + std::strerror(errno)));
            return true;
        }
        std::fflush(nullptr);  // nothing buffered here may be written twice by the child
        const pid_t parent = ::getpid();
        const pid_t pid = ::fork();
        if (pid < 0) {
            const int err = errno;
            ::close(fds[0]);
            ::close(fds[1]);
            if (err != EAGAIN && err != ENOMEM) {
                finish(job, FileResult::failure(std::string("cannot start a process: ") + std::strerror(err)));
                return true;
            }
            if (!running.empty())
                return false;
            convertHere(job);
            return true;
        }
        if (pid == 0) {
            dieWithParent(parent);
            limitMemory(plan.memoryPerJob);
            ::close(fds[0]);
            for (const auto& [fd, w] : running)
                ::close(fd);
            workerMain(plan, job, module, fds[1]);
        }
        ::close(fds[1]);
        running[fds[0]] = Worker{pid, job, {}, false};
        if (events.started)
            events.started(job);
        return true;
    };
    const auto handleLine = [&](Worker& w, const std::string& line) {
        const json message = json::parse(line, nullptr, false);
        if (message.is_discarded())
            return;
        if (message.contains("result")) {
            w.reported = true;
            FileResult result;
            try {
                result = fromJson(message.at("result"));
            } catch (const json::exception& e) {
                result = FileResult::failure(std::string("unreadable report from the conversion process: ") + e.what());
            }
            finish(w.job, std::move(result));
        } else if (message.contains("done") && events.progress) {
            events.progress(w.job, message.value("done", 0L), message.value("total", 0L));
        }
    };

    while (next < plan.jobs.size() || !running.empty()) {
        while (static_cast<int>(running.size()) < plan.workers && next < plan.jobs.size() && start(next))
            ++next;
        if (running.empty())
            continue;
        std::vector<pollfd> polls;
        for (const auto& [fd, w] : running)
            polls.push_back({fd, POLLIN, 0});
        if (::poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            std::perror("ozkpro: poll");
            std::exit(1);
        }
        for (const pollfd& p : polls) {
            if (!(p.revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            Worker& w = running.at(p.fd);
            char buf[65536];
            const ssize_t n = ::read(p.fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            if (n > 0) {
                w.pending.append(buf, static_cast<std::size_t>(n));
                for (std::size_t eol; (eol = w.pending.find('\n')) != std::string::npos;) {
                    const std::string line = w.pending.substr(0, eol);
                    w.pending.erase(0, eol + 1);
                    handleLine(w, line);
                }
                continue;
            }
            ::close(p.fd);
            int status = 0;
            while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
            }
            if (!w.reported)
                finish(w.job, FileResult::failure(describeExit(status)));
            running.erase(p.fd);
        }
    }
    return results;
}
