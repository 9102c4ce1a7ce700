#include "inspector_worker.hpp"

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

namespace tavolix::window {
namespace {

// A keystroke wakes the worker while the window's thread still handles it,
// and lays out and paints what changed after. Where the two share a core
// (the other one busy), a woken thread of the usual kind takes the core at
// once, for a millisecond and more of that keystroke. A batch thread waits
// until the window's thread sleeps or the next tick, and has its fair share
// of the core all the same; with a core to itself it starts as soon.
void GiveWayToTheWindow() {
#ifdef __linux__
    const sched_param none{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &none);  // if refused, as before
#endif
}

}  // namespace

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
    GiveWayToTheWindow();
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
            Inspection inspection = Inspect(*format, {job.rounding, job.overflow}, job.input);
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
