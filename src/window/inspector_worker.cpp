#include "inspector_worker.hpp"

namespace tavolix::window {

InspectorWorker::InspectorWorker(QObject* parent) : QObject(parent) {}

InspectorWorker::~InspectorWorker() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    // Results still posted to this object die with it.
}

void InspectorWorker::start(InspectorJob job) {
    {
        const std::lock_guard lock(mutex_);
        next_ = std::move(job);
    }
    wake_.notify_one();
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
}

bool InspectorWorker::superseded() {
    const std::lock_guard lock(mutex_);
    return stopping_ || next_.has_value();
}

void InspectorWorker::run() {
    for (;;) {
        InspectorJob job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || next_.has_value(); });
            if (stopping_) return;
            job = std::move(*next_);
            next_.reset();
        }
        for (const FloatFormat* format : job.formats) {
            if (superseded()) break;
            Inspection inspection = Inspect(*format, job.rounding, job.input, job.overflow);
            QMetaObject::invokeMethod(
                this,
                [this, generation = job.generation, inspection = std::move(inspection)] {
                    emit inspected(generation, inspection);
                },
                Qt::QueuedConnection);
        }
    }
}

}  // namespace tavolix::window
