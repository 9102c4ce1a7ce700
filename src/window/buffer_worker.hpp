// A pass over a whole buffer (a filter's rows, the summary) on a thread of
// its own, as Qt's Mandelbrot example renders: the window asks, goes on
// scrolling, and hears the progress and the result. Only the newest job
// matters: a new one stops the one under way, whose result is dropped.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include <QObject>

namespace tavolix::window {

// What a job sees of its worker: whether to stop, and where to say how far it is.
class ScanControl {
public:
    ScanControl(const std::atomic<bool>& stop, std::function<void(int)> progress)
        : stop_(stop), progress_(std::move(progress)) {}
    bool stopped() const { return stop_.load(std::memory_order_relaxed); }
    // `done` of `total`: told to the window at each new per mille.
    void progress(std::uint64_t done, std::uint64_t total) const;

private:
    const std::atomic<bool>& stop_;
    std::function<void(int)> progress_;
    mutable int told_ = -1;
};

class BufferWorker : public QObject {
    Q_OBJECT
public:
    // A job runs on the worker's thread and returns what the window's thread
    // does with its result (nothing, when it was stopped).
    using Job = std::function<std::function<void()>(const ScanControl&)>;

    explicit BufferWorker(QObject* parent = nullptr);
    ~BufferWorker() override;

    // Stops the job under way, drops any waiting, and starts this one.
    void start(Job job);
    // Stops the job under way and drops any waiting; returns once the thread
    // reads no more bytes, so that they may go.
    void stop();
    // Whether a job waits, runs, or has a result not yet taken.
    bool busy() const;

signals:
    // In this object's thread: per mille of the newest job, and its end
    // (after its result is taken).
    void progressed(int permille);
    void finished();
    // A result is waiting to be taken in the window's thread (deliver).
    void resultPosted();

private:
    void run();
    // In the window's thread: shows the result posted, if it is still the newest job's.
    void deliver();

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::optional<Job> next_;
    bool running_ = false;
    bool quitting_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<int> undelivered_{0};  // results posted to the window's thread, not yet taken
    std::uint64_t generation_ = 0;     // of the newest job; a result of an older one is dropped
    std::function<void()> result_;     // posted, not yet taken
    std::uint64_t result_generation_ = 0;
    std::thread thread_;
};

}  // namespace tavolix::window
