/*
 * Runs queued jobs one after another on a single thread that lives as long as the object. Callers
 * append under the mutex and wake the thread, which takes the front job and runs it. Destruction
 * sets a flag and joins.
 */
#include "state/SerialIoWorker.hpp"

#include <cassert>
#include <cstring>
#include <future>
#include <pthread.h>

namespace tovrin {

SerialIoWorker::SerialIoWorker(const char* name) : thread_([this] { run(); }) {
    char shortName[16] = {};
    std::strncpy(shortName, name, sizeof shortName - 1);
    pthread_setname_np(thread_.native_handle(), shortName);
}

SerialIoWorker::~SerialIoWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SerialIoWorker::post(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void SerialIoWorker::postAndWait(Job job) {
    assert(std::this_thread::get_id() != thread_.get_id());
    std::packaged_task<void()> task(std::move(job));
    auto finished = task.get_future();
    // Captured by reference because a packaged_task cannot be copied into a Job; waiting below
    // keeps it alive for the call.
    post([&task] { task(); });
    // Rethrows here whatever the job threw.
    finished.get();
}

void SerialIoWorker::drain() {
    postAndWait([] {});
}

void SerialIoWorker::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Tested instead of `stopping_`, so jobs still queued at destruction run first.
            if (jobs_.empty()) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs with the mutex released, so a job may itself call `post`. An exception from a
        // plainly posted job would end the process.
        job();
    }
}

} // namespace tovrin
