// What quantising the buffer into a narrower format does: the target and
// its conversion policy chosen here, the engine's report (how many values
// stay exact, round, overflow, saturate, flush; the errors; the worst
// elements, each a line that shows its row) and its histogram picture.
#pragma once

#include <cstdint>
#include <optional>

#include <QWidget>

#include "buffer_engine.hpp"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QSvgRenderer;

namespace tavolix::window {

// A picture that keeps its proportions at any width.
class SvgPicture : public QWidget {
    Q_OBJECT
public:
    explicit SvgPicture(QWidget* parent = nullptr);
    void load(const QByteArray& svg);
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer* renderer_ = nullptr;
};

class BufferQuantizePanel : public QWidget {
    Q_OBJECT
public:
    explicit BufferQuantizePanel(QWidget* parent = nullptr);

    // The target chosen, or why none (a description that names none).
    std::optional<FloatFormat> target(QString& error) const;
    ConversionPolicy policy() const;

    void showWorking();
    void showProgress(int permille);
    void showReport(const QuantizeReport& report);
    void showNone(const QString& why);

signals:
    void choiceChanged();
    void elementChosen(std::uint64_t index);

private:
    void clearFigures();

    QComboBox* target_ = nullptr;
    QLineEdit* custom_ = nullptr;
    QComboBox* rounding_ = nullptr;
    QComboBox* overflow_ = nullptr;
    QLabel* state_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QGridLayout* figures_ = nullptr;
    QListWidget* worst_ = nullptr;
    SvgPicture* picture_ = nullptr;
};

}  // namespace tavolix::window
