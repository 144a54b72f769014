#pragma once
// A thread of its own that runs jobs one after the other in the order they were posted, so slow work
// (decoding a downloaded picture) never holds up the thread that posts it. Jobs still waiting when it is
// destroyed run with cancelled = true on the destroying thread, so each can still report how it ended.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

class JobThread {
public:
    using Job = std::function<void(bool cancelled)>;

    JobThread();
    ~JobThread();
    JobThread(const JobThread&) = delete;
    JobThread& operator=(const JobThread&) = delete;

    void post(Job job);

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;   // guarded by mutex_
    bool stopping_ = false;  // guarded by mutex_
    std::thread thread_;
};

}  // namespace engine
