/*
 * Offers a target format, a rounding and an overflow policy, and shows the outcome of a
 * quantisation handed to it as a report. A change to a choice emits choiceChanged; target() and
 * policy() read the controls afresh, as the choice is stored nowhere else. showWorking opens a
 * run, showProgress moves its bar, and showReport or showNone closes it. Old figures are emptied
 * at the opening and at the close. Choosing one of the worst elements emits elementChosen with its
 * index.
 */
#include "buffer_quantize_panel.hpp"

#include <cstring>

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QStandardItemModel>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "inspector_text.hpp"
#include "number_font.hpp"
#include "tavolix/exact/float_text.hpp"
#include "tavolix/format/binary64.hpp"
#include "tavolix/inspection/inspection_view.hpp"

namespace tavolix::window {
namespace {

constexpr int kIndexRole = Qt::UserRole;
// The data of the last target entry: target() reads the text field when it finds this, and takes
// the entry's data as the format's name otherwise.
const QString kCustomEntry = QStringLiteral("custom");
// The target first offered: the narrower format most buffers are cut to.
const char* const kFirstTarget = "bfloat16";

// A figure of the report, a binary64, as its shortest text.
QString figure(double value) {
    // ShortestText takes a bit pattern, so the double's bytes are copied over unchanged: 1.0
    // becomes 0x3FF0000000000000.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return QtText(ShortestText(kBinary64, UInt128{bits}));
}

}  // namespace

SvgPicture::SvgPicture(QWidget* parent) : QWidget(parent), renderer_(new QSvgRenderer(this)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    connect(renderer_, &QSvgRenderer::repaintNeeded, this, qOverload<>(&QWidget::update));
}

void SvgPicture::load(const QByteArray& svg) {
    renderer_->load(svg);
    // The size hint comes from the renderer, so the layout has to ask again. Empty bytes leave the
    // renderer invalid: the hint is then 0 by 0 and nothing is painted.
    updateGeometry();
    update();
}

QSize SvgPicture::sizeHint() const {
    // Each side is capped by itself, so 960 by 300 gives 480 by 300; paintEvent restores the
    // proportions.
    return renderer_->isValid() ? renderer_->defaultSize().boundedTo(QSize(480, 480)) : QSize(0, 0);
}

int SvgPicture::heightForWidth(int width) const {
    const QSizeF box = renderer_->viewBoxF().size();
    // A view box of 640 by 320 at width 300 gives 150. The width test keeps the division from a
    // zero.
    return renderer_->isValid() && box.width() > 0 ? static_cast<int>(width * box.height() / box.width()) : 0;
}

void SvgPicture::paintEvent(QPaintEvent*) {
    if (!renderer_->isValid()) return;
    QPainter painter(this);
    // Height is settled first and width follows from it. In a widget 300 by 100, a box of 640 by
    // 320 would want height 150, gets 100, and is drawn 200 wide from the left edge.
    const int height = std::min(this->height(), heightForWidth(width()));
    const QSizeF box = renderer_->viewBoxF().size();
    const int width = box.height() > 0 ? static_cast<int>(height * box.width() / box.height()) : this->width();
    renderer_->render(&painter, QRectF(0, 0, std::min(width, this->width()), height));
}

BufferQuantizePanel::BufferQuantizePanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("quantizePanel"));
    target_ = new QComboBox(this);
    target_->setObjectName(QStringLiteral("targetChooser"));
    target_->setAccessibleName(tr("Target format"));
    target_->setMaxVisibleItems(30);
    auto* entries = qobject_cast<QStandardItemModel*>(target_->model());
    for (const FormatGroup& group : FormatGroups()) {
        target_->addItem(EngineWords(group.title));
        // The title just added is the last row. Without flags it cannot be chosen, so it serves as
        // a heading among the formats.
        QStandardItem* title = entries->item(target_->count() - 1);
        title->setFlags(Qt::NoItemFlags);
        QFont bold = target_->font();
        bold.setBold(true);
        title->setFont(bold);
        for (const FloatFormat* f : group.formats)
            target_->addItem(QString::fromLatin1(f->name), QString::fromLatin1(f->name));
    }
    target_->insertSeparator(target_->count());
    target_->addItem(tr("Custom\u2026"), kCustomEntry);
    // Set before the signals are connected below, so building the panel emits no choiceChanged.
    target_->setCurrentIndex(target_->findData(QLatin1String(kFirstTarget)));
    custom_ = new QLineEdit(this);
    custom_->setObjectName(QStringLiteral("targetCustomInput"));
    custom_->setAccessibleName(tr("Custom target format"));
    custom_->setFont(NumberFont());
    custom_->setPlaceholderText(tr("e5m10, e4m3,bias=8"));
    custom_->hide();
    rounding_ = new QComboBox(this);
    rounding_->setObjectName(QStringLiteral("quantizeRoundingChooser"));
    rounding_->setAccessibleName(tr("Rounding direction"));
    for (const RoundingChoice& r : Roundings()) rounding_->addItem(tr(r.shown), QString::fromLatin1(r.name));
    overflow_ = new QComboBox(this);
    overflow_->setObjectName(QStringLiteral("quantizeOverflowChooser"));
    overflow_->setAccessibleName(tr("Overflow policy"));
    for (const Overflow o : {Overflow::format, Overflow::saturate})
        overflow_->addItem(EngineWords(OverflowChoiceText(o)), QString::fromLatin1(OverflowName(o)));

    state_ = PlainLabel({}, this);
    state_->setObjectName(QStringLiteral("quantizeState"));
    state_->setWordWrap(true);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("quantizeProgress"));
    // Thousandths, the unit showProgress takes.
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    progress_->hide();
    auto* figuresBox = new QWidget(this);
    figures_ = new QGridLayout(figuresBox);
    figures_->setContentsMargins(0, 0, 0, 0);
    figures_->setHorizontalSpacing(12);
    figures_->setColumnStretch(1, 1);
    figures_->setColumnStretch(3, 1);
    worst_ = new QListWidget(this);
    worst_->setObjectName(QStringLiteral("quantizeWorst"));
    worst_->setAccessibleName(tr("The worst elements"));
    worst_->setFont(NumberFont());
    worst_->setUniformItemSizes(true);
    worst_->setMinimumHeight(QFontMetrics(NumberFont()).height() * 5);
    picture_ = new SvgPicture(this);
    picture_->setObjectName(QStringLiteral("quantizeHistogram"));
    picture_->setAccessibleName(tr("Histogram of log2|x| against the target's ranges"));

    auto* choices = new QFormLayout;
    auto* into = new QHBoxLayout;
    into->addWidget(target_);
    into->addWidget(custom_, 1);
    // The target's row holds a layout, for which the form sets no buddy by itself, so each label
    // is given the control its mnemonic key moves to.
    const auto caption = [this](const QString& text, QWidget* buddy) {
        QLabel* label = PlainLabel(text, this);
        label->setBuddy(buddy);
        return label;
    };
    choices->addRow(caption(tr("&Into:"), target_), into);
    choices->addRow(caption(tr("&Rounding:"), rounding_), rounding_);
    choices->addRow(caption(tr("O&verflow:"), overflow_), overflow_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(state_);
    layout->addWidget(progress_);
    layout->addWidget(figuresBox);
    layout->addWidget(picture_);
    layout->addWidget(PlainLabel(tr("The worst (click to show the row):"), this));
    layout->addWidget(worst_, 1);

    connect(target_, &QComboBox::currentIndexChanged, this, [this] {
        // The field's visibility is brought up to date before listeners hear of the change. Its
        // text stays when another target is chosen, and target() then ignores it.
        custom_->setVisible(target_->currentData().toString() == kCustomEntry);
        emit choiceChanged();
    });
    connect(custom_, &QLineEdit::textChanged, this, &BufferQuantizePanel::choiceChanged);
    for (QComboBox* choice : {rounding_, overflow_})
        connect(choice, &QComboBox::currentIndexChanged, this, &BufferQuantizePanel::choiceChanged);
    // A click serves the mouse and activation the keyboard; both hand on the element index stored
    // with the line, not the line's position in the list.
    const auto chosen = [this](QListWidgetItem* item) { emit elementChosen(item->data(kIndexRole).toULongLong()); };
    connect(worst_, &QListWidget::itemClicked, this, chosen);
    connect(worst_, &QListWidget::itemActivated, this, chosen);
}

std::optional<FloatFormat> BufferQuantizePanel::target(QString& error) const {
    const bool custom = target_->currentData().toString() == kCustomEntry;
    // Listed formats go through the same parser as typed ones, by name. `error` is written only on
    // failure, so a caller's text survives a success.
    const ParsedFormat parsed =
        ParseFormat(EngineText(custom ? custom_->text().trimmed() : target_->currentData().toString()));
    if (!parsed.format) error = QtText(parsed.error);
    return parsed.format;
}

ConversionPolicy BufferQuantizePanel::policy() const {
    return {RoundingNamed(EngineText(rounding_->currentData().toString())).value_or(Rounding::nearest_even),
            OverflowNamed(EngineText(overflow_->currentData().toString())).value_or(Overflow::format)};
}

void BufferQuantizePanel::clearFigures() {
    // takeAt hands over the layout item but not its widget, which belongs to the box around the
    // grid, so both are deleted. Taking index 0 until null empties the grid whatever its count.
    while (QLayoutItem* item = figures_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    worst_->clear();
    picture_->load({});
    picture_->hide();
}

void BufferQuantizePanel::showWorking() {
    state_->setText(tr("Quantising\u2026"));
    progress_->setValue(0);
    progress_->show();
    clearFigures();
}

void BufferQuantizePanel::showProgress(int permille) { progress_->setValue(permille); }

void BufferQuantizePanel::showNone(const QString& why) {
    state_->setText(why);
    progress_->hide();
    clearFigures();
}

void BufferQuantizePanel::showReport(const QuantizeReport& r) {
    progress_->hide();
    // Lines are counted from 0 again for each report, so the old labels must leave the grid first.
    clearFigures();
    state_->setText(tr("%1 into %2").arg(QString::fromLatin1(r.source.name), QString::fromLatin1(r.target.name)));
    // Each figure's label named by the report's key, for the tests and the screen readers.
    // The counts in the first two columns, the errors in the next two.
    int counts = 0, errors = 0;
    const auto row = [this, &counts, &errors](const char* key, const QString& label, const QString& value) {
        const bool error =
            std::strstr(key, "error") != nullptr || std::strcmp(key, "rmse") == 0 || std::strcmp(key, "qsnr_db") == 0;
        QLabel* shown = PlainLabel(value, this);
        shown->setObjectName(QStringLiteral("figure_") + QLatin1String(key));
        shown->setAccessibleName(label);
        shown->setFont(NumberFont());
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
        const int line = error ? errors++ : counts++;
        figures_->addWidget(PlainLabel(label, this), line, error ? 2 : 0);
        figures_->addWidget(shown, line, error ? 3 : 1);
    };
    row("count", tr("count:"), QString::number(r.count));
    row("exact", tr("exact:"), QString::number(r.exact));
    row("rounded", tr("rounded:"), QString::number(r.rounded));
    row("overflowed", tr("overflowed:"), QString::number(r.overflowed));
    row("saturated", tr("saturated:"), QString::number(r.saturated));
    row("flushed_to_zero", tr("flushed to zero:"), QString::number(r.flushed_to_zero));
    row("subnormal", tr("subnormal:"), QString::number(r.subnormal));
    row("nan", tr("NaN:"), tr("%1 in, %2 stored").arg(r.nan_in).arg(r.nan_out));
    row("max_abs_error", tr("max abs error:"), figure(r.max_abs_error));
    row("max_rel_error", tr("max rel error:"), figure(r.max_rel_error));
    row("rmse", tr("RMSE:"), figure(r.rmse));
    row("qsnr_db", tr("QSNR:"), tr("%1 dB").arg(figure(r.qsnr_db)));
    row("mean_ulp_error", tr("mean ulp error:"), figure(r.mean_ulp_error));
    for (const QuantizeWorst& w : r.worst) {
        // Given worst_ as parent, the item adds itself to the end of the list, which then owns it.
        // The index goes in first; the three texts go in together, so a % sign in one is not taken
        // for a placeholder.
        auto* item = new QListWidgetItem(
            tr("%1: %2 stored as %3 (%4)")
                .arg(w.index)
                .arg(QtText(ShortestText(r.source, w.value)), QtText(ExactDecimalText(w.stored_value)),
                     QtText(PatternHex(r.target, w.stored))),
            worst_);
        // Stored as qulonglong, the type the click handler reads back with toULongLong.
        item->setData(kIndexRole, QVariant::fromValue<qulonglong>(w.index));
    }
    picture_->load(QByteArray::fromStdString(QuantizeHistogramSvg(r)));
    picture_->show();
}

}  // namespace tavolix::window
