// The inspections that take long (inspector_quick.hpp), done on a thread of
// their own so that typing never waits for thousands of digits. Only the
// newest job matters: a job not yet started is replaced by the next, and one
// under way stops before its next format.
#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <QObject>

#include "tavolix/inspection/inspection.hpp"

namespace tavolix::window {

struct InspectorJob {
    quint64 generation = 0;  // handed back with every result
    Rounding rounding = Rounding::nearest_even;
    Overflow overflow = Overflow::format;
    InspectorInput input;
    std::vector<const FloatFormat*> formats;  // inspected in this order
};

class InspectorWorker : public QObject {
    Q_OBJECT
public:
    explicit InspectorWorker(QObject* parent = nullptr);
    ~InspectorWorker() override;

    // The thread starts with the first job.
    void start(InspectorJob job);

signals:
    // In this object's thread, one per format of the job.
    void inspected(quint64 generation, const tavolix::Inspection& inspection);

private:
    void run();
    bool superseded();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<InspectorJob> next_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace tavolix::window
