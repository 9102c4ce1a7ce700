/*
 * Builds the window that shows a source's bytes as rows, with a summary and a quantising report
 * beside them. Opening, dropping or pasting leads to showSource(), and from there, as from a
 * change of format, order or range, the way goes to apply(), which reads the controls again, gives
 * the model a view and starts the passes. Each pass has a BufferWorker of its own and returns a
 * function that puts its result into the widgets. The views are spans into source_, so the workers
 * are stopped before the source is replaced.
 */
#include "buffer_window.hpp"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "buffer_engine.hpp"
#include "buffer_metadata_panel.hpp"
#include "buffer_quantize_panel.hpp"
#include "buffer_summary_panel.hpp"
#include "buffer_worker.hpp"
#include "inspector_text.hpp"
#include "inspector_window.hpp"
#include "number_font.hpp"
#include "tavolix/inspection/inspection_view.hpp"

namespace tavolix::window {
namespace {

// The chooser's entry that shows the field for a type described by name.
const QString kCustomEntry = QStringLiteral("custom");

// Bytes a pass reads between two looks at whether to stop: about a
// millisecond's worth, the wait of a change made while it runs.
constexpr std::size_t kSummaryPiece = std::size_t{1} << 18;
// Patterns handed to the quantising report at a time.
constexpr std::size_t kQuantizeBatch = std::size_t{1} << 14;

// Room for the widest class name, "pseudo-denormal", and a shortest text
// of binary128, "-1.189731495357231765085759326628007e+4932".
constexpr int kClassChars = 16;
constexpr int kShortestChars = 26;
// A block's element is "zero", "number", "infinity" or "NaN".
constexpr int kBlockClassChars = 8;
// The side pane keeps at least this many digits when the rows take room
// from it: the summary's places and the quantising report's figures.
constexpr int kSideLeastChars = 64;

const char* const kSettingsGroup = "manyNumbers";

// The tensor list's room, in digits: a name cut in its middle, a dtype, a shape of two dimensions.
constexpr int kTensorListChars = 52;

// In the order of the chooser's entries, since apply() casts the chooser's index to this type. An
// entry added or moved in createChoices() has to be matched here.
enum class Order { little, big, both };

// Rows a little taller than the font's line: an underscore, low in many
// tensor names ("token_embd.weight", "Q8_0"), is drawn below the line and
// was cut off by the next row.
class RoomForUnderscores : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(0, 2);
    }
};

// Sets the object name, from which caption() builds the name of its label, and the name a screen
// reader speaks. Returning the widget lets creation and naming fit in one expression.
template <typename W>
W* named(W* widget, const char* name, const QString& spoken) {
    widget->setObjectName(QLatin1String(name));
    widget->setAccessibleName(spoken);
    return widget;
}

// The buddy needs its object name beforehand, as the label's is built from it: formatChooser gives
// formatChooserLabel. An & in the text makes the next letter a shortcut that moves the focus to
// the buddy.
QLabel* caption(const QString& text, QWidget* buddy, QWidget* parent) {
    QLabel* label = PlainLabel(text, parent);
    label->setObjectName(buddy->objectName() + QStringLiteral("Label"));
    label->setBuddy(buddy);
    return label;
}

QLineEdit* numberField(const char* name, const QString& spoken, const QString& placeholder, QWidget* parent) {
    auto* field = named(new QLineEdit(parent), name, spoken);
    field->setFont(NumberFont());
    field->setPlaceholderText(placeholder);
    // Twenty digits are needed for the largest 64-bit number, 18446744073709551615, but they also
    // let through larger ones such as 99999999999999999999. number() finds those when it converts
    // the text.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,20}")), field));
    field->setMaximumWidth(QFontMetrics(NumberFont()).horizontalAdvance(QLatin1Char('0')) * 14);
    return field;
}

// A title in a chooser: bold, passed over by the keys and the mouse.
void addTitle(QComboBox* chooser, const QString& title) {
    chooser->addItem(title);
    auto* entries = qobject_cast<QStandardItemModel*>(chooser->model());
    // The cast above holds because a QComboBox uses a QStandardItemModel unless it is given
    // another. The new entry is the last, hence count() - 1. It gets no item data, so a findData()
    // for a format's name passes it over.
    QStandardItem* item = entries->item(chooser->count() - 1);
    item->setFlags(Qt::NoItemFlags);
    QFont bold = chooser->font();
    bold.setBold(true);
    item->setFont(bold);
}

// The report of quantising every float of the view, or none when stopped.
// The accumulator's faster paths take binary32 as 32-bit words and the
// narrow formats as 16-bit ones; any other format goes as 128-bit patterns.
// Patterns that are no code of the format are left out.
std::optional<QuantizeReport> QuantizeFloats(const ElementView& view, const FloatFormat& target,
                                             ConversionPolicy policy, const ScanControl& control) {
    const FloatFormat& source = view.type.format;
    QuantizeAccumulator accumulator(source, target, policy);
    // Decided once for the whole pass, because the source format is the same for every element.
    // One of the three lists below is filled, and the other two stay empty.
    const bool words32 = SameFormat(source, kBinary32), words16 = source.width <= 16;
    std::vector<UInt128> wide;
    std::vector<std::uint32_t> words;
    std::vector<std::uint16_t> halves;
    std::size_t held = 0;
    const auto flush = [&] {
        accumulator.add(std::span<const UInt128>(wide));
        accumulator.add(std::span<const std::uint32_t>(words));
        accumulator.add(std::span<const std::uint16_t>(halves));
        wide.clear();
        words.clear();
        halves.clear();
        held = 0;
    };
    const auto take = [&](const Element& e) {
        // Tested before the casts below, which keep just the low 32 or 16 bits of the pattern.
        if (!IsCodeOf(source, e.bits)) return;
        if (words32) {
            words.push_back(static_cast<std::uint32_t>(e.bits.lo));
        } else if (words16) {
            halves.push_back(static_cast<std::uint16_t>(e.bits.lo));
        } else {
            wide.push_back(e.bits);
        }
        if (++held == kQuantizeBatch) flush();
    };
    ElementStream stream(view.options);
    const std::span<const std::uint8_t> bytes = view.bytes;
    // The stop request is looked at once a piece: 600,000 bytes are fed as 262,144, 262,144 and
    // 75,712. One stream takes all the pieces in order. When feed() returns false the loop ends
    // early, and what was taken up to then still goes into the report.
    for (std::size_t at = 0; at < bytes.size(); at += kSummaryPiece) {
        if (control.stopped()) return std::nullopt;
        control.progress(at, bytes.size());
        if (!stream.feed(bytes.subspan(at, std::min(kSummaryPiece, bytes.size() - at)), take)) break;
    }
    // Hands over the last, part-filled batch. Of 40,000 codes, two batches of 16,384 go out inside
    // the loop, and the remaining 7,232 would be missing without this call.
    flush();
    return accumulator.report();
}

}  // namespace

BufferWindow::BufferWindow(QWidget* parent) : QMainWindow(parent, Qt::Window) {
    setObjectName(QStringLiteral("bufferWindow"));
    setWindowTitle(tr("Many numbers"));
    setAccessibleName(windowTitle());
    setWindowIcon(QIcon(QStringLiteral(":/tavolix/tavolix.png")));
    setAcceptDrops(true);
    // The model and the workers come first, because createViews() and connectSignals() use them.
    // createChoices() goes before createViews(), whose layout places the controls it makes. The
    // apply() at the end finds no source yet and shows the empty state.
    model_ = new BufferTableModel(this);
    // One worker for each pass, so that a new quantising target can stop that report and leave the
    // filter and the summary running.
    filter_worker_ = new BufferWorker(this);
    summary_worker_ = new BufferWorker(this);
    quantize_worker_ = new BufferWorker(this);
    createMenus();
    createChoices();
    createViews();
    connectSignals();
    restoreSettings();
    apply();
}

// The passes read the mapped bytes: they stop before the file goes.
BufferWindow::~BufferWindow() {
    filter_worker_->stop();
    summary_worker_->stop();
    quantize_worker_->stop();
}

void BufferWindow::createMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    open_ = file->addAction(tr("&Open\u2026"), this, &BufferWindow::openChosenFile);
    open_->setObjectName(QStringLiteral("openAction"));
    open_->setShortcut(QKeySequence::Open);
    file->addSeparator();
    QAction* close = file->addAction(tr("&Close"), this, &QWidget::close);
    close->setShortcut(QKeySequence::Close);
    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    // The clipboard is read when the action fires, not here. Qt's line edits take the Paste keys
    // for themselves while they have the focus, so the shortcut reads a dump when the focus is
    // elsewhere.
    paste_ = edit->addAction(tr("&Paste a dump"), this, [this] { pasteDump(QGuiApplication::clipboard()->text()); });
    paste_->setObjectName(QStringLiteral("pasteAction"));
    paste_->setShortcut(QKeySequence::Paste);
    paste_->setToolTip(tr("Bytes pasted as text: hex, xxd, hexdump, od, GDB, a C array or a Python literal"));
    QMenu* view = menuBar()->addMenu(tr("&View"));
    exact_action_ = view->addAction(tr("&Exact values"));
    exact_action_->setObjectName(QStringLiteral("exactAction"));
    exact_action_->setCheckable(true);
    exact_action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
}

// Built in reading order: the Tab chain follows the order of creation.
void BufferWindow::createChoices() {
    file_label_ = named(PlainLabel(tr("Open a file (File > Open, or drop one here)."), this), "fileLabel", tr("File"));
    file_label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long path wraps rather than widen the window.
    file_label_->setWordWrap(true);
    file_label_->setMinimumWidth(1);
    format_ = named(new QComboBox(this), "formatChooser", tr("Format"));
    fillFormatChooser();
    custom_ = named(new QLineEdit(this), "customFormatInput", tr("Custom format"));
    custom_->setFont(NumberFont());
    custom_->setPlaceholderText(tr("e5m10, e4m3,bias=8, int16, q4_k"));
    custom_->hide();
    order_ = named(new QComboBox(this), "orderChooser", tr("Byte order"));
    // The item data is what the code works with: these keys are saved in the settings and looked
    // up with findData(), while the shown text may be translated.
    order_->addItem(tr("little-endian"), QStringLiteral("little"));
    order_->addItem(tr("big-endian"), QStringLiteral("big"));
    order_->addItem(tr("both"), QStringLiteral("both"));
    order_->setToolTip(tr("Both: the big-endian reading in columns of its own"));
    nibbles_ = named(new QComboBox(this), "nibbleChooser", tr("Nibble order"));
    // The data is the bool that apply() puts into low_nibble_first.
    nibbles_->addItem(tr("low nibble first"), true);
    nibbles_->addItem(tr("high nibble first"), false);
    nibbles_->setToolTip(tr("Which half of a byte holds the first of its two 4-bit codes"));
    offset_ = numberField("offsetInput", tr("Offset"), QStringLiteral("0"), this);
    stride_ = numberField("strideInput", tr("Stride"), tr("packed"), this);
    count_ = numberField("countInput", tr("Count"), tr("all"), this);
    filter_ = named(new QComboBox(this), "filterChooser", tr("Filter"));
    // An empty key means no filter. The others go as they are to ParseValueFilter(), except for
    // range, which tells apply() to take the text of the range field instead.
    filter_->addItem(tr("all"), QString());
    filter_->addItem(tr("NaN"), QStringLiteral("nan"));
    filter_->addItem(tr("infinity"), QStringLiteral("inf"));
    filter_->addItem(tr("subnormal"), QStringLiteral("subnormal"));
    filter_->addItem(tr("zero"), QStringLiteral("zero"));
    filter_->addItem(tr("normal"), QStringLiteral("normal"));
    filter_->addItem(tr("finite"), QStringLiteral("finite"));
    filter_->addItem(tr("range A..B"), QStringLiteral("range"));
    range_ = named(new QLineEdit(this), "rangeInput", tr("Range"));
    range_->setFont(NumberFont());
    range_->setPlaceholderText(tr("-1..1, 1e3.., ..0"));
    range_->hide();
    exact_ = named(new QCheckBox(tr("E&xact"), this), "exactCheck", tr("Exact values"));
}

// The float formats group by group, the integers and blocks, then "Custom…".
void BufferWindow::fillFormatChooser() {
    format_->setMaxVisibleItems(30);
    for (const FormatGroup& group : FormatGroups()) {
        addTitle(format_, EngineWords(group.title));
        for (const FloatFormat* f : group.formats) {
            // The name is both text and data, so that findData() can find a format by the name
            // kept in the settings or given by a tensor.
            format_->addItem(QString::fromLatin1(f->name), QString::fromLatin1(f->name));
            format_->setItemData(format_->count() - 1, QString::fromLatin1(f->alias), Qt::ToolTipRole);
        }
    }
    addTitle(format_, tr("Integers and blocks"));
    for (const std::string_view name : OtherElementTypeNames()) {
        const QString text = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
        format_->addItem(text, text);
        // Null for a name that is no block, and then the entry has no tip.
        if (const BlockLayout* layout = BlockLayoutNamed(name))
            format_->setItemData(format_->count() - 1, QString::fromLatin1(layout->title), Qt::ToolTipRole);
    }
    format_->insertSeparator(format_->count());
    // Carries a marker where the other entries carry a name. Code that reads the chooser has to
    // test for it first and then take the text of custom_.
    format_->addItem(tr("Custom\u2026"), kCustomEntry);
}

void BufferWindow::createViews() {
    splitter_ = named(new QSplitter(Qt::Horizontal, this), "splitter", tr("Views"));
    // Widgets created with the splitter as parent become its panes in the order of creation: the
    // tensors are 0, the rows 1, the side tabs 2. showSource() and fitColumns() index the sizes by
    // these numbers.
    tensor_box_ = new QWidget(splitter_);
    tensors_ = named(new QTreeWidget(tensor_box_), "tensorList", tr("Tensors"));
    tensors_->setHeaderLabels({tr("tensor"), tr("dtype"), tr("shape")});
    tensors_->setRootIsDecorated(false);
    tensors_->setUniformRowHeights(true);
    tensors_->setAllColumnsShowFocus(true);
    // Names of the same layer differ at their ends: "encoder.layer.0.….weight".
    tensors_->setTextElideMode(Qt::ElideMiddle);
    tensors_->setItemDelegate(new RoomForUnderscores(tensors_));
    auto* tensorLayout = new QVBoxLayout(tensor_box_);
    tensorLayout->setContentsMargins(0, 0, 0, 0);
    tensorLayout->addWidget(caption(tr("&Tensors:"), tensors_, tensor_box_));
    tensorLayout->addWidget(tensors_, 1);
    tensor_box_->hide();

    auto* middle = new QWidget(splitter_);
    message_ = named(PlainLabel({}, middle), "messageLabel", tr("Message"));
    message_->setWordWrap(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    message_->hide();
    table_ = named(new QTableView(middle), "rowsTable", tr("Rows"));
    table_->setModel(model_);
    table_->setFont(NumberFont());
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setWordWrap(false);
    table_->setTextElideMode(Qt::ElideRight);
    table_->verticalHeader()->hide();
    // One height for every row: the view never asks a row for its own, and
    // a million rows scroll as ten do.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(QFontMetrics(NumberFont()).height() + 6);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    auto* middleLayout = new QVBoxLayout(middle);
    middleLayout->setContentsMargins(0, 0, 0, 0);
    middleLayout->addWidget(message_);
    middleLayout->addWidget(table_, 1);

    side_ = named(new QTabWidget(splitter_), "sideTabs", tr("Summary and quantising"));
    summary_ = new BufferSummaryPanel(side_);
    side_->addTab(summary_, tr("S&ummary"));
    auto* quantizeScroll = named(new QScrollArea(side_), "quantizeScroll", tr("Quantise"));
    quantize_ = new BufferQuantizePanel(quantizeScroll);
    quantizeScroll->setWidget(quantize_);
    quantizeScroll->setWidgetResizable(true);
    quantizeScroll->setFrameShape(QFrame::NoFrame);
    side_->addTab(quantizeScroll, tr("&Quantise"));
    metadata_ = new BufferMetadataPanel(side_);
    side_->addTab(metadata_, tr("&Metadata"));
    // Hidden until showSource() meets a file whose metadata has entries.
    side_->setTabVisible(side_->indexOf(metadata_), false);
    // Width gained by enlarging the window goes to the rows, and dragging a handle cannot collapse
    // their pane.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setStretchFactor(2, 0);
    splitter_->setCollapsible(1, false);
    // Room for a tensor's name, dtype and shape, and for the summary's places.
    const int digit = QFontMetrics(NumberFont()).horizontalAdvance(QLatin1Char('0'));
    // Starting proportions more than fixed widths: QSplitter scales them to the room it really
    // has.
    splitter_->setSizes({kTensorListChars * digit, 72 * digit, 96 * digit});

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(layOutChoices());
    layout->addWidget(splitter_, 1);
    setCentralWidget(central);

    counts_ = named(PlainLabel({}, this), "countsLabel", tr("Rows"));
    filter_progress_ = named(new QProgressBar(this), "filterProgress", tr("Filtering"));
    // Thousandths, the scale on which the worker reports its progress. The summary's bar has the
    // same range.
    filter_progress_->setRange(0, 1000);
    filter_progress_->setMaximumWidth(200);
    filter_progress_->hide();
    // An ordinary status widget, covered for as long as a showMessage() text is up. The progress
    // bar is added as a permanent one and stays in view.
    statusBar()->addWidget(counts_, 1);
    statusBar()->addPermanentWidget(filter_progress_);
}

// The file on the first line; what its bytes are on the second; which of
// them on the third.
QWidget* BufferWindow::layOutChoices() {
    // The layouts below make the controls, created as children of the window, children of this
    // box. createChoices() must have run before.
    auto* box = new QWidget(this);
    auto* what = new QHBoxLayout;
    what->addWidget(caption(tr("&Format:"), format_, box));
    what->addWidget(format_);
    what->addWidget(custom_);
    what->addSpacing(12);
    what->addWidget(caption(tr("&Byte order:"), order_, box));
    what->addWidget(order_);
    what->addSpacing(12);
    what->addWidget(caption(tr("&Nibbles:"), nibbles_, box));
    what->addWidget(nibbles_);
    what->addSpacing(12);
    what->addWidget(exact_);
    what->addStretch(1);
    auto* which = new QHBoxLayout;
    which->addWidget(caption(tr("&Offset:"), offset_, box));
    which->addWidget(offset_);
    which->addSpacing(12);
    which->addWidget(caption(tr("&Stride:"), stride_, box));
    which->addWidget(stride_);
    which->addSpacing(12);
    which->addWidget(caption(tr("&Count:"), count_, box));
    which->addWidget(count_);
    which->addSpacing(12);
    which->addWidget(caption(tr("F&ilter:"), filter_, box));
    which->addWidget(filter_);
    which->addWidget(range_);
    which->addStretch(1);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(file_label_);
    layout->addLayout(what);
    layout->addLayout(which);
    return box;
}

void BufferWindow::connectSignals() {
    // setting_ is true while tensorChosen() writes several controls. Without the test each of
    // those writes would start the passes anew, with some of the choices still those of the last
    // tensor.
    const auto changed = [this] {
        if (!setting_) apply();
    };
    connect(format_, &QComboBox::currentIndexChanged, this, [this, changed] {
        const bool custom = format_->currentData().toString() == kCustomEntry;
        custom_->setVisible(custom);
        // The focus moves to the field when the user picks the entry, but not when a tensor's type
        // puts it there.
        if (custom && !setting_) custom_->setFocus(Qt::OtherFocusReason);
        changed();
    });
    connect(custom_, &QLineEdit::textChanged, this, changed);
    for (QComboBox* choice : {order_, nibbles_}) connect(choice, &QComboBox::currentIndexChanged, this, changed);
    for (QLineEdit* field : {offset_, stride_, count_, range_}) connect(field, &QLineEdit::textChanged, this, changed);
    connect(filter_, &QComboBox::currentIndexChanged, this, [this, changed] {
        range_->setVisible(filter_->currentData().toString() == QStringLiteral("range"));
        changed();
    });
    // The check box and the menu action mirror each other. toggled is emitted on a real change and
    // not on setting the same state again, so the echo ends after one step. Of the two, the box
    // alone is tied to apply(), which therefore runs once for a change made on either side.
    connect(exact_, &QCheckBox::toggled, exact_action_, &QAction::setChecked);
    connect(exact_action_, &QAction::toggled, exact_, &QCheckBox::setChecked);
    connect(exact_, &QCheckBox::toggled, this, changed);
    connect(tensors_, &QTreeWidget::currentItemChanged, this, [this] {
        if (!setting_) tensorChosen();
    });
    connect(table_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& at) { inspectRow(at.row()); });
    // Enter on the row at hand, as a double-click.
    auto* inspect = new QAction(tr("Inspect"), table_);
    inspect->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // Works while the table itself has the focus, so Enter in a text field does not open the
    // inspector.
    inspect->setShortcutContext(Qt::WidgetShortcut);
    table_->addAction(inspect);
    connect(inspect, &QAction::triggered, this, [this] {
        if (table_->currentIndex().isValid()) inspectRow(table_->currentIndex().row());
    });
    // The model resets for a new view, for a filter's result and when it is emptied, so this one
    // connection keeps the column widths and the count in step with the rows.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        fitColumns();
        showCounts();
    });
    connect(filter_worker_, &BufferWorker::progressed, filter_progress_, &QProgressBar::setValue);
    connect(summary_worker_, &BufferWorker::progressed, summary_, &BufferSummaryPanel::showProgress);
    connect(summary_, &BufferSummaryPanel::elementChosen, this, &BufferWindow::scrollToElement);
    connect(quantize_worker_, &BufferWorker::progressed, quantize_, &BufferQuantizePanel::showProgress);
    connect(quantize_, &BufferQuantizePanel::elementChosen, this, &BufferWindow::scrollToElement);
    connect(quantize_, &BufferQuantizePanel::choiceChanged, this, &BufferWindow::startQuantize);
    // The report is worked out while its page is shown.
    connect(side_, &QTabWidget::currentChanged, this, &BufferWindow::startQuantize);
}

// ---- Settings -------------------------------------------------------------

void BufferWindow::restoreSettings() {
    QSettings settings(QStringLiteral("Tavolix"), QStringLiteral("tavolix-inspector"));
    settings.beginGroup(QLatin1String(kSettingsGroup));
    const QSignalBlocker format(format_), order(order_), exact(exact_);
    const QString chosen = settings.value(QStringLiteral("format"), QStringLiteral("binary32")).toString();
    // A stored name that no entry carries is taken as a type described by hand and goes into the
    // custom field.
    const int at = format_->findData(chosen);
    if (at >= 0) {
        format_->setCurrentIndex(at);
    } else {
        format_->setCurrentIndex(format_->findData(kCustomEntry));
        custom_->setText(chosen);
        // The chooser's signals are blocked here, so its handler, which otherwise shows the field,
        // does not run.
        custom_->show();
    }
    // findData() gives -1 for a missing or unknown key, and max() turns that into entry 0,
    // little-endian.
    order_->setCurrentIndex(std::max(0, order_->findData(settings.value(QStringLiteral("order")).toString())));
    exact_->setChecked(settings.value(QStringLiteral("exact"), false).toBool());
    // The box's signals are blocked, so its link to the menu action is made good by hand.
    exact_action_->setChecked(exact_->isChecked());
    const QScreen* shown = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    const QSize size = settings.value(QStringLiteral("size")).toSize();
    if (shown != nullptr && size.isValid() && size.width() > 0 && size.height() > 0) {
        // The size is cut to the present screen, which may be smaller than the one it was saved
        // on. expandedTo() comes last, so the least size the layout needs wins over the screen's.
        resize(size.boundedTo(shown->availableSize()).expandedTo(minimumSizeHint()));
    } else {
        resize(sizeHint());
    }
}

void BufferWindow::saveSettings() const {
    QSettings settings(QStringLiteral("Tavolix"), QStringLiteral("tavolix-inspector"));
    settings.beginGroup(QLatin1String(kSettingsGroup));
    const bool custom = format_->currentData().toString() == kCustomEntry;
    // A custom type is saved as its own text and not as the marker. restoreSettings() then finds
    // no entry of that name and puts the text back into the field. Text that equals an entry's
    // name comes back as that entry.
    settings.setValue(QStringLiteral("format"), custom ? custom_->text().trimmed() : format_->currentData().toString());
    settings.setValue(QStringLiteral("order"), order_->currentData().toString());
    settings.setValue(QStringLiteral("exact"), exact_->isChecked());
    settings.setValue(QStringLiteral("size"), size());
}

void BufferWindow::closeEvent(QCloseEvent* event) {
    // apply() saves too, but the window may have been resized since it last ran.
    saveSettings();
    QMainWindow::closeEvent(event);
}

QSize BufferWindow::sizeHint() const {
    // Room for the tensors, the rows' five columns and the histogram at a readable size.
    QSize wanted(1600, 940);
    // At most nine tenths of the free screen: 1280 by 800 gives 1152 by 720. The minimum size is
    // applied after this and wins on a very small screen.
    if (const QScreen* shown = screen()) wanted = wanted.boundedTo(shown->availableSize() * 9 / 10);
    return wanted.expandedTo(minimumSizeHint());
}

// ---- The file ---------------------------------------------------------------

void BufferWindow::openChosenFile() {
    const QString path = QFileDialog::getOpenFileName(this, tr("Open a buffer or tensor file"));
    if (!path.isEmpty()) openFile(path);
}

void BufferWindow::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // Accepting here is what makes Qt deliver the drop. The first URL decides and must be a local
    // file, and any others in the same drag are ignored.
    if (!urls.isEmpty() && urls.constFirst().isLocalFile()) event->acceptProposedAction();
}

void BufferWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.constFirst().isLocalFile()) return;
    event->acceptProposedAction();
    openFile(urls.constFirst().toLocalFile());
}

bool BufferWindow::openFile(const QString& path) {
    QString error;
    std::unique_ptr<BufferSource> opened = BufferSource::Open(path, error);
    // On failure the source shown before stays, with its rows and its running passes: showSource()
    // has not been called, and only the status bar changes.
    if (!opened) {
        statusBar()->showMessage(tr("Cannot open %1: %2").arg(path, error));
        return false;
    }
    showSource(std::move(opened), path);
    return true;
}

void BufferWindow::pasteDump(const QString& text) {
    const DumpReading reading = ReadDumpText(EngineText(text));
    QString said = QtText(DumpShapeSaid(reading));
    // Lines that fit no shape do not stop the paste. The bytes that could be read are shown, and
    // the line above the choices gives the number of faults and the first of them.
    if (reading.fault_count != 0) {
        const DumpLineFault& first = reading.faults.front();
        said += tr("; lines that fit no shape: %1, the first line %2: %3")
                    .arg(reading.fault_count)
                    .arg(first.line)
                    .arg(QtText(first.reason));
    }
    // A copy, because reading ends with this function while the source has to keep its bytes.
    QByteArray bytes(reinterpret_cast<const char*>(reading.bytes.data()), static_cast<qsizetype>(reading.bytes.size()));
    showSource(BufferSource::FromBytes(std::move(bytes), tr("pasted dump")), tr("pasted dump, %1").arg(said));
}

// Replaces what the window shows, for files and pasted dumps alike. A listing of tensors fills the
// list and goes on through tensorChosen(). Without one the bytes are shown raw, under the choices
// as they stand, through apply().
void BufferWindow::showSource(std::unique_ptr<BufferSource> opened, const QString& described) {
    // Nothing reads the old bytes once they go.
    filter_worker_->stop();
    summary_worker_->stop();
    quantize_worker_->stop();
    // The model's views are spans into the old source, so it is emptied before the assignment
    // below destroys that source.
    model_->clear();
    source_ = std::move(opened);
    setWindowTitle(tr("%1 \u2013 Many numbers").arg(source_->name()));
    const std::size_t bytes = source_->bytes().size();
    // Clearing and filling the list would report one current item after another. With the signals
    // held back, tensorChosen() is called by hand once the list is complete.
    const QSignalBlocker blocker(tensors_);
    tensors_->clear();
    if (const auto& file = source_->tensors()) {
        file_label_->setText(tr("%1: %2, %n tensor(s), %3 bytes", nullptr, static_cast<int>(file->tensors.size()))
                                 .arg(described, QString::fromLatin1(TensorFileKindName(file->kind)))
                                 .arg(bytes));
        metadata_->showEntries(file->metadata);
        side_->setTabVisible(side_->indexOf(metadata_), !file->metadata.empty());
        QTreeWidgetItem* first = nullptr;
        for (std::size_t i = 0; i < file->tensors.size(); ++i) {
            const TensorInfo& t = file->tensors[i];
            auto* item =
                new QTreeWidgetItem(tensors_, {QtText(t.name), QtText(t.dtype), QtText(TensorShapeText(t.shape))});
            // The tensor's position in the file's listing, by which tensorChosen() and apply()
            // find it again whatever the columns show.
            item->setData(0, Qt::UserRole, static_cast<qulonglong>(i));
            item->setToolTip(0, QtText(t.name));
            // The first tensor of numbers is shown first, ahead of any of integers.
            const ParsedElementType type = ParseElementType(t.format);
            if (first == nullptr && type.type && type.type->kind == ElementKind::floating) first = item;
        }
        // The name at most so wide that the dtype and shape show beside it.
        for (int c = 0; c < 3; ++c) tensors_->resizeColumnToContents(c);
        const int most = 30 * QFontMetrics(font()).horizontalAdvance(QLatin1Char('x'));
        if (tensors_->columnWidth(0) > most) tensors_->setColumnWidth(0, most);
        if (tensor_box_->isHidden()) {
            // Shown again at its room, taken from the rows.
            tensor_box_->show();
            QList<int> sizes = splitter_->sizes();
            // No wider than its columns: a file of short names leaves the rest to the rows.
            int columns = 2 * tensors_->frameWidth() + tensors_->verticalScrollBar()->sizeHint().width();
            for (int c = 0; c < 3; ++c) columns += tensors_->columnWidth(c);
            const int wanted =
                std::min(kTensorListChars * QFontMetrics(NumberFont()).horizontalAdvance(QLatin1Char('0')), columns);
            // The pane is widened where it is too narrow and otherwise left alone. With 400
            // wanted, sizes of 0, 900 and 700 become 400, 500 and 700. The rows' pane is kept at 1
            // or more, so that a narrow window gives no negative size.
            if (sizes[0] < wanted) {
                sizes[1] = std::max(sizes[1] - (wanted - sizes[0]), 1);
                sizes[0] = wanted;
                splitter_->setSizes(sizes);
            }
        }
        // When no tensor is of floats, the first in the file's order is taken.
        tensors_->setCurrentItem(first != nullptr ? first : tensors_->topLevelItem(0));
        tensorChosen();
        return;
    }
    tensor_box_->hide();
    metadata_->clear();
    side_->setTabVisible(side_->indexOf(metadata_), false);
    // A file that looks like a tensor file but cannot be listed is still shown, with the reason
    // beside its name.
    const QString note = source_->tensorError().isEmpty()
                             ? tr("raw bytes: choose their format")
                             : tr("not read as a tensor file (%1): its raw bytes").arg(source_->tensorError());
    file_label_->setText(tr("%1: %2 bytes, %3").arg(described).arg(bytes).arg(note));
    apply();
}

// A tensor's own type and byte order; the choices of which elements start afresh.
void BufferWindow::tensorChosen() {
    const QTreeWidgetItem* item = tensors_->currentItem();
    if (item == nullptr || !source_ || !source_->tensors()) return;
    const TensorInfo& t = source_->tensors()->tensors[item->data(0, Qt::UserRole).toULongLong()];
    setting_ = true;
    // A type that is missing from the chooser goes into the custom field. A tensor without a
    // format of its own leaves the chooser as it was.
    if (!t.format.empty()) {
        const int at = format_->findData(QtText(t.format));
        if (at >= 0) {
            format_->setCurrentIndex(at);
        } else {
            format_->setCurrentIndex(format_->findData(kCustomEntry));
            custom_->setText(QtText(t.format));
        }
    }
    order_->setCurrentIndex(order_->findData(t.big_endian ? QStringLiteral("big") : QStringLiteral("little")));
    nibbles_->setCurrentIndex(nibbles_->findData(t.low_nibble_first));
    // These three count within one tensor's bytes, so values meant for the last tensor would pick
    // out the wrong elements of this one. The filter is kept.
    for (QLineEdit* field : {offset_, stride_, count_}) field->clear();
    setting_ = false;
    apply();
}

// ---- What is shown ----------------------------------------------------------

std::optional<std::uint64_t> BufferWindow::number(QLineEdit* field, bool& bad) const {
    // An empty field stands for its default and is no fault. Text that does not fit in 64 bits,
    // such as 18446744073709551616, sets bad. The flag is not cleared here, so apply() can pass
    // the same one through three calls and test it once.
    if (field->text().isEmpty()) return std::nullopt;
    bool ok = false;
    const qulonglong n = field->text().toULongLong(&ok);
    if (!ok) bad = true;
    return ok ? std::optional<std::uint64_t>(n) : std::nullopt;
}

void BufferWindow::showMessage(const QString& text) {
    message_->setText(text);
    message_->setVisible(!text.isEmpty());
}

// Every choice read afresh, and the rows, the filter and the summary started again.
void BufferWindow::apply() {
    // The passes under way were started for the old choices and end before any of those are
    // replaced.
    filter_worker_->stop();
    summary_worker_->stop();
    quantize_worker_->stop();
    floats_.reset();
    filter_progress_->hide();
    saveSettings();
    if (!source_) {
        model_->clear();
        summary_->showNone(tr("No buffer yet."));
        emit settled();
        return;
    }
    std::span<const std::uint8_t> bytes = source_->bytes();
    const TensorInfo* tensor = nullptr;
    if (source_->tensors()) {
        const QTreeWidgetItem* item = tensors_->currentItem();
        if (item != nullptr) tensor = &source_->tensors()->tensors[item->data(0, Qt::UserRole).toULongLong()];
        // For a tensor file the view covers the chosen tensor alone, or nothing when none is
        // chosen. Offsets then count from the start of the tensor, not of the file.
        bytes = tensor != nullptr ? source_->tensorBytes(*tensor) : std::span<const std::uint8_t>();
    }
    // The way out for choices that give no view: the rows go, the reason appears above the empty
    // table, and settled() is emitted here because no pass will follow to do it.
    const auto refuse = [this](const QString& why) {
        model_->clear();
        showMessage(why);
        summary_->showNone({});
        emit settled();
    };

    const bool custom = format_->currentData().toString() == kCustomEntry;
    const QString name = custom ? custom_->text().trimmed() : format_->currentData().toString();
    const ParsedElementType parsed = ParseElementType(EngineText(name));
    // The custom field calls apply() at each key, so a name half typed is an ordinary case and is
    // answered with a message.
    if (!parsed.type) return refuse(tr("Format: %1").arg(QtText(parsed.error)));
    const ElementType& type = *parsed.type;
    // As the command line reads a tensor's elements (a 4-bit code a void
    // byte of NumPy's, safetensors' 6-bit codes four in three bytes).
    int element_bits = type.stored_bits();
    if (tensor != nullptr && type.kind != ElementKind::block) {
        const TensorElementReading reading = TensorElementsAs(*tensor, type);
        // Zero bits mean that the tensor cannot be read as this type, and the reading carries the
        // reason.
        if (reading.element_bits == 0) return refuse(QtText(reading.refusal));
        element_bits = reading.element_bits;
    }
    bool bad = false;
    const std::optional<std::uint64_t> offset = number(offset_, bad), stride = number(stride_, bad),
                                       count = number(count_, bad);
    if (bad) return refuse(tr("Offset, stride and count are whole numbers below 2^64."));

    const bool block = type.kind == ElementKind::block;
    const bool floating = type.kind == ElementKind::floating;
    // Controls without a bearing on the type are greyed but keep their values, so they are as they
    // were when a type that uses them is chosen again.
    for (QWidget* w : {static_cast<QWidget*>(order_), static_cast<QWidget*>(stride_)}) w->setEnabled(!block);
    nibbles_->setEnabled(element_bits == 4);
    filter_->setEnabled(floating);
    range_->setEnabled(floating);
    exact_->setEnabled(!block);
    showMessage({});

    // Blocks get their rows and nothing more: no filter and no summary pass is started, so
    // settled() can be emitted at once.
    if (block) {
        BlockView view;
        view.bytes = bytes;
        view.layout = BlockLayoutNamed(type.block);
        view.offset = offset.value_or(0);
        view.count = count;
        model_->showBlocks(view);
        summary_->showNone(tr("The summary is for float formats: every value of a block is shown exactly."));
        emit settled();
        return;
    }
    // Relies on the chooser's entries standing in the order of the enum.
    const Order order = static_cast<Order>(order_->currentIndex());
    ElementView view;
    view.bytes = bytes;
    view.type = type;
    view.options.element_bits = element_bits;
    view.options.big_endian = order == Order::big;
    view.options.low_nibble_first = nibbles_->currentData().toBool();
    // For the offset and the stride an empty field and a typed 0 mean the same. The count stays
    // optional, so that empty, which means all, can be told from 0.
    view.options.offset = offset.value_or(0);
    view.options.stride = stride.value_or(0);
    view.options.count = count;
    // A code of one byte or less has no byte order to turn, so no second set of columns is made
    // for it. With both chosen, big_endian above is false and the main columns show the
    // little-endian reading.
    view.both_orders = order == Order::both && element_bits >= 16;
    view.exact = exact_->isChecked();
    // ElementView asks for options that are not refused, so this comes before the model sees them.
    if (const char* refusal = ElementStreamRefusal(view.options)) return refuse(QtText(refusal));
    // Set before showElements(), whose reset runs fitColumns() straight away, and that sizes the
    // hex columns by this format.
    shown_format_ = type.format;
    model_->showElements(view);

    const QString filter = filter_->currentData().toString();
    if (floating && !filter.isEmpty()) {
        const QString text = filter == QStringLiteral("range") ? range_->text().trimmed() : filter;
        const ParsedFilter read = ParseValueFilter(EngineText(text), type.format);
        if (!read.filter) {
            // A filter that cannot be read, such as a range half typed, hides nothing: all rows
            // stay, with the fault in the message above them.
            showMessage(tr("Filter: %1").arg(QtText(read.error)));
        } else {
            FilteredElements filtered{bytes, view.options, type.format, *read.filter};
            // No rows until the pass finds them.
            model_->keepRows(std::make_shared<KeptRows>(KeptRows{{0}, 0}), filtered);
            // Called after keepRows(), whose reset writes a count of 0 rows. startFilter() then
            // puts its own text in that place.
            startFilter(filtered);
        }
    }
    if (floating) {
        // Kept beyond this call, because startQuantize() also runs later, when the tab or the
        // panel's choices change.
        floats_ = view;
        // The summary takes in every element of the view, whatever the filter keeps. So does the
        // quantising report.
        startSummary(view);
    } else {
        summary_->showNone(tr("The summary is for float formats."));
    }
    startQuantize();
    // For integers, with the summary tab in front, no pass has been started, and so no closing
    // function would report the end.
    if (isSettled()) emit settled();
}

void BufferWindow::startFilter(const FilteredElements& filtered) {
    filter_progress_->setValue(0);
    filter_progress_->show();
    counts_->setText(tr("Filtering\u2026"));
    // The scan works on its own copy of the filter and touches no widget. What changes the window
    // is in the function it returns. A stopped scan returns an empty one, so a partial result does
    // not reach the table.
    filter_worker_->start([this, filtered](const ScanControl& control) -> std::function<void()> {
        std::optional<KeptRows> found = FindKeptRows(filtered, control);
        if (!found) return {};
        auto kept = std::make_shared<const KeptRows>(std::move(*found));
        return [this, kept, filtered] {
            filter_progress_->hide();
            // The reset that follows also replaces the filtering text with the number of rows
            // kept.
            model_->keepRows(kept, filtered);
            if (isSettled()) emit settled();
        };
    });
}

void BufferWindow::startSummary(const ElementView& view) {
    summary_->showWorking();
    const FloatFormat format = view.type.format;
    summary_worker_->start([this, view, format](const ScanControl& control) -> std::function<void()> {
        // The builder and the stream belong to this one scan. Just the finished summary is
        // captured by the function returned, so the panel is not given counts that are still
        // growing.
        SummaryBuilder builder(format);
        ElementStream stream(view.options);
        const auto add = [&](const Element& e) { builder.add(e); };
        const std::span<const std::uint8_t> bytes = view.bytes;
        for (std::size_t at = 0; at < bytes.size(); at += kSummaryPiece) {
            if (control.stopped()) return {};
            control.progress(at, bytes.size());
            if (!stream.feed(bytes.subspan(at, std::min(kSummaryPiece, bytes.size() - at)), add)) break;
        }
        return [this, summary = builder.summary(), format] {
            summary_->showSummary(summary, format);
            if (isSettled()) emit settled();
        };
    });
}

// What quantising the floats shown into the panel's target does, on the
// worker's thread. Patterns that are no code of the format are left out.
void BufferWindow::startQuantize() {
    // No report is started while the summary tab is in front. The change of tab calls this again
    // and makes up for it.
    if (side_->currentWidget() == summary_) return;
    // A new target or policy ends the report under way, whose answer would be for the old choice.
    quantize_worker_->stop();
    if (!floats_) {
        quantize_->showNone(tr("Quantising is for float formats."));
        if (isSettled()) emit settled();
        return;
    }
    QString error;
    const std::optional<FloatFormat> target = quantize_->target(error);
    // A target that cannot be read is explained in the panel, and the rows and the summary are
    // left as they are.
    if (!target) {
        quantize_->showNone(tr("Target: %1").arg(error));
        if (isSettled()) emit settled();
        return;
    }
    quantize_->showWorking();
    // The pass gets copies of the view and the policy, since floats_ and the panel's choices may
    // change while it runs.
    const ElementView view = *floats_;
    const ConversionPolicy policy = quantize_->policy();
    quantize_worker_->start(
        [this, view, target = *target, policy](const ScanControl& control) -> std::function<void()> {
            std::optional<QuantizeReport> report = QuantizeFloats(view, target, policy, control);
            if (!report) return {};
            return [this, report = std::move(*report)] {
                quantize_->showReport(report);
                if (isSettled()) emit settled();
            };
        });
}

// The passes may end in any order, so the closing function of each asks here before it emits
// settled().
bool BufferWindow::isSettled() const {
    return !filter_worker_->busy() && !summary_worker_->busy() && !quantize_worker_->busy();
}

// Widths from the font: the numbers' columns as wide as their widest text.
void BufferWindow::fitColumns() {
    const QFontMetrics metrics(table_->font());
    const int digit = metrics.horizontalAdvance(QLatin1Char('0'));
    const int margin = 2 * digit;
    const auto digits = [](std::uint64_t n) { return static_cast<int>(QString::number(n).size()); };
    const std::uint64_t last = std::max<std::uint64_t>(model_->elements(), 1);
    const std::uint64_t bytes = source_ ? source_->bytes().size() : 0;
    QHeaderView* header = table_->horizontalHeader();
    const auto& columns = model_->columns();
    // The block column is found in the block view alone, so its presence tells the two kinds of
    // view apart.
    const bool blocks = std::find(columns.begin(), columns.end(), BufferTableModel::Column::block) != columns.end();
    int wanted = 0;
    for (int c = 0; c < model_->columnCount(); ++c) {
        int chars = kShortestChars;
        switch (columns[static_cast<std::size_t>(c)]) {
            case BufferTableModel::Column::index:
            case BufferTableModel::Column::block: chars = digits(last); break;
            case BufferTableModel::Column::offset: chars = digits(bytes) + 2; break;
            case BufferTableModel::Column::hex:
            case BufferTableModel::Column::big_hex: chars = shown_format_.hex_digits() + 1; break;
            case BufferTableModel::Column::klass:
            case BufferTableModel::Column::big_class: chars = blocks ? kBlockClassChars : kClassChars; break;
            default: break;
        }
        const int title =
            QFontMetrics(header->font()).horizontalAdvance(model_->headerData(c, Qt::Horizontal).toString());
        // The wider of cells and heading decides, with two digits of margin added. For a class
        // column of 16 characters, 8 pixels a digit and a heading of 40 pixels, that is 128 + 16 =
        // 144.
        header->resizeSection(c, std::max(chars * digit, title) + margin);
        wanted += header->sectionSize(c);
    }
    // A block's seven columns are wider than the rows' pane first given:
    // it takes the room they need from the side pane, which keeps its least.
    wanted += table_->verticalScrollBar()->sizeHint().width() + 2 * table_->frameWidth();
    QList<int> sizes = splitter_->sizes();
    // The lesser of what the rows lack and what the side pane can spare. At 8 pixels a digit the
    // side keeps 512: if the rows have 600 and need 900 while the side has 700, 188 pixels move
    // and the panes become 788 and 512. Zero or a negative result means that nothing is moved.
    const int more = std::min(wanted - sizes[1], sizes[2] - kSideLeastChars * digit);
    if (more > 0) {
        sizes[1] += more;
        sizes[2] -= more;
        splitter_->setSizes(sizes);
    }
}

void BufferWindow::showCounts() {
    if (!source_) {
        counts_->clear();
        return;
    }
    // With a filter in force this is the number of rows kept, not of all the elements.
    QString text = tr("%1 rows").arg(model_->elements());
    if (model_->cutShort()) text += tr(" (the first %1 shown: move the offset for the rest)").arg(model_->rowCount());
    counts_->setText(text);
}

void BufferWindow::scrollToElement(std::uint64_t index) {
    // The summary and the report cover elements that the filter leaves out, so a place chosen
    // there may have no row. The table then stays where it is and the status bar says so for five
    // seconds.
    const std::optional<int> row = model_->rowOfElement(index);
    if (!row) {
        statusBar()->showMessage(tr("Element %1 is not among the rows the filter keeps.").arg(index), 5000);
        return;
    }
    const QModelIndex at = model_->index(*row, 0);
    table_->setCurrentIndex(at);
    table_->scrollTo(at, QAbstractItemView::PositionAtCenter);
    table_->setFocus(Qt::OtherFocusReason);
}

// ---- The inspector ----------------------------------------------------------

void BufferWindow::setInspector(InspectorWindow* inspector) { inspector_ = inspector; }

InspectorWindow* BufferWindow::inspector() const { return inspector_; }

void BufferWindow::inspectRow(int row) {
    // inspectTarget() relies on a row within the model, so the range is tested here for every
    // caller.
    if (row < 0 || row >= model_->rowCount()) return;
    // Made at first use unless setInspector() has given one, and then reused for later rows. Being
    // a child of this window, it is deleted together with it.
    if (inspector_ == nullptr) inspector_ = new InspectorWindow(this);
    const InspectTarget target = model_->inspectTarget(row);
    inspector_->inspect(target.format, target.text, target.reading);
    inspector_->show();
    inspector_->raise();
    inspector_->activateWindow();
}

}  // namespace tavolix::window
