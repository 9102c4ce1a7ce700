#include "inspector_window.hpp"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "buffer_window.hpp"
#include "decimal_point.hpp"
#include "inspector_bits.hpp"
#include "inspector_codes.hpp"
#include "inspector_copyable.hpp"
#include "inspector_data_lines.hpp"
#include "inspector_quick.hpp"
#include "inspector_settings.hpp"
#include "inspector_table.hpp"
#include "inspector_text.hpp"
#include "inspector_value_panel.hpp"
#include "inspector_worker.hpp"
#include "number_font.hpp"

namespace tavolix::window {
namespace {

// Room kept above and below a field scrolled into view, so that its
// neighbours show it is not the last.
constexpr int kFieldMargin = 6;

// A described format's field shows this many characters before it scrolls.
constexpr int kCustomFormatChars = 24;

// A message quotes at most this much of a description: a text pasted may
// run to megabytes, which a label would lay out again at every keystroke.
constexpr qsizetype kMessageChars = 400;

// The chooser's entry that shows the field for a format described by name.
const QString kCustomEntry = QStringLiteral("custom");

template <typename W>
W* named(W* widget, const char* name, const QString& spoken) {
    widget->setObjectName(QLatin1String(name));
    widget->setAccessibleName(spoken);
    return widget;
}

QLabel* caption(const QString& text, QWidget* buddy, QWidget* parent) {
    QLabel* label = PlainLabel(text, parent);
    label->setObjectName(buddy->objectName() + QStringLiteral("Label"));
    label->setBuddy(buddy);
    return label;
}

}  // namespace

InspectorWindow::InspectorWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("inspectorWindow"));
    setWindowTitle(tr("Tavolix inspector"));
    setAccessibleName(windowTitle());
    setWindowIcon(QIcon(QStringLiteral(":/tavolix/tavolix.png")));
    worker_ = new InspectorWorker(this);
    createControls();
    restoreSettings();
    connectSignals();
    refresh();
}

// A window of the main window's goes when the program ends, unhidden: its
// size is kept here then.
InspectorWindow::~InspectorWindow() {
    if (isVisible()) saveSettings();
}

// Built in reading order: the Tab chain follows the order of creation, and
// the captions and layouts come after every control.
void InspectorWindow::createControls() {
    createNumberChoices();
    createPages();
    QLayout* choices = layOutNumberChoices();
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(createMenu());
    layout->addLayout(choices);
    layout->addWidget(pages_, 1);
}

// The way to the windows beside this one.
QMenuBar* InspectorWindow::createMenu() {
    auto* bar = named(new QMenuBar(this), "inspectorMenu", tr("Menu"));
    QMenu* windows = bar->addMenu(tr("&Window"));
    QAction* numbers = windows->addAction(tr("&Many numbers\u2026"), this, &InspectorWindow::openManyNumbers);
    numbers->setObjectName(QStringLiteral("manyNumbersAction"));
    numbers->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    numbers->setToolTip(tr("A whole buffer or tensor file, a row a number"));
    return bar;
}

BufferWindow* InspectorWindow::openManyNumbers() {
    if (numbers_ == nullptr) {
        numbers_ = new BufferWindow(this);
        numbers_->setInspector(this);
    }
    numbers_->show();
    numbers_->raise();
    numbers_->activateWindow();
    return numbers_;
}

// The number, its format, and how it is converted.
void InspectorWindow::createNumberChoices() {
    input_ = named(new QLineEdit(this), "numberInput", tr("Number"));
    input_->setFont(NumberFont());
    input_->setClearButtonEnabled(true);
    TakeAnyLength(input_);
    input_->setPlaceholderText(tr("0.1, 3FB999999999999A, 0x1.8p+3, 1.5f"));
    format_ = named(new QComboBox(this), "formatChooser", tr("Format"));
    fillFormatChooser();
    custom_ = named(new QLineEdit(this), "customFormatInput", tr("Custom format"));
    custom_->setFont(NumberFont());
    TakeAnyLength(custom_);
    custom_->setPlaceholderText(tr("e5m10, e4m3,bias=8,nan=negzero"));
    custom_->setToolTip(
        tr("eXmY, with fn, fnu or fnuz, then bias=N, nan=ieee|allones|negzero|none, "
           "sign=yes|no, subnormals=yes|no, container=N after commas"));
    // Room for a description with a few settings, "e4m3,bias=8,nan=negzero".
    custom_->setMinimumWidth(CopyableLine::fieldWidth(kCustomFormatChars));
    custom_->hide();
    rounding_ = named(new QComboBox(this), "roundingChooser", tr("Rounding direction"));
    // The engine's titles, translated in the window's own context.
    for (const RoundingChoice& r : Roundings()) rounding_->addItem(tr(r.shown), QString::fromLatin1(r.name));
    overflow_ = named(new QComboBox(this), "overflowChooser", tr("Overflow policy"));
    for (const Overflow o : {Overflow::format, Overflow::saturate}) {
        overflow_->addItem(EngineWords(OverflowChoiceText(o)), QString::fromLatin1(OverflowName(o)));
    }
    reading_label_ = named(PlainLabel({}, this), "readingLabel", tr("How the number was read"));
    reading_label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    reading_label_->setWordWrap(true);
    // Beside the choosers it speaks of, on their line: gone, it moves nothing.
    main_note_ = named(PlainLabel(tr("as the main window reads it"), this), "mainWindowNote",
                       tr("How the main window reads its number"));
    main_note_->setToolTip(
        tr("The main window reads its number as a binary64, to nearest with ties to even, "
           "infinity past the largest double"));
    main_note_->setAccessibleDescription(main_note_->toolTip());
    // Never wider than the room the line has: cut rather than widen the window.
    main_note_->setMinimumWidth(1);
    main_note_->hide();
}

// Every preset group by group, under its title, then "Custom…".
void InspectorWindow::fillFormatChooser() {
    format_->setMaxVisibleItems(30);  // every group at once on a common screen
    auto* entries = qobject_cast<QStandardItemModel*>(format_->model());
    for (const FormatGroup& group : FormatGroups()) {
        // The group's title: bold, and passed over by the keys and the mouse.
        format_->addItem(EngineWords(group.title));
        QStandardItem* title = entries->item(format_->count() - 1);
        title->setFlags(Qt::NoItemFlags);
        QFont bold = format_->font();
        bold.setBold(true);
        title->setFont(bold);
        for (const FloatFormat* f : group.formats) {
            format_->addItem(QString::fromLatin1(f->name), QString::fromLatin1(f->name));
            format_->setItemData(format_->count() - 1, QString::fromLatin1(f->alias), Qt::ToolTipRole);
        }
    }
    format_->insertSeparator(format_->count());
    format_->addItem(tr("Custom\u2026"), kCustomEntry);
}

// The results -- the bits above the views -- or, in their place, why there
// are none.
void InspectorWindow::createPages() {
    pages_ = named(new QStackedWidget(this), "pages", tr("Results"));
    results_ = named(new QWidget(pages_), "resultsPage", tr("Results"));
    QGroupBox* bitsBox = createBitsBox(results_);
    createViewTabs(results_);

    message_ = named(PlainLabel({}, pages_), "messageLabel", tr("Message"));
    message_->setWordWrap(true);
    message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    message_->setMargin(12);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pages_->addWidget(results_);
    pages_->addWidget(message_);

    auto* resultsLayout = new QVBoxLayout(results_);
    resultsLayout->setContentsMargins(0, 0, 0, 0);
    resultsLayout->addWidget(bitsBox);
    resultsLayout->addWidget(tabs_, 1);
}

// The pattern's bits, and the buttons that step to its neighbours.
QGroupBox* InspectorWindow::createBitsBox(QWidget* parent) {
    auto* box = named(new QGroupBox(tr("&Bits"), parent), "bitsGroup", tr("Bits"));
    bits_ = new BitGrid(box);
    nextDown_ = named(new QPushButton(tr("Next do&wn"), box), "nextDownButton", tr("Next down"));
    nextUp_ = named(new QPushButton(tr("Next &up"), box), "nextUpButton", tr("Next up"));
    negate_ = named(new QPushButton(tr("Ne&gate"), box), "negateButton", tr("Negate"));
    negate_->setToolTip(tr("Flip the sign bit"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(nextDown_);
    buttons->addWidget(nextUp_);
    buttons->addWidget(negate_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(bits_);
    layout->addLayout(buttons);
    return box;
}

// The views of the number: its value, its data lines, every format, the codes.
void InspectorWindow::createViewTabs(QWidget* parent) {
    tabs_ = named(new QTabWidget(parent), "tabs", tr("Views"));
    auto* valueScroll = named(new QScrollArea(tabs_), "valueScroll", tr("Value"));
    value_ = new ValuePanel(valueScroll);
    valueScroll->setWidget(value_);
    valueScroll->setWidgetResizable(true);
    valueScroll->setFrameShape(QFrame::NoFrame);
    valueScroll->setFocusPolicy(Qt::NoFocus);  // Tab goes to its fields, which it scrolls into view
    tabs_->addTab(valueScroll, tr("&Value"));
    value_->followInTabOrder(tabs_->tabBar());
    // A field that takes the focus comes into view whole, frame and all: the
    // scroll area itself keeps only a line edit's cursor in view.
    connect(qApp, &QApplication::focusChanged, valueScroll, [valueScroll, this](QWidget*, QWidget* now) {
        if (now == nullptr || !value_->isAncestorOf(now)) return;
        const QRect field(now->mapTo(value_, QPoint(0, 0)), now->size());
        valueScroll->ensureVisible(field.center().x(), field.center().y(), 0, field.height() / 2 + kFieldMargin);
    });
    lines_ = new DataLinesPanel(tabs_);
    tabs_->addTab(lines_, tr("Data &lines"));
    table_ = new AllFormatsTable(tabs_);
    tabs_->addTab(table_, tr("&All formats"));
    codes_ = new CodesPanel(tabs_);
    tabs_->addTab(codes_, tr("&Codes"));
}

// The number and its format on the first line, how it is converted on the
// second: a described format's field takes room from the number.
QLayout* InspectorWindow::layOutNumberChoices() {
    auto* conversion = new QHBoxLayout;
    conversion->addWidget(rounding_);
    conversion->addSpacing(12);
    conversion->addWidget(caption(tr("&Overflow:"), overflow_, this));
    conversion->addWidget(overflow_);
    conversion->addSpacing(12);
    conversion->addWidget(main_note_);
    conversion->addStretch(1);
    auto* top = new QGridLayout;
    top->addWidget(caption(tr("&Number:"), input_, this), 0, 0);
    top->addWidget(input_, 0, 1);
    top->addWidget(caption(tr("&Format:"), format_, this), 0, 2);
    top->addWidget(format_, 0, 3);
    top->addWidget(custom_, 0, 4);
    top->addWidget(caption(tr("&Rounding:"), rounding_, this), 1, 0);
    top->addLayout(conversion, 1, 1, 1, 4);
    top->addWidget(reading_label_, 2, 1, 1, 4);
    top->setColumnStretch(1, 1);
    return top;
}

// Every reaction of the window, in one place.
void InspectorWindow::connectSignals() {
    connect(input_, &QLineEdit::textChanged, this, &InspectorWindow::inputChanged);
    connect(format_, &QComboBox::currentIndexChanged, this, &InspectorWindow::formatChosen);
    connect(format_, &QComboBox::activated, this, &InspectorWindow::describeIfCustom);
    connect(custom_, &QLineEdit::textChanged, this, &InspectorWindow::customFormatEdited);
    for (QComboBox* choice : {rounding_, overflow_}) {
        connect(choice, &QComboBox::currentIndexChanged, this, [this] {
            saveSettings();
            refresh();
        });
    }
    // Another choice is no longer the main window's reading.
    for (QComboBox* choice : {format_, rounding_, overflow_})
        connect(choice, &QComboBox::currentIndexChanged, main_note_, &QWidget::hide);
    connect(custom_, &QLineEdit::textEdited, main_note_, &QWidget::hide);
    connect(codes_, &CodesPanel::codeChosen, this, [this](const QString& text) { setPatternText(text); });
    connect(bits_, &BitGrid::flipRequested, this, &InspectorWindow::flipBit);
    connect(nextUp_, &QPushButton::clicked, this, [this] { showPattern(shown_.next_up); });
    connect(nextDown_, &QPushButton::clicked, this, [this] { showPattern(shown_.next_down); });
    connect(negate_, &QPushButton::clicked, this, [this] { flipBit(format().width - 1); });
    connect(lines_, &DataLinesPanel::choiceChanged, this, [this] {
        saveSettings();
        if (typed_) lines_->showLines(InspectionLines(shown_, viewChoices()));
    });
    connect(worker_, &InspectorWorker::inspected, this, &InspectorWindow::inspected);
}

// ---- Settings -------------------------------------------------------------

void InspectorWindow::restoreSettings() {
    const InspectorSettings settings = LoadInspectorSettings();
    chosen_ = &kept_.keep(settings.format);
    const bool preset = GroupOf(*chosen_) != nullptr;
    format_->setCurrentIndex(format_->findData(preset ? QString::fromLatin1(chosen_->name) : kCustomEntry));
    if (!preset) custom_->setText(QString::fromLatin1(chosen_->name));
    custom_->setVisible(!preset);
    choose(rounding_, RoundingName(settings.rounding));
    choose(overflow_, OverflowName(settings.overflow));
    lines_->setDialect(settings.dialect);
    lines_->setOrder(settings.order);
    patternFormat_ = chosen_;
    bits_->setFormat(*chosen_);
    lines_->setFormat(*chosen_);
    table_->setChosen(*chosen_);
    codes_->setFormat(*chosen_);
    // Within the screen it will show on, whatever the file says.
    const QScreen* shown = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    const QSize room = shown != nullptr ? shown->availableSize() : minimumSizeHint();
    if (const QSize size = FittedSize(settings.size, minimumSizeHint(), room); size.isValid()) {
        resize(size);
        sized_ = true;
    }
}

void InspectorWindow::saveSettings() const {
    SaveInspectorSettings({size(), format(), rounding(), overflow(), lines_->dialect(), lines_->order()});
}

// Without a size remembered, the window first shows at its wish: by then
// with the rows of the number it was opened on, if any.
void InspectorWindow::showEvent(QShowEvent* event) {
    if (!sized_) {
        sized_ = true;
        resize(InspectorWindow::sizeHint());
    }
    QWidget::showEvent(event);
}

void InspectorWindow::hideEvent(QHideEvent* event) {
    saveSettings();
    QWidget::hideEvent(event);
}

// What the layouts ask for, within the screen. A scroll area asks for little
// whatever it holds: the value page's own wish is added in its place.
QSize InspectorWindow::sizeHint() const {
    const QSize more = value_->sizeHint() - tabs_->widget(0)->sizeHint();
    QSize wanted = QWidget::sizeHint() + QSize(std::max(0, more.width()), std::max(0, more.height()));
    if (const QScreen* shown = screen()) wanted = wanted.boundedTo(shown->availableSize() * 9 / 10);
    return wanted.expandedTo(minimumSizeHint());
}

// ---- What is shown ----------------------------------------------------------

Rounding InspectorWindow::rounding() const {
    return RoundingNamed(EngineText(rounding_->currentData().toString())).value_or(Rounding::nearest_even);
}

Overflow InspectorWindow::overflow() const {
    return OverflowNamed(EngineText(overflow_->currentData().toString())).value_or(Overflow::format);
}

// A preset is chosen from its group; any other format is described by name.
void InspectorWindow::setFormat(const FloatFormat& format) {
    const FloatFormat& kept = kept_.keep(format);
    if (GroupOf(kept) != nullptr) {
        format_->setCurrentIndex(format_->findData(QString::fromLatin1(kept.name)));
        return;
    }
    format_->setCurrentIndex(format_->findData(kCustomEntry));
    custom_->setText(QString::fromLatin1(kept.name));
}

void InspectorWindow::inspect(const FloatFormat& format, const QString& text, InputReading reading) {
    setFormat(format);
    setPatternText(text, reading);
}

void InspectorWindow::choose(QComboBox* chooser, const char* name) {
    chooser->setCurrentIndex(chooser->findData(QString::fromLatin1(name)));
}

// The main window converts its decimal as an IEEE 754 double does by
// default: whatever direction or policy the inspector last had, remembered
// from another run, would show another pattern than the main window's.
void InspectorWindow::inspectAsMainWindow(const QString& text, InputReading reading) {
    const ConversionPolicy mainWindow;  // to nearest, ties to even; the format's own overflow
    choose(rounding_, RoundingName(mainWindow.rounding));
    choose(overflow_, OverflowName(mainWindow.overflow));
    inspect(kBinary64, text, reading);
    main_note_->show();  // after the choices, whose change hides it
}

// Hex digits put in by the program are the chosen format's, like typed ones.
// One reading of the new text: the text's own change is not a typed one.
void InspectorWindow::setPatternText(const QString& text, InputReading reading) {
    patternFormat_ = &format();
    reading_ = reading;  // by its look, as typed, unless the program pins it
    if (input_->text() != text) {
        settingText_ = true;
        input_->setText(text);
        settingText_ = false;
    }
    refresh();  // the same text may now be read as another format's pattern
}

char InspectorWindow::decimalSeparator() const { return DecimalPointOf(locale()); }

void InspectorWindow::changeEvent(QEvent* event) {
    // The 15-digit texts take the new separator.
    if (event->type() == QEvent::LocaleChange && input_ != nullptr) refresh();
    QWidget::changeEvent(event);
}

void InspectorWindow::inputChanged() {
    if (settingText_) return;
    patternFormat_ = &format();
    reading_ = InputReading::any;
    refresh();
}

void InspectorWindow::formatChosen() {
    const QString entry = format_->currentData().toString();
    const bool custom = entry == kCustomEntry;
    custom_->setVisible(custom);
    if (custom) {
        customFormatEdited();
        return;
    }
    formatError_.reset();
    chosen_ = PresetNamed(EngineText(entry));
    applyFormat();
}

// "Custom…" chosen by the user: what they type next is the description.
// Left on the chooser, the keys would choose a preset by its first letters.
void InspectorWindow::describeIfCustom() {
    if (format_->currentData().toString() != kCustomEntry) return;
    custom_->setFocus(Qt::OtherFocusReason);
    custom_->selectAll();
}

// The format described in the custom field, as the user types it.
void InspectorWindow::customFormatEdited() {
    if (format_->currentData().toString() != kCustomEntry) return;
    const QString text = custom_->text().trimmed();
    const ParsedFormat parsed = ParseFormat(EngineText(text));
    if (!parsed.format) {
        formatError_ = text.isEmpty() ? EngineText(custom_->placeholderText()) : parsed.error;
        refresh();
        return;
    }
    formatError_.reset();
    chosen_ = &kept_.keep(*parsed.format);
    applyFormat();
}

void InspectorWindow::applyFormat() {
    const FloatFormat& chosen = format();
    bits_->setFormat(chosen);
    lines_->setFormat(chosen);
    table_->setChosen(chosen);
    codes_->setFormat(chosen);
    saveSettings();
    refresh();
}

// Every text again from the engine. The inspections that take long go to
// the worker; the chosen format's quick part is shown meanwhile.
void InspectorWindow::refresh() {
    ++generation_;
    waiting_.clear();
    const FloatFormat& chosen = format();
    if (formatError_) {
        // The number waits for a format it can be read in.
        typed_.reset();
        codes_->showCode(std::nullopt);
        message_->setText(tr("Format: %1").arg(MiddleElided(QtText(*formatError_), kMessageChars)));
        custom_->setAccessibleDescription(message_->text());
        reading_label_->clear();
        pages_->setCurrentWidget(message_);
        emit settled();
        return;
    }
    custom_->setAccessibleDescription({});
    typed_ = ReadInspectorInput(*patternFormat_, EngineText(input_->text()), reading_);
    if (!typed_) {
        codes_->showCode(std::nullopt);
        message_->setText(UnreadText(chosen, input_->text(), reading_));
        input_->setAccessibleDescription(message_->text());
        reading_label_->clear();
        pages_->setCurrentWidget(message_);
        emit settled();
        return;
    }
    pages_->setCurrentWidget(results_);

    const InspectorInput& input = *typed_;
    // Read from the choosers once: each format below is asked with them.
    const Rounding rounding = this->rounding();
    const Overflow overflow = this->overflow();
    bool chosenInTable = false;
    for (const FormatGroup& group : FormatGroups()) {
        for (const FloatFormat* f : group.formats) {
            chosenInTable = chosenInTable || f == &chosen;
            if (TakesLong(*f, input, rounding, overflow)) {
                waiting_.push_back(f);
                table_->setPending(*f);
                continue;
            }
            if (f == &chosen) {
                const Inspection in = Inspect(*f, {rounding, overflow}, input);
                table_->setRow(AllFormatsRows({SummaryOf(in)}).front());
                showInspection(in);
            } else {
                table_->setRow(AllFormatsRows({SummarizeFormat(*f, {rounding, overflow}, input)}).front());
            }
        }
    }
    if (!chosenInTable) {
        // A format described by name has no row in the table.
        if (TakesLong(chosen, input, rounding, overflow)) {
            waiting_.push_back(&chosen);
        } else {
            showInspection(Inspect(chosen, {rounding, overflow}, input));
        }
    }
    if (waiting_.empty()) {
        emit settled();
        return;
    }
    const auto slow = std::find(waiting_.begin(), waiting_.end(), &chosen);
    if (slow != waiting_.end()) {
        showInspection(InspectShortTexts(chosen, {rounding, overflow}, input));
        std::rotate(waiting_.begin(), slow, slow + 1);  // the chosen format's first
    }
    worker_->start({generation_, rounding, overflow, input, waiting_});
}

void InspectorWindow::inspected(quint64 generation, const Inspection& in) {
    if (generation != generation_) return;  // about a text no longer there
    table_->setRow(AllFormatsRows({SummaryOf(in)}).front());
    if (SameFormat(in.format, format())) showInspection(in);
    waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(),
                                  [&](const FloatFormat* f) { return SameFormat(*f, in.format); }),
                   waiting_.end());
    if (waiting_.empty()) emit settled();
}

ViewChoices InspectorWindow::viewChoices() const {
    ViewChoices choices;
    choices.decimal_point = decimalSeparator();
    choices.dialect = lines_->dialect();
    choices.order = lines_->order();
    return choices;
}

void InspectorWindow::showInspection(const Inspection& in) {
    shown_ = in;
    const ViewChoices choices = viewChoices();
    const std::vector<ViewItem> items = InspectionItems(in, *typed_, choices);
    for (const ViewItem& item : items) {
        if (std::string_view(item.key) != "reading") continue;
        reading_label_->setText(tr("%1: %2").arg(EngineWords(item.label), QtText(item.text)));
        input_->setAccessibleDescription(reading_label_->text());
    }
    bits_->setBits(in.bits);
    codes_->showCode(in.no_code ? std::nullopt : std::optional<UInt128>(in.bits));
    value_->showItems(items);
    lines_->showLines(InspectionLines(in, choices));
    const FloatFormat& format = in.format;
    nextUp_->setEnabled(in.next_up != in.bits);
    nextDown_->setEnabled(in.next_down != in.bits);
    nextUp_->setToolTip(PlainToolTip(tr("Show the next pattern up, %1").arg(QtText(PatternHex(format, in.next_up)))));
    nextDown_->setToolTip(
        PlainToolTip(tr("Show the next pattern down, %1").arg(QtText(PatternHex(format, in.next_down)))));
}

// ---- Changing the pattern ---------------------------------------------------

// A new pattern of the chosen format: its text becomes the one typed.
void InspectorWindow::showPattern(UInt128 bits) { setPatternText(QtText(PatternInputText(format(), bits))); }

void InspectorWindow::flipBit(int bit) { showPattern(shown_.bits ^ (UInt128{1} << bit)); }

}  // namespace tavolix::window
