/*
 * Spreads the summarizing of files over worker threads and writes the finished lines in the order
 * the paths came. WriteSummary, on the calling thread, numbers each path, pushes it to the queue
 * and takes the lines back by number, while the workers turn paths into lines. One mutex guards
 * the pending paths, the finished lines and the finish flag. Finish has to come before the joins,
 * as a worker leaves its loop only when that flag is set and no path is pending.
 */
#include "DumpSummary.h"

#include "FileSummary.h"
#include "SummaryPaths.h"

#include "cmn/platform/ImageMemory.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {
// Lines computed ahead of the one being written, per job: enough to keep
// every job busy while one slow file holds up the output.
constexpr std::uint64_t kLinesAheadPerJob = 64;
// Images up to this size are mapped whole at once when several jobs load:
// nearly every page of one is filled from its file anyway.
constexpr std::size_t kPrefaultedImageBytes = 64u << 20;
constexpr auto kProgressInterval = std::chrono::milliseconds(100);

class CSummaryQueue {
public:
    explicit CSummaryQueue(bool bJson) : m_bJson(bJson) {}

    void Push(std::uint64_t nSeq, CSummaryPath path) {
        std::lock_guard lock(m_mutex);
        m_pending.emplace_back(nSeq, std::move(path));
        m_workReady.notify_one();
    }
    void Finish() {
        std::lock_guard lock(m_mutex);
        m_bFinished = true;
        m_workReady.notify_all();
    }
    // A worker's loop: until Finish and nothing is left.
    void Work() {
        for (;;) {
            std::unique_lock lock(m_mutex);
            m_workReady.wait(lock, [this] { return m_bFinished || !m_pending.empty(); });
            if (m_pending.empty())
                return;
            auto [nSeq, path] = std::move(m_pending.front());
            m_pending.pop_front();
            // The file is read and its line built without the lock, so the workers run side by
            // side and hold it only to take a path or hand in a line.
            lock.unlock();
            const CFileSummary summary = path.strWhyNot.empty()
                                             ? SummarizeFile(path.strPath)
                                             : SummarizeNonFile(path.strPath, path.strWhyNot);
            std::string strLine = m_bJson ? SummaryLineJson(summary) : SummaryLineTsv(summary);
            lock.lock();
            m_done.emplace(nSeq, std::move(strLine));
            m_lineReady.notify_all();
        }
    }
    // Blocks until the line with this number is in, so the number must have been pushed before.
    // The line is erased as it is taken: asking for it again would wait for ever.
    std::string Take(std::uint64_t nSeq) {
        std::unique_lock lock(m_mutex);
        m_lineReady.wait(lock, [&] { return m_done.count(nSeq) != 0; });
        auto it = m_done.find(nSeq);
        std::string strLine = std::move(it->second);
        m_done.erase(it);
        return strLine;
    }

private:
    const bool m_bJson;
    std::mutex m_mutex;
    std::condition_variable m_workReady, m_lineReady;
    std::deque<std::pair<std::uint64_t, CSummaryPath>> m_pending;
    std::map<std::uint64_t, std::string> m_done;
    bool m_bFinished = false;
};

class CProgress {
public:
    explicit CProgress(std::FILE* pOut) : m_pOut(pOut) {}
    ~CProgress() {
        if (m_pOut != nullptr && m_bShown) {
            std::fprintf(m_pOut, "\r%*s\r", static_cast<int>(m_cchLast), "");
            std::fflush(m_pOut);
        }
    }
    void Show(std::uint64_t nDone) {
        const auto now = std::chrono::steady_clock::now();
        // The first call shows its count at once; later ones within the interval are dropped, so
        // the count on screen may lag behind.
        if (m_pOut == nullptr || (m_bShown && now - m_last < kProgressInterval))
            return;
        m_last = now;
        m_bShown = true;
        const int cch = std::fprintf(m_pOut, "\rlumvex-dump --summary: %llu files",
                                     static_cast<unsigned long long>(nDone));
        m_cchLast = cch > 0 ? static_cast<std::size_t>(cch) : 0;
        std::fflush(m_pOut);
    }

private:
    std::FILE* m_pOut;
    bool m_bShown = false;
    std::size_t m_cchLast = 0;
    std::chrono::steady_clock::time_point m_last{};
};
} // namespace

void WriteSummary(const CDumpOptions& options, COutBuffer& out, std::FILE* pStdin,
                  std::FILE* pProgress) {
    // hardware_concurrency may return 0 when the count is unknown; one worker is then still
    // started.
    const unsigned nCores = std::max(1u, std::thread::hardware_concurrency());
    const auto nJobs =
        options.nJobs > 0 ? static_cast<std::uint64_t>(options.nJobs) : std::uint64_t{nCores};
    if (nJobs > 1)
        PrefaultImageBlocksUpTo(kPrefaultedImageBytes);
    if (!options.bJson)
        out.Append(SummaryHeaderTsv());
    CSummaryQueue queue(options.bJson);
    std::vector<std::thread> workers;
    for (std::uint64_t i = 0; i < nJobs; ++i)
        workers.emplace_back([&queue] { queue.Work(); });
    CProgress progress(pProgress);
    CSummaryPaths paths(options.vecPaths, pStdin);
    std::uint64_t nQueued = 0, nWritten = 0;
    bool bMore = true;
    while (true) {
        // With 4 jobs the window is 4 * 64 = 256 lines: paths are pushed until 256 are unwritten,
        // then each line written makes room for one more.
        while (bMore && nQueued - nWritten < nJobs * kLinesAheadPerJob) {
            auto path = paths.Next();
            if (!path) {
                bMore = false;
                break;
            }
            queue.Push(nQueued++, std::move(*path));
        }
        // The window is at least 64 wide, so nothing in flight here means that the paths have run
        // out.
        if (nWritten == nQueued)
            break;
        out.Append(queue.Take(nWritten++));
        // A line is out when its turn comes, not when the buffer fills.
        out.Flush();
        progress.Show(nWritten);
    }
    queue.Finish();
    for (std::thread& worker : workers)
        worker.join();
}
