/*
 * Turns a finished summary into text: a line of counts for each class that occurs, and a list of
 * places that each carry an element index. The panel scans nothing itself. Its owner calls
 * showWorking(), feeds showProgress() and ends with showSummary() or showNone(), either of which
 * hides the bar. Choosing a place emits elementChosen() with the stored index and leaves the
 * scrolling to the receiver.
 */
#include "buffer_summary_panel.hpp"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QVBoxLayout>

#include "inspector_text.hpp"
#include "number_font.hpp"
#include "tavolix/exact/float_text.hpp"

namespace tavolix::window {
namespace {

// Item data under this role holds the element's index, which add() in showSummary() writes and the
// two connections read back. The shown text is translated and not parsed.
constexpr int kIndexRole = Qt::UserRole;

}  // namespace

BufferSummaryPanel::BufferSummaryPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("summaryPanel"));
    state_ = PlainLabel({}, this);
    state_->setObjectName(QStringLiteral("summaryState"));
    state_->setWordWrap(true);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("summaryProgress"));
    // Thousandths, to match the permille of showProgress(): 250 is a quarter done.
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    progress_->hide();
    counts_ = PlainLabel({}, this);
    counts_->setObjectName(QStringLiteral("summaryCounts"));
    counts_->setFont(NumberFont());
    counts_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    places_ = new QListWidget(this);
    places_->setObjectName(QStringLiteral("summaryPlaces"));
    places_->setAccessibleName(tr("Places"));
    places_->setFont(NumberFont());
    places_->setUniformItemSizes(true);
    auto* places_label = PlainLabel(tr("Where (click to show the row):"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(state_);
    layout->addWidget(progress_);
    layout->addWidget(counts_);
    layout->addWidget(places_label);
    layout->addWidget(places_, 1);
    // A click or Enter on a place shows its row.
    connect(places_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { emit elementChosen(item->data(kIndexRole).toULongLong()); });
    connect(places_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { emit elementChosen(item->data(kIndexRole).toULongLong()); });
}

void BufferSummaryPanel::showWorking() {
    state_->setText(tr("Summing up the buffer\u2026"));
    progress_->setValue(0);
    progress_->show();
    counts_->clear();
    places_->clear();
}

void BufferSummaryPanel::showProgress(int permille) { progress_->setValue(permille); }

void BufferSummaryPanel::showNone(const QString& why) {
    state_->setText(why);
    progress_->hide();
    counts_->clear();
    places_->clear();
}

void BufferSummaryPanel::showSummary(const BufferSummary& s, const FloatFormat& format) {
    progress_->hide();
    state_->setText(tr("Elements: %1").arg(s.count));
    QStringList lines;
    for (int c = 0; c < kFloatClassCount; ++c) {
        const std::uint64_t n = s.per_class[static_cast<std::size_t>(c)];
        if (n != 0)
            lines << tr("%1: %2").arg(QString::fromLatin1(FloatClassName(static_cast<FloatClass>(c))),
                                      QString::number(n));
    }
    if (s.not_codes != 0) lines << tr("%1: %2").arg(QString::fromLatin1(kNotACode), QString::number(s.not_codes));
    counts_->setText(lines.join(QLatin1Char('\n')));

    places_->clear();
    const auto add = [this](const QString& text, std::uint64_t index) {
        // Constructing the item with places_ as its parent also appends it. The list owns it from
        // then on, and clear() deletes it.
        auto* item = new QListWidgetItem(text, places_);
        item->setToolTip(text);
        item->setData(kIndexRole, QVariant::fromValue<qulonglong>(index));
    };
    const auto number = [&](const QString& what, const std::optional<Element>& e) {
        // The optional is empty when the summary has no such number, and then the line is left
        // out.
        if (!e) return;
        add(tr("%1 %2 at %3 (%4)")
                .arg(what, QtText(ShortestText(format, e->bits)), QString::number(e->index),
                     QtText(PatternHex(format, e->bits))),
            e->index);
    };
    number(tr("smallest"), s.smallest);
    number(tr("largest"), s.largest);
    for (const std::uint64_t i : s.nan_indices) add(tr("NaN at %1").arg(i), i);
    // The index list may be shorter than the count. With 5000 NaNs and 100 indices listed, the 100
    // lines are followed by one that gives 5000 as the total, and a click on it goes to the last
    // NaN listed.
    if (s.nans > s.nan_indices.size())
        add(tr("\u2026 %1 NaNs in all").arg(s.nans), s.nan_indices.empty() ? 0 : s.nan_indices.back());
    for (const std::uint64_t i : s.infinity_indices) add(tr("infinity at %1").arg(i), i);
    if (s.infinities > s.infinity_indices.size())
        add(tr("\u2026 %1 infinities in all").arg(s.infinities),
            s.infinity_indices.empty() ? 0 : s.infinity_indices.back());
}

}  // namespace tavolix::window
