// The bits of a pattern, one cell each, grouped and coloured by field. A
// click or Space on a cell asks for that bit to be flipped; the arrow keys
// move between cells, and the whole grid is one stop on the Tab chain (the
// cell last visited).
#pragma once

#include <array>

#include <QAbstractButton>
#include <QWidget>

#include "inspector_palette.hpp"
#include "tavolix/format/formats.hpp"
#include "tavolix/support/uint128.hpp"

class QGridLayout;
class QLabel;

namespace tavolix::window {

class BitCell : public QAbstractButton {
    Q_OBJECT
public:
    explicit BitCell(QWidget* parent = nullptr);

    void setField(BitField field);
    BitField field() const { return field_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // Left (-1), Right (+1), Up and Down (a row).
    void stepRequested(int step);
    void entered();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    BitField field_ = BitField::fraction;
};

class BitGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxBits = 128;
    static constexpr int kCellsPerRow = 32;

    explicit BitGrid(QWidget* parent = nullptr);

    void setFormat(const FloatFormat& format);
    void setBits(UInt128 bits);
    const FloatFormat& format() const { return format_; }
    // The cell of bit `bit` (0 the lowest) of the current format.
    BitCell* cellOf(int bit) const;

signals:
    void flipRequested(int bit);

protected:
    void changeEvent(QEvent* event) override;

private:
    void arrange();
    void makeCurrent(int cell);
    void step(int from, int by);
    void describeCells();
    void paintSwatches();

    FloatFormat format_ = kBinary64;
    std::array<BitCell*, kMaxBits> cells_{};  // cell 0 is the highest bit
    std::array<QLabel*, kMaxBits / kCellsPerRow> highLabels_{}, lowLabels_{};
    // Sign, exponent, integer bit, fraction, padding: each shown where the format has it.
    std::array<QLabel*, 5> legend_{};
    std::array<QLabel*, 5> swatches_{};
    QGridLayout* grid_ = nullptr;
    int current_ = 0;
};

}  // namespace tavolix::window
