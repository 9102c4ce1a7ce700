#include "buffer_worker.hpp"

namespace tavolix::window {

void ScanControl::progress(std::uint64_t done, std::uint64_t total) const {
    if (total == 0) return;
    const int permille = static_cast<int>(static_cast<double>(done) / static_cast<double>(total) * 1000.0);
    if (permille == told_) return;
    told_ = permille;
    progress_(permille);
}

BufferWorker::BufferWorker(QObject* parent) : QObject(parent) {
    // Queued: the worker's thread posts, the window's thread takes.
    connect(this, &BufferWorker::resultPosted, this, &BufferWorker::deliver, Qt::QueuedConnection);
}

BufferWorker::~BufferWorker() {
    {
        const std::lock_guard lock(mutex_);
        quitting_ = true;
        stop_ = true;
        next_.reset();
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void BufferWorker::start(Job job) {
    {
        const std::lock_guard lock(mutex_);
        next_ = std::move(job);
        ++generation_;
        stop_ = running_;  // the job under way ends at its next look
    }
    wake_.notify_one();
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
}

void BufferWorker::stop() {
    std::unique_lock lock(mutex_);
    next_.reset();
    ++generation_;
    stop_ = true;
    idle_.wait(lock, [this] { return !running_; });
}

bool BufferWorker::busy() const {
    const std::lock_guard lock(mutex_);
    return running_ || next_.has_value() || undelivered_ > 0;
}

void BufferWorker::run() {
    for (;;) {
        Job job;
        std::uint64_t generation = 0;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return quitting_ || next_.has_value(); });
            if (quitting_) return;
            job = std::move(*next_);
            next_.reset();
            generation = generation_;
            stop_ = false;
            running_ = true;
        }
        // Told only while the job is the newest one.
        const auto current = [this, generation] {
            const std::lock_guard lock(mutex_);
            return generation == generation_;
        };
        // A signal emitted here reaches the window's thread queued.
        const ScanControl control(stop_, [this, current](int permille) {
            if (current()) emit progressed(permille);
        });
        std::function<void()> result = job(control);
        {
            const std::lock_guard lock(mutex_);
            running_ = false;
        }
        idle_.notify_all();
        if (result && !control.stopped()) {
            {
                // Only the newest result is ever shown: a newer one replaces one not yet taken.
                const std::lock_guard lock(mutex_);
                result_ = std::move(result);
                result_generation_ = generation;
            }
            ++undelivered_;
            emit resultPosted();
        }
    }
}

void BufferWorker::deliver() {
    std::function<void()> result;
    {
        const std::lock_guard lock(mutex_);
        --undelivered_;
        if (!result_ || result_generation_ != generation_) return;
        result = std::move(result_);
        result_ = nullptr;
    }
    result();
    emit finished();
}

}  // namespace tavolix::window
