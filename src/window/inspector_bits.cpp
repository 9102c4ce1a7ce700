#include "inspector_bits.hpp"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "inspector_text.hpp"
#include "number_font.hpp"
#include "tavolix/legacy/describe.hpp"
#include "tavolix/support/text.hpp"

namespace tavolix::window {
namespace {

// Columns of the grid: the row's highest bit index, the cells with a narrow
// gap column after every four (a hex digit), the row's lowest index.
constexpr int kGapWidth = 5;
constexpr int columnOf(int cellInRow) { return 1 + cellInRow + cellInRow / 4; }
constexpr int kLowColumn = columnOf(BitGrid::kCellsPerRow - 1) + 1;

QString number(int n) { return QtText(DecimalText(n)); }

// What a bit is worth: of the biased exponent, of the significand.
QString describeBit(const FloatFormat& format, int bit) {
    const QString head = BitGrid::tr("bit %1 \u2014 ").arg(number(bit));
    const int significand = format.padding_bits + format.significand_field_bits();
    if (bit < format.padding_bits) return head + BitGrid::tr("padding, always 0");
    if (bit == format.width - 1 && format.has_sign) return head + BitGrid::tr("sign");
    if (bit >= significand) {
        return head + BitGrid::tr("exponent, 2^%1 of the biased exponent").arg(number(bit - significand));
    }
    const int fraction_bit = bit - format.padding_bits;
    if (fraction_bit == format.fraction_bits) return head + BitGrid::tr("integer bit, 2^0 of the significand");
    return head + BitGrid::tr("fraction, 2^%1").arg(number(fraction_bit - format.fraction_bits));
}

BitField fieldOf(const FloatFormat& format, int bit) {
    if (bit < format.padding_bits) return BitField::padding;
    if (bit == format.width - 1 && format.has_sign) return BitField::sign;
    if (bit >= format.padding_bits + format.significand_field_bits()) return BitField::exponent;
    // Only below an explicit integer bit.
    if (bit - format.padding_bits == format.fraction_bits) return BitField::integer;
    return BitField::fraction;
}

}  // namespace

// ---- One cell -------------------------------------------------------------

BitCell::BitCell(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_Hover);
    // Opaque, its margin in the window's colour: a click repaints the cell
    // at once (a button's press and release do), and a cell that lets its
    // parent show through repaints the whole group box behind it too.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    setFont(NumberFont());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void BitCell::setField(BitField field) {
    field_ = field;
    update();
}

QSize BitCell::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(QLatin1Char('0')) + 10, metrics.height() + 6};
}

void BitCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect box = rect().adjusted(1, 1, -1, -1);
    painter.fillRect(box, BitFill(palette(), field_, isChecked()));
    const bool hovered = underMouse() && isEnabled();
    // The field's colour frames zeros too, so that the fields show as runs.
    painter.setPen(hovered ? palette().color(QPalette::Highlight) : FieldColour(palette(), field_));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    QFont digit = font();
    digit.setBold(isChecked());
    painter.setFont(digit);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(box, Qt::AlignCenter, isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

void BitCell::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left: emit stepRequested(-1); return;
        case Qt::Key_Right: emit stepRequested(1); return;
        case Qt::Key_Up: emit stepRequested(-BitGrid::kCellsPerRow); return;
        case Qt::Key_Down: emit stepRequested(BitGrid::kCellsPerRow); return;
        default: QAbstractButton::keyPressEvent(event);
    }
}

void BitCell::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    emit entered();
}

// ---- The grid -------------------------------------------------------------

BitGrid::BitGrid(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("bitGrid"));
    setAccessibleName(tr("Bits"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    grid_ = new QGridLayout;
    grid_->setHorizontalSpacing(0);
    grid_->setVerticalSpacing(2);
    column->addLayout(grid_);

    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    for (std::size_t row = 0; row < highLabels_.size(); ++row) {
        for (QLabel** label : {&highLabels_[row], &lowLabels_[row]}) {
            *label = PlainLabel({}, this);
            (*label)->setFont(small);
            (*label)->setForegroundRole(QPalette::PlaceholderText);
        }
        highLabels_[row]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        highLabels_[row]->setContentsMargins(0, 0, 4, 0);
        lowLabels_[row]->setContentsMargins(4, 0, 0, 0);
        highLabels_[row]->setObjectName(QStringLiteral("bitRowHigh%1").arg(row));
        lowLabels_[row]->setObjectName(QStringLiteral("bitRowLow%1").arg(row));
    }
    // A cell without a group looks through all its parent's children for
    // the one checked each time it is unchecked: in a group that lets any
    // number of them be checked, a new pattern's cells change at once.
    auto* cells = new QButtonGroup(this);
    cells->setExclusive(false);
    // Created in reading order, so that the Tab chain meets the cells in it.
    for (int k = 0; k < kMaxBits; ++k) {
        auto* cell = new BitCell(this);
        cells->addButton(cell);
        cell->setObjectName(QStringLiteral("unusedBit"));  // named for its bit when a format uses it
        cell->setAccessibleName(tr("unused bit"));
        cells_[k] = cell;
        connect(cell, &BitCell::clicked, this, [this, k] { emit flipRequested(format_.width - 1 - k); });
        connect(cell, &BitCell::stepRequested, this, [this, k](int by) { step(k, by); });
        connect(cell, &BitCell::entered, this, [this, k] { makeCurrent(k); });
    }
    makeCurrent(0);

    auto* legend = new QHBoxLayout;
    legend->setSpacing(4);
    const QString names[] = {tr("sign"), tr("exponent"), tr("integer bit"), tr("fraction"), tr("padding")};
    for (std::size_t f = 0; f < legend_.size(); ++f) {
        swatches_[f] = PlainLabel({}, this);
        swatches_[f]->setFixedSize(QFontMetrics(font()).height(), QFontMetrics(font()).height());
        swatches_[f]->setAutoFillBackground(true);
        swatches_[f]->setFrameShape(QFrame::Box);
        swatches_[f]->setObjectName(QStringLiteral("swatch%1").arg(f));
        legend_[f] = PlainLabel(names[f], this);
        legend_[f]->setObjectName(QStringLiteral("legend%1").arg(f));
        legend->addWidget(swatches_[f]);
        legend->addWidget(legend_[f]);
        legend->addSpacing(12);
    }
    legend->addStretch(1);
    column->addLayout(legend);
    paintSwatches();
    arrange();
    describeCells();
}

BitCell* BitGrid::cellOf(int bit) const { return cells_[format_.width - 1 - bit]; }

void BitGrid::setFormat(const FloatFormat& format) {
    if (SameEncoding(format_, format)) return;
    format_ = format;
    arrange();
    describeCells();
    if (current_ >= format.width) makeCurrent(0);
}

void BitGrid::arrange() {
    const int width = format_.width;
    for (int k = 0; k < kMaxBits; ++k) grid_->removeWidget(cells_[k]);
    for (std::size_t row = 0; row < highLabels_.size(); ++row) {
        grid_->removeWidget(highLabels_[row]);
        grid_->removeWidget(lowLabels_[row]);
        const int first = static_cast<int>(row) * kCellsPerRow;
        const bool used = first < width;
        highLabels_[row]->setVisible(used);
        lowLabels_[row]->setVisible(used);
        // A row the format leaves empty keeps its room, spacing and all (an
        // empty row gets none): what lies below stays where it is when a
        // wider format fills it, the tabs a person is about to click.
        grid_->setRowMinimumHeight(static_cast<int>(row),
                                   used ? 0 : cells_[0]->sizeHint().height() + grid_->verticalSpacing());
        if (!used) continue;
        const int last = std::min(first + kCellsPerRow, width) - 1;
        highLabels_[row]->setText(number(width - 1 - first));
        lowLabels_[row]->setText(number(width - 1 - last));
        grid_->addWidget(highLabels_[row], static_cast<int>(row), 0);
        // A short row's label spans the columns its missing cells leave.
        const int after = columnOf(last - first) + 1;
        grid_->addWidget(lowLabels_[row], static_cast<int>(row), after, 1, kLowColumn - after + 1);
    }
    for (int k = 0; k < kMaxBits; ++k) {
        cells_[k]->setVisible(k < width);
        if (k < width) grid_->addWidget(cells_[k], k / kCellsPerRow, columnOf(k % kCellsPerRow));
    }
    for (int c = 1; c < kLowColumn; ++c) grid_->setColumnMinimumWidth(c, (c - 1) % 5 == 4 ? kGapWidth : 0);
    // The indices get room for three digits; what is left over goes to the
    // right, so the cells keep their places whatever the labels say.
    const QString widest = number(kMaxBits - 1) + QLatin1Char(' ');
    grid_->setColumnMinimumWidth(0, QFontMetrics(highLabels_[0]->font()).horizontalAdvance(widest));
    grid_->setColumnMinimumWidth(kLowColumn, QFontMetrics(lowLabels_[0]->font()).horizontalAdvance(widest));
    grid_->setColumnStretch(kLowColumn + 1, 1);
    const bool shown[] = {format_.has_sign, true, format_.explicit_integer_bit, format_.fraction_bits > 0,
                          format_.padding_bits > 0};
    for (std::size_t f = 0; f < legend_.size(); ++f) {
        legend_[f]->setVisible(shown[f]);
        swatches_[f]->setVisible(shown[f]);
    }
}

void BitGrid::describeCells() {
    for (int k = 0; k < format_.width; ++k) {
        const int bit = format_.width - 1 - k;
        BitCell* cell = cells_[k];
        cell->setObjectName(QStringLiteral("bit%1").arg(bit));
        cell->setField(fieldOf(format_, bit));
        // Padding holds no part of the number: a pattern with a one there is no code.
        cell->setEnabled(bit >= format_.padding_bits);
        const QString description = describeBit(format_, bit);
        cell->setToolTip(PlainToolTip(description));
        cell->setAccessibleName(tr("bit %1").arg(number(bit)));
        cell->setAccessibleDescription(description);
    }
}

void BitGrid::setBits(UInt128 bits) {
    for (int k = 0; k < format_.width; ++k) cells_[k]->setChecked(bits.bit(format_.width - 1 - k));
}

void BitGrid::makeCurrent(int cell) {
    cells_[current_]->setFocusPolicy(Qt::ClickFocus);
    current_ = cell;
    cells_[current_]->setFocusPolicy(Qt::StrongFocus);
}

void BitGrid::step(int from, int by) {
    const int to = from + by;
    if (to < 0 || to >= format_.code_bits()) return;  // padding takes no focus
    makeCurrent(to);
    cells_[to]->setFocus(Qt::OtherFocusReason);
}

void BitGrid::paintSwatches() {
    const BitField fields[] = {BitField::sign, BitField::exponent, BitField::integer, BitField::fraction,
                               BitField::padding};
    for (std::size_t f = 0; f < swatches_.size(); ++f) {
        QPalette swatch = swatches_[f]->palette();
        swatch.setColor(QPalette::Window, FieldColour(palette(), fields[f]));
        swatches_[f]->setPalette(swatch);
    }
}

void BitGrid::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) paintSwatches();
    QWidget::changeEvent(event);
}

}  // namespace tavolix::window
