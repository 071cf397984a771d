#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tovrin {

// One thread that runs jobs one at a time in submission order: every write
// of the vault goes through it, so two saves never race and a load queued
// after a save reads what that save wrote.
class SerialIoWorker {
public:
    using Job = std::function<void()>;

    // `name` names the thread for debuggers (at most 15 bytes are kept).
    explicit SerialIoWorker(const char* name);
    // Runs what is queued, then stops.
    ~SerialIoWorker();
    SerialIoWorker(const SerialIoWorker&) = delete;
    SerialIoWorker& operator=(const SerialIoWorker&) = delete;

    void post(Job job);
    // Runs `job` after everything queued and waits for it. Must not be
    // called from a job: it would wait for itself.
    void postAndWait(Job job);
    // Waits until everything submitted so far has run.
    void drain();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace tovrin
