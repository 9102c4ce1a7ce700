// The summary of a buffer of floats: how many of each class, the smallest
// and the largest number, and where the NaNs and infinities are, each
// place a line that, clicked, shows its row.
#pragma once

#include <cstdint>

#include <QWidget>

#include "buffer_engine.hpp"

class QFormLayout;
class QLabel;
class QListWidget;
class QProgressBar;

namespace tavolix::window {

class BufferSummaryPanel : public QWidget {
    Q_OBJECT
public:
    explicit BufferSummaryPanel(QWidget* parent = nullptr);

    // A pass begun (its progress shown until the summary comes), done, or
    // none to be had (`why` says so).
    void showWorking();
    void showProgress(int permille);
    void showSummary(const BufferSummary& summary, const FloatFormat& format);
    void showNone(const QString& why);

signals:
    void elementChosen(std::uint64_t index);

private:
    QLabel* state_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* counts_ = nullptr;
    QListWidget* places_ = nullptr;
};

}  // namespace tavolix::window
