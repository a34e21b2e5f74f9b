/*
 * Decodes images on a few worker threads and hands the results back by ticket. A ticket moves from
 * queue_ to running_ to done_, where takeFinished or wait collects it once; cancel can drop it at
 * each stage. mutex_ guards all of these containers, while the decoding itself runs without the
 * lock.
 */
#include "engine/io/BackgroundDecoder.h"

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <algorithm>

namespace engine {

namespace {

// A few workers: enough to decode a screen's sheets while its loading bar runs, few
// enough to leave the main thread its core.
int chooseWorkerCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown; the clamp still gives one
    // worker. Two cores give 1, four or more give 3.
    return std::clamp(int(cores) - 1, 1, 3);
}

}  // namespace

BackgroundDecoder& BackgroundDecoder::instance() {
    static BackgroundDecoder decoder;
    return decoder;
}

BackgroundDecoder::BackgroundDecoder() : workerCount_(chooseWorkerCount()) {}

BackgroundDecoder::~BackgroundDecoder() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock so that a worker about to sleep cannot miss it. Jobs not yet begun
        // are dropped, but one being decoded is finished before join returns.
        stopping_ = true;
        queue_.clear();
    }
    workAvailable_.notify_all();
    for (std::thread& t : workers_) t.join();
}

// Must be called with mutex_ held. Threads are created at the first start, so a program that
// decodes nothing ahead has none.
void BackgroundDecoder::startWorkers() {
    if (!workers_.empty()) return;
    for (int i = 0; i < workerCount_; ++i) workers_.emplace_back([this] { work(); });
}

BackgroundDecoder::Ticket BackgroundDecoder::start(const std::string& fullPath, PixelOrder order) {
    Ticket ticket;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        startWorkers();
        ticket = next_++;
        queue_.push_back(Job{ticket, fullPath, order});
    }
    workAvailable_.notify_one();
    return ticket;
}

void BackgroundDecoder::work() {
#ifdef __linux__
    // Decoding ahead must not take time from the frames: the workers yield to the main
    // thread and to the renderer's own threads whenever the cores are busy.
    setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 10);
#endif
    for (;;) {
        Job job;
        std::function<void(const std::string&)> hook;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            workAvailable_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
            // Done under the same lock as the pop, so that wait, cancel and outstanding never find
            // the ticket in neither place.
            running_.insert(job.ticket);
            hook = hook_;
        }
        // The hook is a copy and runs unlocked, so it can block without holding up the other
        // threads.
        if (hook) hook(job.path);
        DecodeResult result = decodeImageQuietly(job.path, job.order);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            running_.erase(job.ticket);
            // A cancelled ticket is erased from cancelled_ here and its result thrown away.
            if (cancelled_.erase(job.ticket) == 0) done_[job.ticket] = std::move(result);
        }
        jobDone_.notify_all();
    }
}

std::vector<BackgroundDecoder::Finished> BackgroundDecoder::takeFinished() {
    std::vector<Finished> out;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (done_.empty()) return out;
        out.reserve(done_.size());
        for (auto& [ticket, result] : done_) out.push_back(Finished{ticket, std::move(result)});
        done_.clear();
    }
    // Sorts by start order, whichever finished first: if 5 was done before 4, one call returns 4,
    // then 5.
    std::sort(out.begin(), out.end(), [](const Finished& a, const Finished& b) { return a.ticket < b.ticket; });
    return out;
}

DecodeResult BackgroundDecoder::wait(Ticket ticket) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto queued = std::find_if(queue_.begin(), queue_.end(), [ticket](const Job& j) { return j.ticket == ticket; });
    if (queued != queue_.end()) {
        // Nobody has begun it: decoding it here is quicker than waiting for a worker.
        Job job = std::move(*queued);
        queue_.erase(queued);
        lock.unlock();
        // Taking the job may have emptied the queue, which waitUntilIdle watches for.
        jobDone_.notify_all();
        return decodeImageQuietly(job.path, job.order);
    }
    jobDone_.wait(lock, [this, ticket] { return running_.count(ticket) == 0; });
    auto it = done_.find(ticket);
    // Reached when the ticket was never issued, was cancelled, or had its result collected
    // already.
    if (it == done_.end()) {
        DecodeResult unknown;
        unknown.error = "was not being decoded";
        return unknown;
    }
    DecodeResult result = std::move(it->second);
    done_.erase(it);
    return result;
}

void BackgroundDecoder::cancel(Ticket ticket) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto queued =
            std::find_if(queue_.begin(), queue_.end(), [ticket](const Job& j) { return j.ticket == ticket; });
        // Only a running ticket is marked in cancelled_, because only a worker removes the mark;
        // marking others would upset the sum in outstanding.
        if (queued != queue_.end()) queue_.erase(queued);
        else if (done_.erase(ticket) == 0 && running_.count(ticket)) cancelled_.insert(ticket);
    }
    jobDone_.notify_all();
}

size_t BackgroundDecoder::outstanding() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // cancelled_ is a subset of running_, so the subtraction cannot wrap. Two queued, three
    // running with one cancelled, and one done give 5.
    return queue_.size() + running_.size() - cancelled_.size() + done_.size();
}

bool BackgroundDecoder::waitUntilIdle(std::chrono::milliseconds cap) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Uncollected results do not count as work, but a cancelled job still being decoded does.
    // Returns false when cap runs out first.
    return jobDone_.wait_for(lock, cap, [this] { return queue_.empty() && running_.empty(); });
}

void BackgroundDecoder::setBeforeDecodeHook(std::function<void(const std::string&)> hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    hook_ = std::move(hook);
}

}  // namespace engine
