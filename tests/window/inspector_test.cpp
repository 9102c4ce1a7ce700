// The inspector window, driven with real key and mouse events. What it shows
// is held against what the engine says an inspection shows: every row of
// the value page is an item of InspectionItems, in its order, under its
// label; the data lines are InspectionLines; the table's cells are
// AllFormatsRows. TAVOLIX_INSPECTOR_STEPS sets the number of steps of the
// randomised test.
#include <algorithm>
#include <iterator>
#include <memory>
#include <random>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolButton>

#include "IEEE1.hpp"
#include "decimal_point.hpp"
#include "inspector_bits.hpp"
#include "inspector_copyable.hpp"
#include "inspector_menu.hpp"
#include "inspector_quick.hpp"
#include "inspector_text.hpp"
#include "inspector_value_panel.hpp"
#include "inspector_window.hpp"
#include "tavolix/format/float_round.hpp"
#include "tavolix/inspection/code_table.hpp"
#include "tavolix/inspection/dialects.hpp"
#include "tavolix/inspection/inspection_view.hpp"

using tavolix::FloatFormat;
using tavolix::InputReading;
using tavolix::Inspection;
using tavolix::InspectorInput;
using tavolix::ProcessorFormats;
using tavolix::Rounding;
using tavolix::UInt128;
using tavolix::ViewItem;
using tavolix::window::BitCell;
using tavolix::window::BitGrid;
using tavolix::window::CopyableLine;
using tavolix::window::InspectorWindow;
using tavolix::window::TForm1;
using tavolix::window::ValuePanel;

// Qt Test carries data columns in QVariant, so a type used with addColumn and QFETCH must be known
// to the meta-type system. The macro has to stand at global scope, before the first use of the
// type in a test.
Q_DECLARE_METATYPE(const tavolix::FloatFormat*)
Q_DECLARE_METATYPE(tavolix::Rounding)

namespace {

// The size is passed along with the pointer, so a text with a zero byte inside would not be cut
// there. Engine texts are taken as UTF-8, and engine() turns them back the same way, so a text
// survives the round trip.
QString qt(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
std::string engine(const QString& text) { return text.toUtf8().toStdString(); }

// Every preset, group by group, as the format chooser lists them.
std::vector<const FloatFormat*> presets() {
    // The pointers refer to the engine's own format objects and own nothing. The order is that of
    // the chooser, group after group; everyBitFits walks the list and the randomised test picks
    // from it by index.
    std::vector<const FloatFormat*> all;
    for (const tavolix::FormatGroup& group : tavolix::FormatGroups())
        all.insert(all.end(), group.formats.begin(), group.formats.end());
    return all;
}

// An unset variable and one that is not a number both read as 0, so these, like a negative count,
// fall back to 150 steps. A value of 2000 runs 2000 steps.
int stepCount() {
    const int steps = qEnvironmentVariableIntValue("TAVOLIX_INSPECTOR_STEPS");
    return steps > 0 ? steps : 150;
}

// The lines are put together with a newline between them and none at the end, which is how the
// window's text field and notes label hold them. No lines give an empty text, so the same
// comparison also holds for a label without notes.
QString joined(const std::vector<std::string>& lines) {
    QStringList all;
    for (const std::string& line : lines) all << qt(line);
    return all.join(QLatin1Char('\n'));
}

// The rows the value page shows: its items for people, but for the input's,
// which the window's own controls show.
std::vector<ViewItem> rowItems(const std::vector<ViewItem>& items) {
    // copy_if keeps the engine's order, and verifyRows depends on that: it compares the order of
    // this list with the order of the rows on the screen.
    std::vector<ViewItem> rows;
    std::copy_if(items.begin(), items.end(), std::back_inserter(rows),
                 [](const ViewItem& item) { return item.for_people && item.group != tavolix::ItemGroup::input; });
    return rows;
}

// A layout's size goes up one nested layout per round of events.
void layOut() {
    // A size hint travels outward one level per round, so eight rounds serve layouts nested up to
    // eight deep. Tests that measure places or widths call this after a resize or a change of
    // page; measured earlier, they would see sizes still on the move.
    for (int round = 0; round < 8; ++round) QApplication::processEvents();
}

}  // namespace

class InspectorTest : public QObject {
    Q_OBJECT

private:
    // It holds the settings files of the whole run and removes them when the test object goes.
    // Declared before the window, it is destroyed after it, so a window that stores its settings
    // on the way out still has its directory.
    QTemporaryDir settingsDir;
    // Empty while a main window is under test, since that window owns its inspector itself.
    std::unique_ptr<InspectorWindow> own;
    // This pointer owns nothing. It must be set anew or cleared whenever the owner of the window
    // goes, because nearly every helper below dereferences it without a check.
    InspectorWindow* window = nullptr;  // the one under test: the test's own, or the main window's
    // The seed is fixed, so the sequence is the same in every run. Only the randomised test draws
    // from it; another test drawing first would shift that test's steps.
    std::mt19937 rng{20260301u};

    // Looks a widget up by type and object name among all descendants of the window under test. A
    // wrong name ends the whole run through qFatal, so callers use the result unchecked. Where
    // absence is a legitimate outcome, use hasRow() or findChild itself.
    template <typename T>
    T* child(const char* name) const {
        T* found = window->findChild<T*>(QLatin1String(name));
        if (found == nullptr) qFatal("no %s", name);
        return found;
    }
    QLineEdit* input() const { return child<QLineEdit>("numberInput"); }
    QString text(const char* name) const { return child<QLineEdit>(name)->text(); }
    // A row exists only while the inspection has such an item, so a null line means "no such row"
    // here, as for error_ulps when the pattern typed is shown in its own format.
    bool hasRow(const char* key) const { return panel()->line(key) != nullptr; }
    BitGrid* grid() const { return child<BitGrid>("bitGrid"); }
    ValuePanel* panel() const { return child<ValuePanel>("valuePanel"); }
    // The page is told by its object name: "messageLabel" while there is no number to show,
    // "resultsPage" when there is one.
    QString shownPage() const { return child<QStackedWidget>("pages")->currentWidget()->objectName(); }

    // Builds a fresh window, which reads the stored settings as it starts. A test that reopens
    // must destroy the old window first: make_unique builds the new one before the assignment
    // destroys the old, and settings stored at that point would come too late.
    void open() {
        own = std::make_unique<InspectorWindow>();
        window = own.get();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->activateWindow();
        // Focus exists only in the active window. Without this wait QApplication::focusWidget()
        // may be null, and the tests that send their keys to it would fail by timing alone.
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

    // The text of the test's row typed in its format, the window at its size.
    const FloatFormat* typeInAtSize() {
        // QFETCH looks columns up by name in the current data row, so a test calling this must
        // have columns "format", "typed" and "size" of exactly these types.
        QFETCH(const FloatFormat*, format);
        QFETCH(QString, typed);
        QFETCH(QSize, size);
        // The text goes in before the resize, so the rows it brings are there when the layout
        // settles at the asked size.
        typeIn(*format, typed);
        window->resize(size);
        layOut();
        return format;
    }

    // The long texts come from the worker thread.
    void settle() { QTRY_VERIFY_WITH_TIMEOUT(window->isSettled(), 60000); }

    // The old text is removed with Backspace and the new one arrives character by character, as
    // from a keyboard. The window thus passes through each prefix: for "1e-4940" it sees "1", then
    // "1e", then "1e-" and so on, before settle() waits for the last one.
    void type(const QString& text) {
        input()->setFocus();
        input()->selectAll();
        QTest::keyClick(input(), Qt::Key_Backspace);
        QTest::keyClicks(input(), text);
        settle();
    }

    // A format chosen, then a text typed in it.
    void typeIn(const FloatFormat& format, const QString& text) {
        // The format comes first because hex digits belong to the format in force when they are
        // typed. Typed before the switch, "3C00" would be read in the old format and then
        // converted, if it were read at all.
        chooseFormat(format);
        type(text);
    }

    // A chooser set with the keys, as a person does it.
    void choose(const char* name, const QString& data) {
        // The entry is found by its data, not its visible text, so a test does not depend on the
        // wording in the list. From entry 0 to entry 3 it takes three presses of Down when no
        // entry between is disabled.
        auto* box = child<QComboBox>(name);
        const int wanted = box->findData(data);
        QVERIFY2(wanted >= 0, qPrintable(data));
        // Each press changes the choice, so the window also goes through the entries on the way.
        // Only the state at the end is checked.
        box->setFocus();
        // The keys pass over disabled entries: as many presses as entries at most.
        for (int i = 0; i < box->count() && box->currentIndex() < wanted; ++i) QTest::keyClick(box, Qt::Key_Down);
        // At most this loop or the one above moves towards an enabled entry. The count bounds
        // both, so a chooser that stops reacting to keys ends in the comparison below rather than
        // in an endless loop.
        for (int i = 0; i < box->count() && box->currentIndex() > wanted; ++i) QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(box->currentIndex(), wanted);
        settle();
    }
    // The engine's format name is the data of the chooser's entry. A format without an entry, such
    // as a described one, cannot be chosen this way and fails in choose().
    void chooseFormat(const FloatFormat& format) { choose("formatChooser", QString::fromLatin1(format.name)); }
    void chooseRounding(Rounding rounding) { choose("roundingChooser", QString::fromLatin1(RoundingName(rounding))); }

    // The button is clicked at its centre. The name is only read during the call, so a caller may
    // pass qPrintable() of a temporary string.
    void click(const char* button) {
        QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
        settle();
    }
    // Bits are counted from the least significant one, 0, up to the width less one, as the shifts
    // in bitsShown() count them.
    void clickBit(int bit) {
        BitCell* cell = grid()->cellOf(bit);
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
        settle();
    }

    // Reads the pattern off the cells alone, without asking the window for its bits, so that
    // verifyAgainstEngine can hold the grid and the window against the engine separately. With
    // only cells 0 and 2 checked the result is 1 | 4 = 5.
    UInt128 bitsShown() const {
        UInt128 bits;
        for (int bit = 0; bit < window->format().width; ++bit) {
            // The one must be a UInt128 before it is shifted: a plain int could not reach bit 63,
            // let alone bit 127.
            if (grid()->cellOf(bit)->isChecked()) bits = bits | (UInt128{1} << bit);
        }
        return bits;
    }

    // The choices beside the number, as the window's controls show them.
    tavolix::ViewChoices choicesShown() const {
        // Dialect and byte order are taken from the choosers and the decimal point from the
        // window's locale. The engine is then asked with exactly what a person sees chosen, and a
        // window that ignores one of its controls no longer agrees with it.
        tavolix::ViewChoices choices;
        choices.decimal_point = tavolix::window::DecimalPointOf(window->locale());
        choices.dialect = tavolix::DialectNamed(engine(child<QComboBox>("dialectChooser")->currentData().toString()));
        choices.order = tavolix::ByteOrderNamed(engine(child<QComboBox>("byteOrderChooser")->currentData().toString()));
        return choices;
    }

    // The rows of the value page in the order a person reads them: down each
    // column of boxes, the left column first.
    QList<CopyableLine*> rowsOnScreen() const {
        // Rows made while another page is shown have their places once the
        // value page is: look at it, then go back.
        auto* tabs = child<QTabWidget>("tabs");
        // Kept so that the page can be put back at the end. Calls from verifyAgainstEngine happen
        // in the middle of tests that have opened another tab, and those tests go on using it.
        const int page = tabs->currentIndex();
        tabs->setCurrentIndex(0);
        layOut();
        QList<CopyableLine*> rows;
        for (CopyableLine* row : panel()->findChildren<CopyableLine*>()) {
            // Visibility is asked relative to the panel, so a row that is itself hidden drops out,
            // whatever the state of the windows around the panel.
            if (row->isVisibleTo(panel())) rows << row;
        }
        const auto place = [this](const CopyableLine* row) {
            // Pairs compare by their first part, then by the second. The first is the left edge of
            // the row's box, shared by all rows in it; the second is the height within the panel.
            // A row at (10, 300) therefore comes before one at (400, 20).
            return std::pair(row->parentWidget()->x(), row->mapTo(panel(), QPoint(0, 0)).y());
        };
        std::sort(rows.begin(), rows.end(), [&](auto* a, auto* b) { return place(a) < place(b); });
        // Restored before returning, so the caller finds the tab it had chosen.
        tabs->setCurrentIndex(page);
        return rows;
    }

    // The engine's items for the input as the window read it.
    std::vector<ViewItem> engineItems(const Inspection& in, const InspectorInput& typed) const {
        // The typed input goes in beside the inspection because some items tell of the text
        // itself, such as how it was read.
        return tavolix::InspectionItems(in, typed, choicesShown());
    }
    // The rows the engine gives a text typed in `format`, read by its look.
    std::vector<ViewItem> engineRows(const FloatFormat& format, const QString& typed) const {
        // For tests that need the expected rows without going through verifyAgainstEngine. Inspect
        // gets no overflow choice here, so callers leave the overflow chooser as it starts and
        // pass the format the window shows.
        const auto input = tavolix::ReadInspectorInput(format, engine(typed), InputReading::any);
        // A text that cannot be read is a mistake in the test's own data, so the run stops.
        // QVERIFY cannot stand in a function that returns a value, since it returns without one on
        // failure.
        if (!input) qFatal("not read: %s", qPrintable(typed));
        return rowItems(engineItems(tavolix::Inspect(format, window->rounding(), *input), *input));
    }

    // Everything the window shows against the engine's inspection of the
    // input, read with hex digits as a pattern of `patternFormat`.
    void verifyAgainstEngine(const FloatFormat& patternFormat, InputReading reading = InputReading::any) {
        const FloatFormat& format = window->format();
        const auto typed = tavolix::ReadInspectorInput(patternFormat, engine(input()->text()), reading);
        if (!typed) {
            QCOMPARE(shownPage(), QStringLiteral("messageLabel"));
            // Nothing typed is no refusal: the page says what to type.
            const QString message = child<QLabel>("messageLabel")->text();
            if (input()->text().trimmed().isEmpty()) {
                QVERIFY(message.startsWith(QStringLiteral("Type a decimal number")));
                return;
            }
            const auto refusal = tavolix::RefusalOf(format, engine(input()->text()), reading);
            QVERIFY(message.contains(qt(refusal.message)));
            return;
        }
        QCOMPARE(shownPage(), QStringLiteral("resultsPage"));
        const Inspection in = tavolix::Inspect(format, {window->rounding(), window->overflow()}, *typed);
        QCOMPARE(bitsShown(), in.bits);
        QCOMPARE(window->bits(), in.bits);
        QCOMPARE(child<QPushButton>("nextUpButton")->isEnabled(), in.next_up != in.bits);
        QCOMPARE(child<QPushButton>("nextDownButton")->isEnabled(), in.next_down != in.bits);

        const std::vector<ViewItem> items = engineItems(in, *typed);
        const auto reading_item = std::find_if(items.begin(), items.end(),
                                               [](const ViewItem& item) { return item.key == std::string("reading"); });
        QVERIFY(reading_item != items.end());
        QCOMPARE(child<QLabel>("readingLabel")->text(),
                 qt(reading_item->label) + QStringLiteral(": ") + qt(reading_item->text));
        verifyRows(rowItems(items));

        const tavolix::DataLinesView lines = tavolix::InspectionLines(in, choicesShown());
        QCOMPARE(child<QPlainTextEdit>("dataLinesText")->toPlainText(), joined(lines.lines));
        const auto* notes = child<QLabel>("dataLinesNotes");
        QCOMPARE(notes->text(), joined(lines.notes));
        QCOMPARE(notes->isVisibleTo(notes->parentWidget()), !lines.notes.empty());

        const auto rows =
            tavolix::AllFormatsRows(tavolix::SummarizeAllFormats({window->rounding(), window->overflow()}, *typed));
        const QTableWidget* table = child<QTableWidget>("allFormatsTable");
        // Each group under its title, a row of its own across the columns.
        std::size_t next = 0;
        const tavolix::FormatGroup* group = nullptr;
        for (int row = 0; row < table->rowCount(); ++row) {
            QVERIFY(next < rows.size());
            if (rows[next].group != group) {
                group = rows[next].group;
                QCOMPARE(table->columnSpan(row, 0), table->columnCount());
                QCOMPARE(table->item(row, 0)->text(), qt(group->title));
                continue;
            }
            for (int column = 0; column < table->columnCount(); ++column) {
                const std::size_t c = std::size_t(column);
                QCOMPARE(table->item(row, column)->text(), qt(rows[next].cells[c]));
                if (column > 0) QCOMPARE(table->item(row, column)->toolTip(), qt(rows[next].exact[c]));
            }
            ++next;
        }
        QCOMPARE(next, rows.size());
    }

    // A row per item, in the items' order, named after the key, under the
    // item's label; the text as shown, the whole one behind Copy.
    void verifyRows(const std::vector<ViewItem>& items) {
        // The rows come sorted by where they are on the screen, so what is compared is the order a
        // person reads, not the order in which the widgets were made.
        const QList<CopyableLine*> rows = rowsOnScreen();
        QStringList shown, expected;
        for (const CopyableLine* row : rows) shown << row->edit()->objectName();
        for (const ViewItem& item : items) expected << ValuePanel::widgetName(item.key) + QStringLiteral("Text");
        // The names are compared before anything else, as this also proves the two lists equally
        // long. The loop below indexes rows by the position in items and relies on it. A key such
        // as error_ulps appears here as errorUlpsText.
        QCOMPARE(shown, expected);
        for (std::size_t i = 0; i < items.size(); ++i) {
            const ViewItem& item = items[i];
            const CopyableLine* row = rows[qsizetype(i)];
            const QString name = ValuePanel::widgetName(item.key);
            const auto* label = panel()->findChild<QLabel*>(name + QStringLiteral("Label"));
            QVERIFY2(label != nullptr, item.key);
            QCOMPARE(label->text(), qt(item.label) + QLatin1Char(':'));
            // The engine fills `exact` only when the text shown is a shortened one, and only then
            // has the row a button to show the rest.
            QCOMPARE(row->wholeButton()->isVisibleTo(panel()), !item.exact.empty());
            // The button keeps its state between inspections, so a row may rightly show the long
            // text. Which of the two is expected follows from the button, not from the item alone.
            QCOMPARE(row->text(), row->wholeButton()->isChecked() ? qt(item.whole()) : qt(item.text));
            // What Copy hands out does not depend on the button: it is the whole text in either
            // state.
            QCOMPARE(row->wholeText(), qt(item.whole()));
        }
    }

    // The main window as form_test.cpp opens it: no reminder on that day.
    std::unique_ptr<TForm1> openForm() {
        // The test's own window goes first, so that it cannot compete with the main window for
        // activation. The plain pointer is cleared at once, since it pointed to that window;
        // inspectFrom() sets it again.
        own.reset();
        window = nullptr;
        auto form = std::make_unique<TForm1>();
        // A fixed day makes the start of the main window independent of the date on which the
        // tests run.
        form->setClock([] { return QDate(2013, 1, 1); });
        // Message boxes are swallowed, because a modal one would wait for an answer that no test
        // gives.
        form->setMessageBoxShower([](QMessageBox::Icon, const QString&, const QString&) {});
        // With the C locale, the main window's texts do not change with the regional settings of
        // the machine.
        form->setLocaleSource([] { return QLocale::c(); });
        form->show();
        // qFatal, not QVERIFY, because this function returns the form: the macro's bare return
        // would not compile here.
        if (!QTest::qWaitForWindowExposed(form.get())) qFatal("the main window is not shown");
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get())) qFatal("the main window is not active");
        return form;
    }

    // Ctrl+I in one of the main window's fields: its inspector is then the
    // one under test.
    void inspectFrom(TForm1& form, QLineEdit* field) {
        // The main window itself, not its inspector: a window counts as
        // active while a window of its own is.
        form.activateWindow();
        // Activation is up to the window system and comes later, hence the repeated try. The cast
        // gives both sides one type, which the comparison needs. It matters most on a second call,
        // when the inspector opened by the first is the active window.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&form));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_I, Qt::ControlModifier);
        // The inspector is a child of the form, which owns it. Tests keep the form alive for as
        // long as they use `window`, and must not touch the pointer after the form is gone.
        window = form.findChild<InspectorWindow*>();
        QVERIFY(window != nullptr);
        QVERIFY(window->isVisible());
        settle();
    }

    // A picture of red, in a file of the test's own: shown, it would show.
    QString redPicture() const {
        const QString path = settingsDir.filePath(QStringLiteral("red.png"));
        QImage red(40, 40, QImage::Format_RGB32);
        red.fill(Qt::red);
        if (!red.save(path)) qFatal("red.png not saved");
        return path;
    }

    // Types into one of the main window's fields, as its user does.
    static void typeInto(QLineEdit* field, const QString& text) {
        // Unlike type(), this does not wait for the worker. A test that uses it on the inspector's
        // own custom format field has to call settle() afterwards, or a helper such as choose()
        // that does.
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

private slots:
    void initTestCase() {
        // Runs once before all tests. The paths must be set before the first QSettings object is
        // made, because existing objects keep the path they started with.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(settingsDir.isValid());
        // Both formats are redirected, so it does not matter which of them a window asks for.
        // settingsAreRemembered checks that the file really lands in this directory.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    }

    // Every test starts from the defaults.
    void init() {
        // The temporary object ends with the statement and writes the cleared state before open()
        // builds a window that reads it. In the other order a format chosen by the last test would
        // still be in force.
        QSettings(QStringLiteral("Tavolix"), QStringLiteral("tavolix-inspector")).clear();
        open();
    }
    void cleanup() {
        // Tests with a main window hold it in a local variable, so it and its inspector are
        // already gone when this runs. The pointer may only be cleared here, not used.
        window = nullptr;
        own.reset();
    }

    void startsWithAMessageAndBinary64() {
        QCOMPARE(window->windowTitle(), QStringLiteral("Tavolix inspector"));
        QCOMPARE(window->format().name, tavolix::kBinary64.name);
        QCOMPARE(window->rounding(), Rounding::nearest_even);
        QCOMPARE(shownPage(), QStringLiteral("messageLabel"));
        // The message names the length of a pattern in the current format: 64 bits at four to a
        // digit make 16.
        QVERIFY(child<QLabel>("messageLabel")->text().contains(QStringLiteral("16 hex digits")));
        // A window may not start narrower than its contents need.
        QVERIFY(window->minimumSizeHint().width() <= window->width());
    }

    void invalidTextShowsAMessage_data() {
        // Each row fails at a different place: no number at all, an exponent left open, a
        // character that is no hex digit, a pattern one digit short of 16, and a C literal with
        // one suffix too many.
        QTest::addColumn<QString>("typed");
        QTest::newRow("letters") << QStringLiteral("abc");
        QTest::newRow("exponent without digits") << QStringLiteral("1e");
        QTest::newRow("hex-float with a stray digit") << QStringLiteral("0x1.g");
        QTest::newRow("fifteen hex digits") << QStringLiteral("3FB999999999999");
        QTest::newRow("two suffixes") << QStringLiteral("1.5fL");
    }
    void invalidTextShowsAMessage() {
        QFETCH(QString, typed);
        type(typed);
        QCOMPARE(shownPage(), QStringLiteral("messageLabel"));
        // The text quoted, the engine's reason, and what the inspector reads.
        const QString message = child<QLabel>("messageLabel")->text();
        // The reason is asked of the engine instead of being written out here, so its wording can
        // change without touching this test. Only the frame around it is fixed: the text in curly
        // quotes, a colon, then the reason.
        const auto refusal = tavolix::RefusalOf(tavolix::kBinary64, engine(typed), InputReading::any);
        QVERIFY2(
            message.startsWith(QStringLiteral("\u201C") + typed + QStringLiteral("\u201D: ") + qt(refusal.message)),
            qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("16 hex digits")), qPrintable(message));
        // The old results must be out of sight, or a number that no longer belongs to the text
        // would stay on view.
        QVERIFY(!child<QWidget>("resultsPage")->isVisible());
        // Mended, the results come back.
        type(QStringLiteral("1"));
        QVERIFY(child<QWidget>("resultsPage")->isVisible());
        verifyAgainstEngine(window->format());
    }

    // Markup typed is shown as typed, in the number field and in a
    // described format: no red heading, no picture read from a file. Every
    // label of the window is plain, the refusal's among them.
    void typedMarkupIsShownAsText_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        const QString heading = QStringLiteral("<h1 style=\"color:red\">x</h1>");
        const QString image = QStringLiteral("<img src=\"%1\">").arg(redPicture());
        QTest::newRow("a heading as the number") << "numberInput" << heading;
        QTest::newRow("a picture as the number") << "numberInput" << image;
        QTest::newRow("a heading as the format") << "customFormatInput" << heading;
        QTest::newRow("a picture as the format") << "customFormatInput" << QStringLiteral("e4m3,") + image;
    }
    void typedMarkupIsShownAsText() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        if (field == QStringLiteral("customFormatInput")) choose("formatChooser", QStringLiteral("custom"));
        typeInto(child<QLineEdit>(qPrintable(field)), typed);
        settle();
        layOut();
        QCOMPARE(shownPage(), QStringLiteral("messageLabel"));
        auto* message = child<QLabel>("messageLabel");
        // The markup quoted whole: the described format's own or the number.
        QVERIFY2(message->text().contains(typed.mid(typed.indexOf(QLatin1Char('<')))), qPrintable(message->text()));
        const QImage shown = message->grab().toImage();
        int red = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                red += c.red() > 200 && c.green() < 80 && c.blue() < 80 ? 1 : 0;
            }
        }
        QCOMPARE(red, 0);
        for (const QLabel* label : window->findChildren<QLabel*>())
            QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
    }

    // A tooltip that would be read as markup is escaped: what it shows is
    // the text itself. Any other is left as it is.
    void plainToolTipsShowTheTextItself_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("escaped");
        QTest::newRow("a number") << QStringLiteral("0.1000000000000000055511151231257827") << false;
        QTest::newRow("a comparison") << QStringLiteral("1 < 2") << false;
        QTest::newRow("a tag") << QStringLiteral("<b>bold</b> text") << true;
        QTest::newRow("a picture") << QStringLiteral("<img src=\"/tmp/x.png\">") << true;
        QTest::newRow("an entity") << QStringLiteral("&lt;b&gt;") << true;
        QTest::newRow("spaces kept") << QStringLiteral("<i>a</i>   b") << true;
    }
    void plainToolTipsShowTheTextItself() {
        QFETCH(QString, text);
        QFETCH(bool, escaped);
        const QString tip = tavolix::window::PlainToolTip(text);
        QCOMPARE(tip != text, escaped);
        // As QToolTip reads it: markup where it looks like some.
        const QString shown = Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip;
        QCOMPARE(shown, text);
    }

    // A text pasted is taken whole, however long: a line edit's own limit
    // cuts at 32,767 characters, which reads the tie below as 1 and the
    // description as ending in "bi". A message quotes a long text by its
    // start and end, with its length; a key after the paste is answered at
    // once.
    void longTextsAreTakenWhole_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shows");  // the hex, or the start of the message
        // Halfway between 1 and the next double, and a 1 at place 40,056: up.
        const QString tie = QStringLiteral("1.00000000000000011102230246251565404236316680908203125");
        QTest::newRow("a decimal past the tie")
            << "numberInput" << tie + QString(40056 - tie.size() - 1, QLatin1Char('0')) + "1"
            << "3FF0000000000001";
        // 1.25 in e4m3 with a bias of 9, set again and again.
        QTest::newRow("a megabyte of description")
            << "customFormatInput" << QStringLiteral("e4m3") + QStringLiteral(",bias=9").repeated(150000) << "4A";
        QTest::newRow("a megabyte of letters")
            << "numberInput" << QString(1 << 20, QLatin1Char('x'))
            << "\u201C" + QString(79, QLatin1Char('x')) + "\u2026" + QString(40, QLatin1Char('x')) +
                   "\u201D (1048576 characters): 'x' at character 1 is not part of a number";
        QTest::newRow("a megabyte of an unknown setting")
            << "customFormatInput" << QStringLiteral("e4m3,") + QString(1 << 20, QLatin1Char('q'))
            << "Format: unknown setting \"qqqq";
    }
    void longTextsAreTakenWhole() {
        QFETCH(QString, field);
        QFETCH(QString, pasted);
        QFETCH(QString, shows);
        if (field == QStringLiteral("customFormatInput")) {
            choose("formatChooser", QStringLiteral("custom"));
            type(QStringLiteral("1.25"));
        }
        auto* edit = child<QLineEdit>(qPrintable(field));
        edit->setFocus();
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        settle();
        QCOMPARE(edit->text().size(), pasted.size());
        const QString message = child<QLabel>("messageLabel")->text();
        if (shownPage() == QStringLiteral("resultsPage")) {
            QCOMPARE(text("hexText"), shows);
            verifyAgainstEngine(window->format());
        } else {
            QVERIFY2(message.startsWith(shows), qPrintable(message.left(300)));
            QVERIFY2(message.size() < 1000, qPrintable(message.left(300)));
        }
        // One more key at the end of the text: taken, and answered at once
        // (the long texts then come from the worker).
        QTest::keyClick(edit, Qt::Key_End);
        QElapsedTimer answered;
        answered.start();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QVERIFY2(answered.elapsed() < 1000, qPrintable(QString::number(answered.elapsed())));
        settle();
        QCOMPARE(edit->text().size(), pasted.size() - 1);
    }

    void cLiteralsAreRead_data() {
        // The hex column is written out by hand, so the engine is held to known patterns and not
        // just to itself. As an example, 2.5 is 1.25 times 2^1: biased exponent 128 and a fraction
        // of one quarter, which gives 40200000.
        QTest::addColumn<const FloatFormat*>("format");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("reading");
        // The same literal is used twice: here in its own type, below widened. 3DCCCCCD widened to
        // binary64 is 3FB99999A0000000, its low bits zero because a float has none to give,
        // whereas 0.1 typed as a decimal ends in 999A.
        QTest::newRow("float") << &tavolix::kBinary32 << QStringLiteral("0.1f") << QStringLiteral("3DCCCCCD")
                               << QStringLiteral("a C literal of type float (binary32)");
        // The value of its type, converted: not 0.1 rounded to a double.
        QTest::newRow("float in binary64")
            << &tavolix::kBinary64 << QStringLiteral("0.1f") << QStringLiteral("3FB99999A0000000")
            << QStringLiteral("a C literal of type float (binary32), converted to binary64");
        QTest::newRow("upper-case F") << &tavolix::kBinary32 << QStringLiteral("2.5F") << QStringLiteral("40200000")
                                      << QStringLiteral("a C literal of type float");
        QTest::newRow("_Float16") << &tavolix::kBinary16 << QStringLiteral("1.5f16") << QStringLiteral("3E00")
                                  << QStringLiteral("a C literal of type _Float16 (binary16)");
        // x87 stores its integer bit, so a power of two has an 8 as the first digit after the
        // exponent field: 16383 - 3 is 3FFC in hex, followed by 8 and fifteen zeros.
        QTest::newRow("long double hex-float")
            << &tavolix::kX87 << QStringLiteral("0x1p-3L") << QStringLiteral("3FFC8000000000000000")
            << QStringLiteral("a C literal of type long double (x87)");
        QTest::newRow("long double in binary32")
            << &tavolix::kBinary32 << QStringLiteral("0.1L") << QStringLiteral("3DCCCCCD")
            << QStringLiteral("long double (x87), converted to binary32");
        QTest::newRow("__float128") << &tavolix::kBinary128 << QStringLiteral("-2q")
                                    << QStringLiteral("C0000000000000000000000000000000")
                                    << QStringLiteral("a C literal of type __float128 (binary128)");
        // Hex digits that end in F are a pattern first.
        QTest::newRow("pattern ending in F") << &tavolix::kBinary32 << QStringLiteral("3F80000F")
                                             << QStringLiteral("3F80000F") << QStringLiteral("the binary32 pattern");
    }
    void cLiteralsAreRead() {
        QFETCH(const FloatFormat*, format);
        QFETCH(QString, typed);
        QFETCH(QString, hex);
        QFETCH(QString, reading);
        typeIn(*format, typed);
        QCOMPARE(text("hexText"), hex);
        const QString said = child<QLabel>("readingLabel")->text();
        // The label holds more than the phrase, so the test looks for it inside and shows the
        // whole label when it is not there.
        QVERIFY2(said.contains(reading), qPrintable(said));
        verifyAgainstEngine(*format);
    }

    // A number beyond the format's range says so in a row of its own, and
    // an infinity has no error; a number rounded to zero has one.
    void overflowAndUnderflowHaveRowsOfTheirOwn_data() {
        QTest::addColumn<const FloatFormat*>("format");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("said");
        QTest::addColumn<bool>("error");
        QTest::newRow("binary16 overflow")
            << &tavolix::kBinary16 << QStringLiteral("65520") << QStringLiteral("overflow")
            << QStringLiteral("beyond the largest finite 65504") << false;
        QTest::newRow("binary32 negative overflow")
            << &tavolix::kBinary32 << QStringLiteral("-1e39") << QStringLiteral("overflow")
            << QStringLiteral("beyond the largest finite 3.4028235e+38") << false;
        QTest::newRow("binary16 underflow")
            << &tavolix::kBinary16 << QStringLiteral("1e-10") << QStringLiteral("underflow")
            << QStringLiteral("rounded to zero, below the smallest subnormal 5.9604644775390625e-08") << true;
    }
    void overflowAndUnderflowHaveRowsOfTheirOwn() {
        QFETCH(const FloatFormat*, format);
        QFETCH(QString, typed);
        QFETCH(QString, row);
        QFETCH(QString, said);
        QFETCH(bool, error);
        typeIn(*format, typed);
        const std::string key = engine(row);
        QVERIFY(hasRow(key.c_str()));
        QCOMPARE(panel()->line(key)->text(), said);
        const QString name = ValuePanel::widgetName(key.c_str());
        QCOMPARE(child<QLabel>(qPrintable(name + QStringLiteral("Label")))->text(),
                 row.at(0).toUpper() + row.mid(1) + QLatin1Char(':'));
        for (const char* errorRow : {"errorAbsoluteText", "errorRelativeText", "errorUlpsText"}) {
            QCOMPARE(window->findChild<QLineEdit*>(QLatin1String(errorRow)) != nullptr, error);
        }
        // In the table too.
        const auto* table = child<QTableWidget>("allFormatsTable");
        const QList<QTableWidgetItem*> named = table->findItems(qt(format->name), Qt::MatchExactly);
        QCOMPARE(named.size(), 1);
        QCOMPARE(table->item(named.front()->row(), 3)->text() == QStringLiteral("overflow"),
                 row == QStringLiteral("overflow"));
        verifyAgainstEngine(*format);
    }

    void bitClickFlipsExactlyOneBit_data() {
        QTest::addColumn<const FloatFormat*>("format");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("bit");
        QTest::newRow("binary64 sign") << &tavolix::kBinary64 << QStringLiteral("0.1") << 63;
        QTest::newRow("binary64 lowest exponent bit") << &tavolix::kBinary64 << QStringLiteral("0.1") << 52;
        QTest::newRow("binary64 lowest bit") << &tavolix::kBinary64 << QStringLiteral("0.1") << 0;
        QTest::newRow("binary16 to infinity") << &tavolix::kBinary16 << QStringLiteral("7BFF") << 10;
        QTest::newRow("bfloat16 top exponent bit") << &tavolix::kBfloat16 << QStringLiteral("1") << 14;
        QTest::newRow("binary32 zero to subnormal") << &tavolix::kBinary32 << QStringLiteral("0") << 0;
        QTest::newRow("x87 integer bit: unnormal") << &tavolix::kX87 << QStringLiteral("1") << 63;
        QTest::newRow("x87 quiet bit of infinity") << &tavolix::kX87 << QStringLiteral("1e99999") << 62;
        QTest::newRow("binary128 sign") << &tavolix::kBinary128 << QStringLiteral("-0.1") << 127;
        QTest::newRow("binary128 subnormal, last row") << &tavolix::kBinary128 << QStringLiteral("1e-4940") << 5;
        QTest::newRow("binary128 first fraction bit") << &tavolix::kBinary128 << QStringLiteral("1") << 111;
    }
    void bitClickFlipsExactlyOneBit() {
        QFETCH(const FloatFormat*, format);
        QFETCH(QString, typed);
        QFETCH(int, bit);
        typeIn(*format, typed);
        const UInt128 before = window->bits();
        clickBit(bit);
        QCOMPARE(window->bits(), before ^ (UInt128{1} << bit));
        // The input line now holds the new pattern, which is read as it is.
        QCOMPARE(input()->text(), qt(tavolix::PatternHex(*format, window->bits())));
        verifyAgainstEngine(*format);
        // Clicked again: back where it started.
        clickBit(bit);
        QCOMPARE(window->bits(), before);
        verifyAgainstEngine(*format);
    }

    void keysMoveAlongTheBitsAndSpaceFlips() {
        // The number 1 brings up the results page, where the grid is. Its binary64 pattern is
        // 3FF0000000000000.
        type(QStringLiteral("1"));
        QTest::keyClick(input(), Qt::Key_Tab);                      // format
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // rounding
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // overflow
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // the bits
        // The highest bit is drawn first and takes the focus. Right then goes to lower numbers and
        // Left to higher ones.
        QCOMPARE(QApplication::focusWidget(), grid()->cellOf(63));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), grid()->cellOf(61));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QCOMPARE(QApplication::focusWidget(), grid()->cellOf(62));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // a row of 32 down
        // Down subtracts 32 from the bit number, one whole row: 62 leads to 30, and Up leads back
        // to 62.
        QCOMPARE(QApplication::focusWidget(), grid()->cellOf(30));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), grid()->cellOf(62));
        const UInt128 before = window->bits();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        settle();
        // Bit 62 is clear in 3FF0000000000000, so Space gives 7FF0000000000000, plus infinity.
        // Next down is still enabled there and can take the focus at the next Tab.
        QCOMPARE(window->bits(), before ^ (UInt128{1} << 62));
        QCOMPARE(QApplication::focusWidget(), grid()->cellOf(62));  // stays on the cell
        verifyAgainstEngine(tavolix::kBinary64);
        // The grid is one stop on the Tab chain: the cell last visited.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("nextDownButton"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), grid()->cellOf(62));
    }

    void bitTooltipsTellIndexAndWeight_data() {
        // The weights follow from where the field ends. Bit 3 of binary64 stands for 2^(3 - 52) =
        // 2^-49. In x87 bit 63 is the integer bit itself, so bit 62 is 2^-1. In binary16 the
        // exponent starts at bit 10, and bit 14 counts 2^4.
        QTest::addColumn<const FloatFormat*>("format");
        QTest::addColumn<int>("bit");
        QTest::addColumn<QString>("tip");
        QTest::newRow("binary64 sign") << &tavolix::kBinary64 << 63 << QStringLiteral("bit 63 \u2014 sign");
        QTest::newRow("binary64 exponent")
            << &tavolix::kBinary64 << 52 << QStringLiteral("bit 52 \u2014 exponent, 2^0 of the biased exponent");
        QTest::newRow("binary64 fraction")
            << &tavolix::kBinary64 << 3 << QStringLiteral("bit 3 \u2014 fraction, 2^-49");
        QTest::newRow("x87 integer bit") << &tavolix::kX87 << 63
                                         << QStringLiteral("bit 63 \u2014 integer bit, 2^0 of the significand");
        QTest::newRow("x87 top fraction bit") << &tavolix::kX87 << 62 << QStringLiteral("bit 62 \u2014 fraction, 2^-1");
        QTest::newRow("binary16 top exponent bit")
            << &tavolix::kBinary16 << 14 << QStringLiteral("bit 14 \u2014 exponent, 2^4 of the biased exponent");
    }
    void bitTooltipsTellIndexAndWeight() {
        QFETCH(const FloatFormat*, format);
        QFETCH(int, bit);
        QFETCH(QString, tip);
        // No number is typed: a bit's meaning depends on the format alone, and the grid has its
        // cells while the message page is in front.
        chooseFormat(*format);
        QCOMPARE(grid()->cellOf(bit)->toolTip(), tip);
        // Someone using a screen reader gets no tool tip, so the same words must be there as the
        // cell's description.
        QCOMPARE(grid()->cellOf(bit)->accessibleDescription(), tip);
    }

    // Every cell of every format inside the window, none over another.
    void everyBitFits() {
        for (const FloatFormat* format : presets()) {
            // The number matters only in that it is read in each format and so puts the grid on
            // view.
            typeIn(*format, QStringLiteral("1"));
            // A new grid's size goes up one nested layout per round of events.
            for (int round = 0; round < 8; ++round) QApplication::processEvents();
            // The smallest size the window allows is the hardest case for the grid. The comparison
            // two lines down makes sure the window really took that size, or the checks on the
            // cells would prove less than they seem to.
            window->resize(window->minimumSizeHint());
            for (int round = 0; round < 8; ++round) QApplication::processEvents();
            QCOMPARE(window->size(), window->minimumSizeHint());
            QList<QRect> places;
            for (int bit = 0; bit < format->width; ++bit) {
                BitCell* cell = grid()->cellOf(bit);
                QVERIFY(cell->isVisible());
                // Cells sit in nested widgets, so their places are moved into the window's
                // coordinates before they are compared with its rectangle and with one another.
                const QRect place(cell->mapTo(window, QPoint(0, 0)), cell->size());
                QVERIFY2(window->rect().contains(place), qPrintable(cell->objectName()));
                QVERIFY2(cell->width() >= cell->sizeHint().width(), qPrintable(cell->objectName()));
                // Each cell is held against all those before it, which covers every pair once; for
                // 128 bits that is 8128 comparisons.
                for (const QRect& other : places) QVERIFY(!other.intersects(place));
                places << place;
            }
        }
    }

    void formatSwitchRoundsTheTypedDecimal_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<const FloatFormat*>("format");
        QTest::addColumn<Rounding>("rounding");
        QTest::addColumn<QString>("hex");
        QTest::newRow("0.1 binary32") << "0.1" << &tavolix::kBinary32 << Rounding::nearest_even << "3DCCCCCD";
        QTest::newRow("0.1 binary16 down") << "0.1" << &tavolix::kBinary16 << Rounding::down << "2E66";
        QTest::newRow("0.1 bfloat16 up") << "0.1" << &tavolix::kBfloat16 << Rounding::up << "3DCD";
        QTest::newRow("tie away") << "2049.0" << &tavolix::kBinary16 << Rounding::nearest_away << "6801";
        QTest::newRow("tie to even") << "2049.0" << &tavolix::kBinary16 << Rounding::nearest_even << "6800";
        QTest::newRow("overflow toward zero") << "-1e39" << &tavolix::kBinary32 << Rounding::toward_zero << "FF7FFFFF";
        QTest::newRow("overflow to nearest") << "-1e39" << &tavolix::kBinary32 << Rounding::nearest_even << "FF800000";
        QTest::newRow("x87 third") << "0.333333333333333333333" << &tavolix::kX87 << Rounding::nearest_even
                                   << "3FFDAAAAAAAAAAAAAAAB";
        QTest::newRow("binary128 subnormal")
            << "1e-4940" << &tavolix::kBinary128 << Rounding::nearest_even << "00000000000CC64F1CC4376F7DA08F39";
        QTest::newRow("binary64 legacy reader")
            << "9007199254740993.0" << &tavolix::kBinary64 << Rounding::nearest_even << "4340000000000000";
    }
    // The tabs stay where they are whatever the format's bit rows: a click
    // aimed at one lands on it after the format changes.
    void tabsStayWhenTheFormatChanges() {
        type(QStringLiteral("1.5"));
        const auto* tabs = child<QTabWidget>("tabs")->tabBar();
        const auto place = [&] {
            layOut();
            return tabs->mapTo(window, QPoint(0, 0));
        };
        const QPoint first = place();
        for (const FloatFormat* format : presets()) {
            chooseFormat(*format);
            QCOMPARE(place(), first);
        }
        chooseFormat(tavolix::kBinary64);
        QCOMPARE(place(), first);
    }

    void formatSwitchRoundsTheTypedDecimal() {
        QFETCH(QString, typed);
        QFETCH(const FloatFormat*, format);
        QFETCH(Rounding, rounding);
        QFETCH(QString, hex);
        type(typed);  // in binary64: digits typed here are never another format's pattern
        verifyAgainstEngine(tavolix::kBinary64);
        chooseRounding(rounding);
        chooseFormat(*format);
        QCOMPARE(input()->text(), typed);  // the decimal stays, read again
        const auto input = tavolix::ReadInspectorInput(tavolix::kBinary64, engine(typed), {});
        QCOMPARE(text("hexText"), qt(tavolix::Inspect(*format, rounding, *input).hex));
        QCOMPARE(text("hexText"), hex);
        verifyAgainstEngine(tavolix::kBinary64);
    }

    // What to type is said with the article the format's name takes, and so
    // is a pattern of one format shown in another.
    void formatsTakeTheirArticles_data() {
        QTest::addColumn<const FloatFormat*>("format");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("said");
        QTest::newRow("e4m3fn") << &tavolix::kE4M3FN << QStringLiteral("0x38") << QStringLiteral("an e4m3fn pattern");
        QTest::newRow("x87") << &tavolix::kX87 << QStringLiteral("3FFF8000000000000000")
                             << QStringLiteral("an x87 pattern");
        QTest::newRow("binary32") << &tavolix::kBinary32 << QStringLiteral("3F800000")
                                  << QStringLiteral("a binary32 pattern");
    }
    void formatsTakeTheirArticles() {
        QFETCH(const FloatFormat*, format);
        QFETCH(QString, pattern);
        QFETCH(QString, said);
        typeIn(*format, QStringLiteral("zz"));
        const QString message = child<QLabel>("messageLabel")->text();
        QVERIFY2(message.contains(QStringLiteral(" hex digits of ") + said + QStringLiteral(" (")),
                 qPrintable(message));
        type(pattern);
        chooseFormat(format == &tavolix::kBinary16 ? tavolix::kBinary32 : tavolix::kBinary16);
        const QString reading = child<QLabel>("readingLabel")->text();
        QVERIFY2(reading.contains(said + QStringLiteral(", converted to")), qPrintable(reading));
    }

    // Hex digits keep the format they were typed in: another format converts them.
    void patternsConvertToAnotherFormat() {
        chooseFormat(tavolix::kBinary32);
        // 3F800001 is 1 + 2^-23, the first binary32 number above 1. Binary16 has no room for the
        // difference and rounds to 3C00, exactly 1, so this conversion has an error to show.
        type(QStringLiteral("3F800001"));
        chooseFormat(tavolix::kBinary16);
        QCOMPARE(input()->text(), QStringLiteral("3F800001"));
        QCOMPARE(text("hexText"), QStringLiteral("3C00"));
        QVERIFY(child<QLabel>("readingLabel")->text().contains(QStringLiteral("binary32 pattern, converted")));
        // The window shows binary16 by now, yet the digits are still to be read in binary32, the
        // format they were typed in.
        verifyAgainstEngine(tavolix::kBinary32);
        QVERIFY(hasRow("error_ulps"));
        chooseFormat(tavolix::kBinary32);
        // The last bit is back, which shows that the window kept the text and did not convert from
        // 3C00: from there it would have come to 3F800000.
        QCOMPARE(text("hexText"), QStringLiteral("3F800001"));
        QVERIFY(!hasRow("error_ulps"));  // the pattern itself: no error
    }

    void nextUpAndDownStepByOnePattern_data() {
        // Each row lists the patterns expected after one click after another. Up from 8001 comes
        // 8000, minus zero, and then 0001: the two zeros are one value, so the walk meets only one
        // of them. Down from 0001 it is 0000, and then 8001.
        QTest::addColumn<const FloatFormat*>("format");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("patterns");
        const QString up = QStringLiteral("nextUpButton"), down = QStringLiteral("nextDownButton");
        QTest::newRow("binary16 up across zero")
            << &tavolix::kBinary16 << QStringLiteral("8002") << up << QStringList{"8001", "8000", "0001", "0002"};
        QTest::newRow("binary16 down across zero")
            << &tavolix::kBinary16 << QStringLiteral("0001") << down << QStringList{"0000", "8001", "8002"};
        QTest::newRow("binary16 subnormal to normal")
            << &tavolix::kBinary16 << QStringLiteral("03FE") << up << QStringList{"03FF", "0400", "0401"};
        QTest::newRow("binary16 up to infinity")
            << &tavolix::kBinary16 << QStringLiteral("7BFE") << up << QStringList{"7BFF", "7C00"};
        QTest::newRow("binary32 down to minus infinity")
            << &tavolix::kBinary32 << QStringLiteral("FF7FFFFE") << down << QStringList{"FF7FFFFF", "FF800000"};
        QTest::newRow("binary64 from infinity down") << &tavolix::kBinary64 << QStringLiteral("7FF0000000000000")
                                                     << down << QStringList{"7FEFFFFFFFFFFFFF", "7FEFFFFFFFFFFFFE"};
        QTest::newRow("x87 up from zero") << &tavolix::kX87 << QStringLiteral("00000000000000000000") << up
                                          << QStringList{"00000000000000000001", "00000000000000000002"};
        // From the largest subnormal the step goes to exponent 1 with the integer bit set. The
        // patterns with exponent 0 and the integer bit set are passed over, as they repeat values
        // that have a regular encoding.
        QTest::newRow("x87 subnormal to normal") << &tavolix::kX87 << QStringLiteral("00007FFFFFFFFFFFFFFF") << up
                                                 << QStringList{"00018000000000000000", "00018000000000000001"};
        QTest::newRow("binary128 subnormal down across zero")
            << &tavolix::kBinary128 << QStringLiteral("00000000000000000000000000000001") << down
            << QStringList{"00000000000000000000000000000000", "80000000000000000000000000000001"};
    }
    void nextUpAndDownStepByOnePattern() {
        QFETCH(const FloatFormat*, format);
        QFETCH(QString, start);
        QFETCH(QString, button);
        QFETCH(QStringList, patterns);
        typeIn(*format, start);
        for (const QString& expected : patterns) {
            // Taken anew on each turn, so the engine is asked for the neighbour of what is shown
            // now and an error cannot be carried along the list.
            const UInt128 before = window->bits();
            const UInt128 engineNext = button == QLatin1String("nextUpButton") ? tavolix::NextUp(*format, before)
                                                                               : tavolix::NextDown(*format, before);
            click(qPrintable(button));
            QCOMPARE(text("hexText"), expected);
            QCOMPARE(window->bits(), engineNext);
            verifyAgainstEngine(*format);
        }
    }

    void nothingLiesBeyondInfinity() {
        type(QStringLiteral("7FF0000000000000"));
        // This pattern is plus infinity: nothing lies above it, while below it comes the largest
        // finite number.
        QVERIFY(!child<QPushButton>("nextUpButton")->isEnabled());
        QVERIFY(child<QPushButton>("nextDownButton")->isEnabled());
    }

    void negateFlipsTheSign_data() {
        // Zero, a NaN and a subnormal are among the rows because negation here works on the
        // pattern, not on the value. Zero becomes 8000 in bfloat16, and the NaN keeps its payload.
        QTest::addColumn<const FloatFormat*>("format");
        QTest::addColumn<QString>("typed");
        QTest::newRow("binary64 0.1") << &tavolix::kBinary64 << QStringLiteral("0.1");
        QTest::newRow("bfloat16 zero") << &tavolix::kBfloat16 << QStringLiteral("0");
        QTest::newRow("x87 NaN") << &tavolix::kX87 << QStringLiteral("7FFFC000000000000000");
        QTest::newRow("binary128 subnormal") << &tavolix::kBinary128 << QStringLiteral("1e-4960");
    }
    void negateFlipsTheSign() {
        QFETCH(const FloatFormat*, format);
        QFETCH(QString, typed);
        typeIn(*format, typed);
        const UInt128 before = window->bits();
        click("negateButton");
        // In these formats the sign is the top bit, so its number follows from the width: 15 for
        // bfloat16, 79 for x87, 127 for binary128.
        QCOMPARE(window->bits(), before ^ (UInt128{1} << (format->width - 1)));
        verifyAgainstEngine(*format);
    }

    // Typing on while the long texts are worked out: only the last text counts.
    void typingOnWhileLongTextsAreWorkedOut() {
        // A binary128 number this small has thousands of digits, so the worker is still busy when
        // the typing ends. The keys are sent directly, as type() would wait for it.
        chooseFormat(tavolix::kBinary128);
        input()->setFocus();
        QTest::keyClicks(input(), QStringLiteral("1e-4900"));
        QVERIFY(!window->isSettled());
        // Never a stale text: the long ones say they are being worked out.
        for (const char* key : {"exact", "error_absolute", "error_ulps"}) {
            // The rows are there already, only empty and disabled. Copy is disabled with them, so
            // nobody can take an empty text for the result.
            QCOMPARE(panel()->line(key)->text(), QString());
            QVERIFY(!panel()->line(key)->edit()->isEnabled());
            QVERIFY(!panel()->line(key)->copyButton()->isEnabled());
        }
        // Already there: the pattern and its short texts.
        const auto in = tavolix::Inspect(tavolix::kBinary128, Rounding::nearest_even,
                                         *tavolix::ReadInspectorInput(tavolix::kBinary128, "1e-4900", {}));
        QCOMPARE(text("hexText"), qt(in.hex));
        QCOMPARE(text("shortestText"), qt(in.shortest));
        // Typing resumes before the first result is in: Backspace leaves "1e-490", and the 1 makes
        // it "1e-4901". The results for the two earlier texts must not appear over the last one.
        QTest::keyClick(input(), Qt::Key_Backspace);
        QTest::keyClick(input(), Qt::Key_1);
        settle();
        QCOMPARE(input()->text(), QStringLiteral("1e-4901"));
        verifyAgainstEngine(tavolix::kBinary128);
    }

    void quickPartAgreesWithInspect_data() {
        QTest::addColumn<const FloatFormat*>("format");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("takesLong");
        // The flag tells whether the long texts need the worker. What counts is the size of the
        // exact digits: few for 0.1 in binary64, thousands near the ends of x87 and binary128. An
        // unnormal has no value to write out and stays quick.
        QTest::newRow("binary64 0.1") << &tavolix::kBinary64 << QStringLiteral("0.1") << false;
        QTest::newRow("binary128 subnormal") << &tavolix::kBinary128 << QStringLiteral("1e-4940") << true;
        QTest::newRow("x87 largest") << &tavolix::kX87 << QStringLiteral("1.18973149535723176502e4932") << true;
        QTest::newRow("binary16 of a tiny hex-float") << &tavolix::kBinary16 << QStringLiteral("0x1.8p-16000") << true;
        QTest::newRow("binary64 of a huge decimal") << &tavolix::kBinary64 << QStringLiteral("1e-4940") << false;
        QTest::newRow("binary32 unbiased of a subnormal pattern")
            << &tavolix::kBinary32 << QStringLiteral("00000001") << false;
        QTest::newRow("x87 pseudo-denormal") << &tavolix::kX87 << QStringLiteral("00008000000000000001") << true;
        QTest::newRow("x87 unnormal") << &tavolix::kX87 << QStringLiteral("40000000000000000001") << false;
        // Far below a narrow format: zero stored is quick, its smallest value not.
        QTest::newRow("binary16 of a tiny decimal") << &tavolix::kBinary16 << QStringLiteral("1e-4940") << false;
        QTest::newRow("e8m0fnu of a tiny decimal, no zero") << &tavolix::kE8M0FNU << QStringLiteral("1e-4940") << true;
    }

    // Far outside a narrow format, what is stored decides: its smallest
    // value rounding up, its largest saturating.
    void takesLongByWhatIsStored() {
        // The numbers lie beyond both ends of binary16. Rounded down, 1e-4940 is stored as zero;
        // rounded up, as 2^-24, whose error against the number typed is long. In the same way
        // 1e4940 becomes infinity by the format's policy, but 65504 when saturated.
        const auto tiny = tavolix::ReadInspectorInput(tavolix::kBinary16, "1e-4940", {});
        const auto huge = tavolix::ReadInspectorInput(tavolix::kBinary16, "1e4940", {});
        // Both must have been read before the calls below dereference them.
        QVERIFY(tiny && huge);
        using tavolix::window::TakesLong;
        QVERIFY(!TakesLong(tavolix::kBinary16, *tiny, Rounding::down, tavolix::Overflow::format));
        QVERIFY(TakesLong(tavolix::kBinary16, *tiny, Rounding::up, tavolix::Overflow::format));
        QVERIFY(!TakesLong(tavolix::kBinary16, *huge, Rounding::nearest_even, tavolix::Overflow::format));
        QVERIFY(TakesLong(tavolix::kBinary16, *huge, Rounding::nearest_even, tavolix::Overflow::saturate));
    }
    void quickPartAgreesWithInspect() {
        QFETCH(const FloatFormat*, format);
        QFETCH(QString, typed);
        QFETCH(bool, takesLong);
        const auto input = tavolix::ReadInspectorInput(*format, engine(typed), {});
        QVERIFY(input);
        QCOMPARE(tavolix::window::TakesLong(*format, *input, Rounding::nearest_even, tavolix::Overflow::format),
                 takesLong);
        // The directed roundings are included because a tiny or huge number ends up as a different
        // value under each of them, and the quick part must follow.
        for (const Rounding rounding : {Rounding::nearest_even, Rounding::up, Rounding::toward_zero}) {
            const Inspection full = tavolix::Inspect(*format, rounding, *input);
            // The window shows the quick part first and the long texts later. Were the two to
            // differ in one of these fields, a text already on view would change without the user
            // having typed anything.
            const Inspection quick = tavolix::InspectShortTexts(*format, rounding, *input);
            QCOMPARE(quick.bits, full.bits);
            QCOMPARE(quick.hex, full.hex);
            QCOMPARE(quick.kind, full.kind);
            QCOMPARE(quick.unbiased_exponent, full.unbiased_exponent);
            QCOMPARE(quick.shortest, full.shortest);
            QCOMPARE(quick.hex_float, full.hex_float);
            QCOMPARE(quick.next_up, full.next_up);
            QCOMPARE(quick.next_down, full.next_down);
        }
    }

    void fifteenDigitTextTakesTheUsersSeparator() {
        // Polish writes a decimal comma, which makes a text for people differ from one meant for a
        // program.
        window->setLocale(QLocale(QLocale::Polish, QLocale::Poland));
        type(QStringLiteral("0.1"));
        QCOMPARE(text("legacyTextText"), QStringLiteral("0,1"));
        QCOMPARE(text("shortestText"), QStringLiteral("0.1"));  // texts for programs keep '.'
        QVERIFY(text("errorAbsoluteText").startsWith(QStringLiteral("0.")));
        // The main window's line ends with the number as that user writes it, so it takes the
        // comma as well.
        choose("dialectChooser", QStringLiteral("window"));
        QVERIFY(child<QPlainTextEdit>("dataLinesText")->toPlainText().endsWith(QStringLiteral(";0,1")));
        verifyAgainstEngine(tavolix::kBinary64);
        // No key is typed after this change, and the row must still follow the new locale at once.
        window->setLocale(QLocale::c());
        QCOMPARE(text("legacyTextText"), QStringLiteral("0.1"));
    }

    // The byte order's first entry is no order of its own: the dialect's
    // target's, little-endian for x86 and AVR, big for the main window's line.
    void dataLinesFollowDialectAndOrder_data() {
        // For 0.1, binary32 is 3DCCCCCD. Little-endian lists the lowest byte first, CD CC CC 3D;
        // big-endian lists 3D CC CC CD. The uint16_t line has no list of bytes, so no order
        // applies and its note is empty.
        QTest::addColumn<const FloatFormat*>("format");
        QTest::addColumn<QString>("dialect");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("note");  // of the byte lists' order; none without a byte list
        QTest::newRow("nasm, its own order") << &tavolix::kBinary32 << "nasm"
                                             << ""
                                             << "db 0xCD, 0xCC, 0xCC, 0x3D"
                                             << "little-endian";
        QTest::newRow("nasm big") << &tavolix::kBinary32 << "nasm"
                                  << "big"
                                  << "db 0x3D, 0xCC, 0xCC, 0xCD"
                                  << "big-endian";
        QTest::newRow("gas little") << &tavolix::kBinary64 << "gas"
                                    << "little"
                                    << ".byte 0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F"
                                    << "little-endian";
        QTest::newRow("C half") << &tavolix::kBinary16 << "c"
                                << "big"
                                << "uint16_t"
                                << "";
        QTest::newRow("window line, its own order") << &tavolix::kBinary64 << "window"
                                                    << ""
                                                    << "  .db, 0x3F,  0xB9"
                                                    << "big-endian";
        QTest::newRow("window line little") << &tavolix::kBinary64 << "window"
                                            << "little"
                                            << "  .db, 0x9A,  0x99"
                                            << "little-endian";
    }
    void dataLinesFollowDialectAndOrder() {
        QFETCH(const FloatFormat*, format);
        QFETCH(QString, dialect);
        QFETCH(QString, order);
        QFETCH(QString, first);
        QFETCH(QString, note);
        QCOMPARE(child<QComboBox>("byteOrderChooser")->itemData(0).toString(), QString());
        typeIn(*format, QStringLiteral("0.1"));
        // The data lines are brought to the front so that isVisible() below speaks of the label
        // itself and not of a tab behind another.
        child<QTabWidget>("tabs")->setCurrentIndex(1);
        choose("dialectChooser", dialect);
        choose("byteOrderChooser", order);
        const QString lines = child<QPlainTextEdit>("dataLinesText")->toPlainText();
        QVERIFY2(lines.contains(first), qPrintable(lines));
        const QLabel* notes = child<QLabel>("dataLinesNotes");
        // An empty expected note is covered by this line alone: every text contains the empty one,
        // so the check after it cannot fail for such a row.
        QCOMPARE(notes->isVisible(), !note.isEmpty());
        QVERIFY2(notes->text().contains(note), qPrintable(notes->text()));
        verifyAgainstEngine(*format);
    }

    void theWindowLineIsForBinary64Only() {
        // Chosen while binary64 is in force, the line is no longer on offer in binary32. The
        // chooser has to fall back to an entry that is, and the data lines must follow it.
        choose("dialectChooser", QStringLiteral("window"));
        chooseFormat(tavolix::kBinary32);
        QCOMPARE(child<QComboBox>("dialectChooser")->currentData().toString(), QStringLiteral("nasm"));
        type(QStringLiteral("1"));
        verifyAgainstEngine(tavolix::kBinary32);
    }

    // Every Copy button of every row, clicked: the whole text, however
    // shortened the one shown.
    void copyButtonsCopyTheWholeText_data() {
        QTest::addColumn<const FloatFormat*>("format");
        // The rows differ in which items they have: one with an error, one with shortened texts,
        // one with an overflow and one NaN. Together they bring up buttons that a single number
        // would not.
        QTest::addColumn<QString>("typed");
        QTest::newRow("binary64 -0.3") << &tavolix::kBinary64 << QStringLiteral("-0.3");
        QTest::newRow("binary64 1e-300, long texts") << &tavolix::kBinary64 << QStringLiteral("1e-300");
        QTest::newRow("binary16 overflow") << &tavolix::kBinary16 << QStringLiteral("65520");
        QTest::newRow("x87 NaN") << &tavolix::kX87 << QStringLiteral("7FFFC000000000000001");
    }
    void copyButtonsCopyTheWholeText() {
        QFETCH(const FloatFormat*, format);
        QFETCH(QString, typed);
        typeIn(*format, typed);
        const auto items = engineRows(*format, typed);
        layOut();
        for (const ViewItem& item : items) {
            // Cleared before each click, so that a button that does nothing cannot pass on the
            // text left by the one before.
            QApplication::clipboard()->clear();
            QToolButton* copy = panel()->line(item.key)->copyButton();
            QCOMPARE(copy->objectName(), ValuePanel::widgetName(item.key) + QStringLiteral("Copy"));
            // Scrolled into view first, as a person would have to do before clicking.
            child<QScrollArea>("valueScroll")->ensureWidgetVisible(copy);
            QTest::mouseClick(copy, Qt::LeftButton);
            QCOMPARE(QApplication::clipboard()->text(), qt(item.whole()));
        }
        // The data lines have a Copy button of their own, and it hands over the text just as the
        // field shows it.
        child<QTabWidget>("tabs")->setCurrentIndex(1);
        QTest::mouseClick(child<QToolButton>("dataLinesCopy"), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), child<QPlainTextEdit>("dataLinesText")->toPlainText());
    }

    // A text shortened for the eye shows every digit on demand, in place: in
    // a box of a few lines that wraps it, scrolled to its start, the line
    // it replaces hidden.
    void allDigitsShowsTheWholeText_data() {
        QTest::addColumn<const FloatFormat*>("format");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("digits");  // at least, in the whole text
        QTest::newRow("1e-300") << &tavolix::kBinary64 << QStringLiteral("1e-300") << 700;
        QTest::newRow("a binary128 subnormal") << &tavolix::kBinary128 << QStringLiteral("0x1p-16494") << 11000;
    }
    void allDigitsShowsTheWholeText() {
        QFETCH(const FloatFormat*, format);
        QFETCH(QString, typed);
        QFETCH(int, digits);
        typeIn(*format, typed);
        layOut();
        const auto items = engineRows(*format, typed);
        const auto exact = std::find_if(items.begin(), items.end(),
                                        [](const ViewItem& item) { return item.key == std::string("exact"); });
        QVERIFY(exact != items.end());
        QVERIFY2(exact->text.size() < 60 && exact->exact.size() > std::size_t(digits), exact->text.c_str());
        CopyableLine* row = panel()->line("exact");
        QToolButton* whole = child<QToolButton>("exactWhole");
        QCOMPARE(whole, row->wholeButton());
        QVERIFY(whole->isVisible());
        QCOMPARE(whole->text(), QStringLiteral("All digits"));
        QCOMPARE(text("exactText"), qt(exact->text));
        auto* box = child<QPlainTextEdit>("exactAllDigits");
        QCOMPARE(box, row->wholeBox());
        QVERIFY(!box->isVisible());
        child<QScrollArea>("valueScroll")->ensureWidgetVisible(whole);
        QTest::mouseClick(whole, Qt::LeftButton);
        layOut();
        QVERIFY(whole->isChecked());
        QVERIFY(box->isVisible());
        QVERIFY(!row->edit()->isVisible());
        QCOMPARE(box->toPlainText(), qt(exact->exact));
        QCOMPARE(row->text(), qt(exact->exact));
        QCOMPARE(box->textCursor().position(), 0);  // from its start
        QCOMPARE(box->verticalScrollBar()->value(), 0);
        QVERIFY(box->isReadOnly());
        QCOMPARE(box->wordWrapMode(), QTextOption::WrapAnywhere);
        // As many lines as the digits take, up to eight, past which it scrolls.
        const int line = box->fontMetrics().lineSpacing();
        QVERIFY2(box->height() > 2 * line && box->height() < 10 * line, qPrintable(QString::number(box->height())));
        QVERIFY(box->verticalScrollBar()->maximum() > 0);
        QCOMPARE(box->horizontalScrollBar()->maximum(), 0);
        QApplication::clipboard()->clear();
        QTest::mouseClick(child<QToolButton>("exactCopy"), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), qt(exact->exact));
        verifyAgainstEngine(*format);
        // With Space, from the keyboard: shortened again, and Copy still whole.
        whole->setFocus();
        QTest::keyClick(whole, Qt::Key_Space);
        QVERIFY(!whole->isChecked());
        QVERIFY(!box->isVisible());
        QVERIFY(row->edit()->isVisible());
        QCOMPARE(text("exactText"), qt(exact->text));
        QApplication::clipboard()->clear();
        QTest::mouseClick(child<QToolButton>("exactCopy"), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), qt(exact->exact));
        // A text short enough has no such toggle.
        QVERIFY(!child<QToolButton>("shortestWhole")->isVisible());
        verifyAgainstEngine(*format);
    }

    // The box of every digit takes as many lines as the text needs at its
    // width, from two to eight: a text of a few lines leaves none empty and
    // none hidden; a longer one scrolls.
    void allDigitsBoxFitsItsText_data() {
        QTest::addColumn<int>("lines");  // of digits, at the box's width
        QTest::addColumn<int>("shown");
        QTest::newRow("one") << 1 << 2;
        QTest::newRow("three") << 3 << 3;
        QTest::newRow("five") << 5 << 5;
        QTest::newRow("eight") << 8 << 8;
        QTest::newRow("forty") << 40 << 8;
    }
    void allDigitsBoxFitsItsText() {
        QFETCH(int, lines);
        QFETCH(int, shown);
        type(QStringLiteral("0.1"));
        layOut();
        CopyableLine* row = panel()->line("exact");
        QPlainTextEdit* box = row->wholeBox();
        row->setTexts(QStringLiteral("0.1"), QStringLiteral("7"));
        row->wholeButton()->setChecked(true);
        layOut();
        const qreal room = box->viewport()->width() - 2 * box->document()->documentMargin();
        const auto perLine = int(room / QFontMetricsF(box->font()).horizontalAdvance(QLatin1Char('0')));
        // The last line a part of one, but for a single line.
        row->setTexts(QStringLiteral("0.1"),
                      QString(perLine * lines - (lines > 1 ? perLine / 2 : 0), QLatin1Char('7')));
        layOut();
        // As the box wraps the text; a scroll bar takes a few digits from each line.
        if (lines <= shown) QCOMPARE(box->document()->lineCount(), lines);
        QVERIFY(box->document()->lineCount() >= lines);
        QCOMPARE(box->viewport()->height() / box->fontMetrics().lineSpacing(), shown);
        QCOMPARE(box->verticalScrollBar()->maximum() > 0, lines > shown);
        QCOMPARE(box->horizontalScrollBar()->maximum(), 0);
    }

    void tableCopiesTabSeparated() {
        type(QStringLiteral("1e-300"));
        child<QTabWidget>("tabs")->setCurrentIndex(2);
        QTest::mouseClick(child<QToolButton>("allFormatsCopy"), Qt::LeftButton);
        // Empty parts are dropped, so a newline after the last line does not count as a line.
        const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The engine's columns and rows, every cell whole.
        const auto input = tavolix::ReadInspectorInput(tavolix::kBinary64, "1e-300", InputReading::any);
        const auto rows = tavolix::AllFormatsRows(tavolix::SummarizeAllFormats(window->rounding(), *input));
        // The engine's rows, one title for each group, and the line of column titles that the 1
        // stands for.
        QCOMPARE(lines.size(), int(rows.size() + tavolix::FormatGroups().size()) + 1);
        QStringList titles;
        for (const char* title : tavolix::kFormatColumns) titles << QString::fromLatin1(title);
        QCOMPARE(lines[0], titles.join(QLatin1Char('\t')));
        bool shortened = false;
        qsizetype line = 1;
        // Works as in verifyAgainstEngine: a change of group takes a line of its own, and starting
        // from null makes the first row open one.
        const tavolix::FormatGroup* group = nullptr;
        for (std::size_t row = 0; row < rows.size(); ++row) {
            if (rows[row].group != group) {  // the group's title on a line of its own
                group = rows[row].group;
                QCOMPARE(lines[line++], qt(group->title));
            }
            QStringList cells;
            for (std::size_t c = 0; c < tavolix::kFormatColumnCount; ++c) {
                const std::string& exact = rows[row].exact[c];
                // Remembers whether at least one cell had a longer text. Without such a cell, the
                // comparison could not tell a copy of whole texts from a copy of what is shown.
                shortened = shortened || !exact.empty();
                cells << qt(exact.empty() ? rows[row].cells[c] : exact);
            }
            QCOMPARE(lines[line++], cells.join(QLatin1Char('\t')));
        }
        QVERIFY(shortened);  // a cell whose whole text only the copy has
    }

    void tabOrderFollowsReading() {
        type(QStringLiteral("0.1"));
        layOut();
        // The names in the order Tab should visit them. The 64 cells appear once, as bit63,
        // because the grid is a single stop, and for 0.1 both neighbours exist, so neither button
        // is disabled and skipped.
        const QStringList expected{
            "numberInput",    "formatChooser", "roundingChooser", "overflowChooser",     "bit63",
            "nextDownButton", "nextUpButton",  "negateButton",    "qt_tabwidget_tabbar", "hexText",
            "hexCopy",        "classText",     "classCopy"};
        input()->setFocus();
        QStringList seen{QApplication::focusWidget()->objectName()};
        // The list sets the number of presses, so a wrong order ends in a comparison of the two
        // lists and not in a search for a widget that is never reached.
        while (seen.size() < expected.size()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(seen, expected);
        // On through the rows, in the engine's order, and back to the number.
        QStringList texts{QStringLiteral("hexText"), QStringLiteral("classText")};
        // The chain is a ring, so the walk is done when the number input has the focus again. The
        // bound of 200 ends it should the ring be broken. The first two texts are put in
        // beforehand, as the loop above has already passed them.
        while (QApplication::focusWidget() != input() && texts.size() < 200) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            const QString name = QApplication::focusWidget()->objectName();
            if (name.endsWith(QStringLiteral("Text"))) texts << name;
        }
        QStringList rows;
        for (const ViewItem& item : engineRows(tavolix::kBinary64, QStringLiteral("0.1"))) {
            rows << ValuePanel::widgetName(item.key) + QStringLiteral("Text");
        }
        QCOMPARE(texts, rows);
    }

    // At 800 by 600, every row of the value page can be read: Tab reaches
    // each of its controls, scrolled wholly into view, no text field too
    // narrow to read, and nothing to scroll sideways for.
    void everyRowIsReachableInASmallWindow_data() {
        // The cases differ in how much there is to lay out, from a short binary16 overflow to
        // binary128 with its wide grid, and one looks at a larger window.
        QTest::addColumn<const FloatFormat*>("format");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QSize>("size");
        QTest::newRow("binary64 0.1f, 800x600") << &tavolix::kBinary64 << QStringLiteral("0.1f") << QSize(800, 600);
        QTest::newRow("binary16 overflow, 800x600")
            << &tavolix::kBinary16 << QStringLiteral("65520") << QSize(800, 600);
        QTest::newRow("x87 subnormal, 800x600") << &tavolix::kX87 << QStringLiteral("1e-4940") << QSize(800, 600);
        QTest::newRow("binary128 -0.1, 800x600") << &tavolix::kBinary128 << QStringLiteral("-0.1") << QSize(800, 600);
        QTest::newRow("binary64 1e-300, 1100x700")
            << &tavolix::kBinary64 << QStringLiteral("1e-300") << QSize(1100, 700);
    }
    void everyRowIsReachableInASmallWindow() {
        const FloatFormat* format = typeInAtSize();
        QFETCH(QSize, size);
        // A window whose contents need more room would have refused this size, and the rest of the
        // test would then measure a larger one.
        QCOMPARE(window->size(), size);
        auto* scroll = child<QScrollArea>("valueScroll");
        // A maximum of 0 means there is nothing to scroll to sideways.
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
        const QWidget* viewport = scroll->viewport();
        // Never narrower than the design promises, itself more than a dozen digits.
        QVERIFY(CopyableLine::kLeastDigits >= 12);
        // The width in pixels that shows the promised number of digits. It is computed by the line
        // class itself, so it follows the font in use.
        const int readable = CopyableLine::fieldWidth(CopyableLine::kLeastDigits);
        // The tab bar is the stop just before the rows, so the first Tab in the loop enters the
        // panel.
        child<QTabBar>("qt_tabwidget_tabbar")->setFocus();
        int rows = 0;
        for (int step = 0; step < 300; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focused = QApplication::focusWidget();
            // The first control outside the panel ends the walk; the bound of 300 is there only in
            // case the focus never leaves.
            if (!panel()->isAncestorOf(focused)) break;
            // Taken after the key press, when the page has scrolled to the new control. The whole
            // rectangle must lie in the viewport, not just a part of it.
            const QRect place(focused->mapTo(viewport, QPoint(0, 0)), focused->size());
            QVERIFY2(viewport->rect().contains(place), qPrintable(focused->objectName()));
            if (auto* edit = qobject_cast<QLineEdit*>(focused)) {
                ++rows;
                QVERIFY2(edit->width() >= readable, qPrintable(edit->objectName()));
                QVERIFY2(edit->height() >= edit->minimumSizeHint().height(), qPrintable(edit->objectName()));
            }
        }
        // A field that Tab misses would not fail in the loop, as the loop only sees what it
        // reaches. Comparing the counts brings such a field to light.
        QCOMPARE(rows, int(rowsOnScreen().size()));
        // No room left over: the boxes reach across the page, in one column or two.
        int right = 0;
        // Hidden boxes keep an old place, so only the visible ones count for the rightmost edge.
        for (const QGroupBox* box : panel()->findChildren<QGroupBox*>()) {
            if (box->isVisibleTo(panel())) right = std::max(right, box->geometry().right());
        }
        QCOMPARE(right, panel()->contentsRect().right());
        verifyAgainstEngine(*format);
    }

    // Where the window has room (its wish on a wide screen, or a narrower
    // one in one column), every row's text shows whole, none running past
    // its field: the exact value and the error of 0.1, a binary128
    // subnormal's shortened texts, a binary128 stochastic neighbour's.
    void everyTextIsWholeWhereThereIsRoom_data() {
        QTest::addColumn<const FloatFormat*>("format");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QSize>("size");
        // Three numbers at two widths, the wider one with room for two columns. The width goes
        // into each row's name, which keeps the six names apart.
        for (const QSize size : {QSize(1600, 1000), QSize(1150, 900)}) {
            const QByteArray at = QByteArray::number(size.width());
            QTest::newRow("binary64 0.1, " + at) << &tavolix::kBinary64 << QStringLiteral("0.1") << size;
            QTest::newRow("binary128 1e-4960, " + at) << &tavolix::kBinary128 << QStringLiteral("1e-4960") << size;
            QTest::newRow("binary128 36 digits, " + at)
                << &tavolix::kBinary128 << QStringLiteral("-1.2345678901234567890123456789012345678e-4000") << size;
        }
    }
    void everyTextIsWholeWhereThereIsRoom() {
        // The format it returns is not needed: this test only measures what is shown.
        typeInAtSize();
        for (const CopyableLine* row : rowsOnScreen()) {
            const QLineEdit* edit = row->edit();
            // The style decides how much of the field its frame takes, so the style is asked for
            // the rectangle left inside instead of assuming a border.
            QStyleOptionFrame frame;
            frame.initFrom(edit);
            frame.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, edit);
            const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &frame, edit);
            constexpr int kLineEditMargins = 2 * 2;  // the line edit's own margin on either side of its text
            // From that rectangle come off the field's text margins, such as room kept for a
            // button, and the fixed margin. With 300 pixels inside and no text margins, 296 are
            // left for the text.
            const int room = contents.marginsRemoved(edit->textMargins()).width() - kLineEditMargins;
            QVERIFY2(edit->fontMetrics().horizontalAdvance(edit->text()) <= room, qPrintable(edit->text()));
        }
    }

    // The table of every format at 800 by 600: every cell's text whole, none
    // cut short by the column, each scrolled into view when need be.
    void everyCellIsWholeInASmallWindow_data() {
        // The texts are chosen for wide cells: overflows in the narrow formats, errors with long
        // exponents, and the smallest binary128 number, 2^-16494.
        QTest::addColumn<QString>("typed");
        QTest::newRow("1E308, overflows and long errors") << QStringLiteral("1E308");
        QTest::newRow("1e-300, long errors") << QStringLiteral("-1e-300");
        QTest::newRow("a binary128 subnormal pattern") << QStringLiteral("0x1p-16494");
    }
    void everyCellIsWholeInASmallWindow() {
        QFETCH(QString, typed);
        type(typed);
        window->resize(800, 600);
        auto* tabs = child<QTabWidget>("tabs");
        // The shortcut is used instead of setting the tab, so the test also covers the way to the
        // table from the keyboard.
        QTest::keyClick(window, Qt::Key_A, Qt::AltModifier);  // its mnemonic
        QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("allFormatsPanel"));
        layOut();
        QTableWidget* table = child<QTableWidget>("allFormatsTable");
        for (int row = 0; row < table->rowCount(); ++row) {
            // A title runs across all columns, so the width of its first column says nothing about
            // whether it fits.
            if (table->columnSpan(row, 0) > 1) continue;  // a group's title, across the table
            for (int column = 0; column < table->columnCount(); ++column) {
                const QTableWidgetItem* cell = table->item(row, column);
                // Scrolling has to come before the rectangle is read, as it moves the cell within
                // the viewport.
                table->scrollToItem(cell);
                const QRect place = table->visualItemRect(cell);
                // Measured in the cell's own font, because the item may carry one that differs
                // from the table's.
                const int wanted = QFontMetrics(cell->font()).horizontalAdvance(cell->text());
                QVERIFY2(place.width() >= wanted, qPrintable(cell->text()));
                QVERIFY2(table->viewport()->rect().contains(place), qPrintable(cell->text()));
            }
        }
    }

    // In a wide window the table's columns take its whole width, each still
    // as wide as its texts; a number with longer texts widens its columns.
    void tableColumnsUseTheWidth_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("width");
        QTest::newRow("0.1, wide") << QStringLiteral("0.1") << 1500;
        QTest::newRow("1e-300, wide") << QStringLiteral("-1e-300") << 1500;
        QTest::newRow("0.1, narrow") << QStringLiteral("0.1") << 700;
        QTest::newRow("1e-300, narrow") << QStringLiteral("-1e-300") << 700;
    }
    void tableColumnsUseTheWidth() {
        QFETCH(QString, typed);
        QFETCH(int, width);
        window->resize(width, 700);
        type(QStringLiteral("1"));
        QTest::keyClick(window, Qt::Key_A, Qt::AltModifier);
        QTableWidget* table = child<QTableWidget>("allFormatsTable");
        QVERIFY(table->isVisible());
        for (const QString& number : {QStringLiteral("1"), typed}) {
            type(number);
            layOut();
            int sum = 0, wanted = 0;
            for (int column = 0; column < table->columnCount(); ++column) {
                // A view's wish, public as the header's: the table's own is protected.
                const int natural = std::max(static_cast<QAbstractItemView*>(table)->sizeHintForColumn(column),
                                             table->horizontalHeader()->sectionSizeHint(column));
                QVERIFY2(table->columnWidth(column) >= natural, qPrintable(QString::number(column)));
                sum += table->columnWidth(column);
                wanted += natural;
            }
            QCOMPARE(sum, std::max(wanted, table->viewport()->width()));
        }
    }

    // Everything a screen reader or the keyboard reaches has a name.
    void everyControlIsNamed() {
        type(QStringLiteral("1e-300"));
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            // Three kinds are passed over: what cannot take the focus, what sits in another
            // top-level window such as a pop-up list, and what Qt has named itself.
            if (widget->focusPolicy() == Qt::NoFocus || widget->window() != window ||
                widget->objectName().startsWith(QStringLiteral("qt_"))) {
                continue;  // Qt's own parts, and the choosers' pop-ups
            }
            // A viewport belongs to the scroll area around it, which is checked in its own right.
            if (qobject_cast<QAbstractScrollArea*>(widget->parentWidget()) != nullptr) continue;  // viewports
            QVERIFY2(!widget->objectName().isEmpty(), widget->metaObject()->className());
            QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(widget->objectName()));
        }
    }

    void settingsAreRemembered() {
        // Everything is changed to something other than what a fresh window starts with, so a
        // setting that is not stored cannot look remembered.
        chooseFormat(tavolix::kBinary16);
        chooseRounding(Rounding::toward_zero);
        choose("dialectChooser", QStringLiteral("gas"));
        choose("byteOrderChooser", QStringLiteral("big"));
        // The odd amounts on top of the minimum give a size that the window would hardly take up
        // by itself.
        const QSize size = window->minimumSizeHint() + QSize(37, 23);
        window->resize(size);
        window->close();
        // The old window is destroyed before the new one is built, so its settings are written by
        // the time they are read.
        own.reset();
        open();
        QCOMPARE(window->format().name, tavolix::kBinary16.name);
        QCOMPARE(window->rounding(), Rounding::toward_zero);
        QCOMPARE(child<QComboBox>("dialectChooser")->currentData().toString(), QStringLiteral("gas"));
        QCOMPARE(child<QComboBox>("byteOrderChooser")->currentData().toString(), QStringLiteral("big"));
        QCOMPARE(window->size(), size);
        // Kept where the tests put them, under the inspector's own names.
        QSettings stored(QStringLiteral("Tavolix"), QStringLiteral("tavolix-inspector"));
        // Proves that the redirection in initTestCase works. Otherwise the tests would write to
        // the settings of whoever runs them.
        QVERIFY(stored.fileName().startsWith(settingsDir.path()));
        QCOMPARE(stored.value(QStringLiteral("format")).toString(), QStringLiteral("binary16"));
        // The dialect's own order, chosen back, is remembered as no order.
        choose("byteOrderChooser", QString());
        // Closed and opened once more, because here the point is that a choice can be undone: the
        // order "big" stored before must not come back.
        window->close();
        own.reset();
        open();
        QCOMPARE(child<QComboBox>("byteOrderChooser")->currentIndex(), 0);
    }

    // A size in the settings file that no screen holds, or no size at all, is
    // not taken as it is: the window fits the screen, or takes its own size.
    void rememberedSizesFitTheScreen_data() {
        QTest::addColumn<QSize>("remembered");
        QTest::addColumn<bool>("taken");
        QTest::newRow("the largest int") << QSize(2147483647, 2147483647) << true;
        QTest::newRow("forty thousand") << QSize(40000, 40000) << true;
        QTest::newRow("too tall") << QSize(500, 2147483647) << true;
        QTest::newRow("too wide") << QSize(2147483647, 400) << true;
        QTest::newRow("zero") << QSize(0, 0) << false;
        QTest::newRow("zero wide") << QSize(0, 500) << false;
        QTest::newRow("negative") << QSize(-5, -5) << false;
        QTest::newRow("the smallest int") << QSize(-2147483647 - 1, 500) << false;
    }
    void rememberedSizesFitTheScreen() {
        QFETCH(QSize, remembered);
        QFETCH(bool, taken);
        const QSize own = window->size();  // with nothing remembered
        cleanup();
        QSettings(QStringLiteral("Tavolix"), QStringLiteral("tavolix-inspector"))
            .setValue(QStringLiteral("size"), remembered);
        open();
        const QSize room = window->screen()->availableSize();
        const QSize least = window->minimumSizeHint();
        const QSize size = window->size();
        if (!taken) {
            QCOMPARE(size, own);
            return;
        }
        QCOMPARE(size, remembered.boundedTo(room).expandedTo(least));
        QVERIFY(size.width() <= std::max(room.width(), least.width()));
        QVERIFY(size.height() <= std::max(room.height(), least.height()));
        QVERIFY(size.width() > 0 && size.height() > 0);
    }

    // The chooser lists the presets under their groups' titles, which the
    // keys pass over; "Custom" opens a field for a format described by name.
    void formatsAreChosenByGroupOrDescribed() {
        auto* box = child<QComboBox>("formatChooser");
        auto* custom = child<QLineEdit>("customFormatInput");
        QVERIFY(!custom->isVisible());
        // A title is an entry like any other, only disabled. It lies after the first group, so its
        // index must be above 0.
        const int title = box->findText(QStringLiteral("8-bit"));
        QVERIFY(title > 0);
        // The enabled flag is kept by the item in the model, which is why the test goes through
        // the model: the chooser itself has no call that tells it.
        QVERIFY(!(qobject_cast<QStandardItemModel*>(box->model())->item(title)->flags() & Qt::ItemIsEnabled));
        chooseFormat(tavolix::kBinary128);  // the IEEE group's last
        // One press goes from the last format of a group to the first of the next, so the title
        // between them does not stop the keys.
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->currentData().toString(), QStringLiteral("e4m3fn"));  // past the title
        settle();
        // The largest finite e4m3fn number is 448, and the next step would be 480. 465 is past the
        // midpoint, 464, so it overflows: the format's policy stores the NaN 7F, and the row
        // beside it tells that saturating would give 448.
        type(QStringLiteral("465"));
        QCOMPARE(text("hexText"), QStringLiteral("7F"));
        QCOMPARE(text("saturatedText"), QStringLiteral("448 (7E)"));
        verifyAgainstEngine(tavolix::kE4M3FN);

        // Saturated, and the format's own policy beside it.
        choose("overflowChooser", QStringLiteral("saturate"));
        // With the policy changed, the two answers swap places: 7E is now the result, and the
        // format's own 7F moves to the row beside it.
        QCOMPARE(window->overflow(), tavolix::Overflow::saturate);
        QCOMPARE(text("hexText"), QStringLiteral("7E"));
        QCOMPARE(text("formatPolicyText"), QStringLiteral("NAN (7F)"));
        verifyAgainstEngine(tavolix::kE4M3FN);
        // Put back, so that the described formats below are inspected under their own policy.
        choose("overflowChooser", QStringLiteral("format"));

        choose("formatChooser", QStringLiteral("custom"));
        QVERIFY(custom->isVisible());
        // The field is not the number input, so typeInto() is used with a settle() after it. On
        // the way the field holds unfinished descriptions, and only the last one is looked at.
        typeInto(custom, QStringLiteral("e4m3,bias=9"));
        settle();
        QCOMPARE(window->format().name, std::string("e4m3,bias=9"));
        // The bias is what this description adds to the plain name, so it is checked as a number
        // and not only in the name.
        QCOMPARE(window->format().exponent_bias, 9);
        type(QStringLiteral("0x7B"));
        verifyAgainstEngine(window->format());
        // A description that names no format says why, in place of the number.
        typeInto(custom, QStringLiteral("e4m3,bias=x"));
        settle();
        QCOMPARE(child<QStackedWidget>("pages")->currentWidget()->objectName(), QStringLiteral("messageLabel"));
        QVERIFY2(child<QLabel>("messageLabel")->text().contains(QStringLiteral("bias= takes a whole number")),
                 qPrintable(child<QLabel>("messageLabel")->text()));
        // A description of a preset is the preset.
        typeInto(custom, QStringLiteral("e5m10"));
        settle();
        // Five exponent and ten fraction bits are binary16. The window must then show the preset
        // under its own name, not a look-alike called e5m10.
        QCOMPARE(window->format().name, std::string("binary16"));
        QCOMPARE(child<QStackedWidget>("pages")->currentWidget()->objectName(), QStringLiteral("resultsPage"));
        // Remembered as described, with the policy.
        typeInto(custom, QStringLiteral("e3m4fnuz"));
        // choose() waits for the window, which also covers the description typed just before.
        choose("overflowChooser", QStringLiteral("saturate"));
        window->close();
        own.reset();
        open();
        QCOMPARE(window->format().name, std::string("e3m4fnuz"));
        QCOMPARE(child<QLineEdit>("customFormatInput")->text(), QStringLiteral("e3m4fnuz"));
        QCOMPARE(window->overflow(), tavolix::Overflow::saturate);
    }

    // "Custom…" chosen, what is typed next is the description: the focus is
    // in its field, not on the chooser, whose keys would pick e4m3fn.
    void customTakesTheDescriptionTyped_data() {
        QTest::addColumn<bool>("fromList");
        QTest::newRow("with the arrow keys") << false;
        QTest::newRow("from the chooser's list") << true;
    }
    void customTakesTheDescriptionTyped() {
        QFETCH(bool, fromList);
        auto* box = child<QComboBox>("formatChooser");
        auto* custom = child<QLineEdit>("customFormatInput");
        if (fromList) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_F4);
            QTRY_VERIFY(box->view()->isVisible());
            QTest::keyClick(box->view(), Qt::Key_End);
            QTest::keyClick(box->view(), Qt::Key_Return);
            QTRY_VERIFY(!box->view()->isVisible());
        } else {
            choose("formatChooser", QStringLiteral("custom"));
        }
        QCOMPARE(QApplication::focusWidget(), custom);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("e4m3,bias=9"));
        settle();
        QCOMPARE(box->currentData().toString(), QStringLiteral("custom"));
        QVERIFY(custom->isVisible());
        QCOMPARE(custom->text(), QStringLiteral("e4m3,bias=9"));
        QCOMPARE(window->format().name, std::string("e4m3,bias=9"));
        // Chosen again, the description is selected whole, to be typed over.
        choose("formatChooser", QString::fromLatin1(tavolix::kE5M2.name));
        choose("formatChooser", QStringLiteral("custom"));
        QCOMPARE(QApplication::focusWidget(), custom);
        QTest::keyClicks(custom, QStringLiteral("e3m4"));
        settle();
        QCOMPARE(window->format().name, std::string("e3m4"));
    }

    // Every code of a narrow format: a click on a row inspects it, and the
    // row of the pattern shown is the current one.
    void codesViewListsAndInspectsEveryCode() {
        // This format has 16 codes. 5 lies midway between 4, which is code 6, and 6, which is code
        // 7; the tie goes to the even code.
        typeIn(tavolix::kE2M1, QStringLiteral("5"));
        QCOMPARE(text("hexText"), QStringLiteral("6"));  // a tie, to the even code: 4
        QTest::keyClick(window, Qt::Key_C, Qt::AltModifier);
        auto* codes = child<QTableView>("codesTable");
        QVERIFY(codes->isVisible());
        QCOMPARE(codes->model()->rowCount(), 16);
        // A row's number is the code it lists, so the current row can be compared with the pattern
        // directly.
        QCOMPARE(codes->currentIndex().row(), 6);
        const auto rows = tavolix::CodeTableRows(tavolix::kE2M1);
        for (int row = 0; row < 16; ++row) {
            for (int column = 0; column < 4; ++column) {
                QCOMPARE(codes->model()->index(row, column).data().toString(),
                         qt(rows[std::size_t(row)].cells[std::size_t(column)]));
            }
        }
        // A cell in the middle is clicked, to show that the whole row answers and not just its
        // first column.
        const QModelIndex seven = codes->model()->index(7, 2);
        codes->scrollTo(seven);
        // Item views take their mouse events through the viewport, and visualRect() gives places
        // in its coordinates. The row is scrolled into view before, or the click could land
        // outside.
        QTest::mouseClick(codes->viewport(), Qt::LeftButton, {}, codes->visualRect(seven).center());
        settle();
        QCOMPARE(input()->text(), QStringLiteral("0x7"));
        QCOMPARE(text("shortestText"), QStringLiteral("6"));
        QCOMPARE(codes->currentIndex().row(), 7);
        verifyAgainstEngine(tavolix::kE2M1);
        // With the keys: Enter on the row below.
        codes->setFocus();
        QTest::keyClick(codes, Qt::Key_Down);
        QTest::keyClick(codes, Qt::Key_Return);
        settle();
        // One row below 7 is code 8, where only the sign bit is set: minus zero. Enter writes the
        // code into the input just as a click does.
        QCOMPARE(input()->text(), QStringLiteral("0x8"));
        QCOMPARE(text("shortestText"), QStringLiteral("-0"));
        // A wide format has too many codes to list, and says so.
        chooseFormat(tavolix::kBinary16);
        // The table is gone as soon as the format is too wide, and a label stands in its place
        // with the engine's own explanation.
        QVERIFY(!codes->isVisible());
        QCOMPARE(child<QLabel>("codesNone")->text(), qt(tavolix::NoCodeTableText(tavolix::kBinary16)));
    }

    // Padding below TF32's code is no part of it, and a format without a sign has none.
    void bitsOfContainersAndUnsignedFormats() {
        // The container has 32 bits, but the lowest 13 are padding, so cells 0 to 12 are disabled
        // and 13 is the lowest that can be flipped.
        typeIn(tavolix::kTF32, QStringLiteral("1"));
        QCOMPARE(text("hexText"), QStringLiteral("3F800000"));
        QVERIFY(!grid()->cellOf(0)->isEnabled());
        QVERIFY(!grid()->cellOf(12)->isEnabled());
        QVERIFY(grid()->cellOf(13)->isEnabled());
        QCOMPARE(grid()->cellOf(12)->toolTip(), QStringLiteral("bit 12 \u2014 padding, always 0"));
        QVERIFY(child<QLabel>("legend4")->isVisible());
        clickBit(13);
        // Bit 13 is 2000 in hex, so 3F800000 becomes 3F802000: the lowest step this format can
        // take above 1.
        QCOMPARE(text("hexText"), QStringLiteral("3F802000"));
        typeIn(tavolix::kE8M0FNU, QStringLiteral("1"));
        // With neither sign nor fraction, all eight bits are exponent and the top one counts 2^7.
        QCOMPARE(grid()->cellOf(7)->toolTip(), QStringLiteral("bit 7 \u2014 exponent, 2^7 of the biased exponent"));
        QVERIFY(!child<QLabel>("legend0")->isVisible());  // no sign
        QVERIFY(!child<QLabel>("legend3")->isVisible());  // no fraction
        clickBit(0);
        // 1 is stored as 7F, the bias. Clearing bit 0 leaves 7E, one less in the exponent, and so
        // half the value.
        QCOMPARE(text("hexText"), QStringLiteral("7E"));
        QCOMPARE(text("shortestText"), QStringLiteral("0.5"));
    }

    // Opened from the main window, the inspector goes when the program ends,
    // never hidden: what was chosen is kept all the same.
    void settingsSurviveTheEndOfTheProgram() {
        auto form = openForm();
        inspectFrom(*form, form->Edit_DEC);
        auto* rounding = child<QComboBox>("roundingChooser");
        rounding->setFocus();
        // A single key press, one entry on from the rounding a fresh window has, with no wait for
        // the worker afterwards.
        QTest::keyClick(rounding, Qt::Key_Down);
        QCOMPARE(window->rounding(), Rounding::nearest_away);
        window->resize(window->size() + QSize(10, 10));
        // Read back after the resize, so the comparison at the end uses the size the window really
        // took.
        const QSize size = window->size();
        // The form takes its inspector with it, and `window` points nowhere until open() sets it
        // on the next line. No close() comes before, so the settings must be stored as the
        // inspector is destroyed.
        form.reset();
        open();
        QCOMPARE(window->rounding(), Rounding::nearest_away);
        QCOMPARE(window->size(), size);
    }

    // Ctrl+I opens the inspector on the text typed: a decimal as the decimal
    // typed, with its error; hex digits as a binary64 pattern.
    void ctrlIOpensTheInspectorOnTheTextTyped_data() {
        // The hex column is again written by hand. -2,5e-1 is -0.25, a power of two, hence BFD
        // followed by zeros; the decimal comma is to be read like a point.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("reading");
        QTest::newRow("a decimal") << "Edit_DEC"
                                   << "0.1"
                                   << "3FB999999999999A"
                                   << "a decimal number";
        QTest::newRow("a decimal with a comma") << "Edit_DEC"
                                                << "-2,5e-1"
                                                << "BFD0000000000000"
                                                << "a decimal number";
        QTest::newRow("hex digits") << "Edit_IEEE"
                                    << "c00921fb54442d18"
                                    << "C00921FB54442D18"
                                    << "the binary64 pattern";
        // Digits a decimal can be too: in the hex field, a pattern.
        QTest::newRow("decimal digits in the hex field") << "Edit_IEEE"
                                                         << "1000000000000000"
                                                         << "1000000000000000"
                                                         << "the binary64 pattern";
    }
    void ctrlIOpensTheInspectorOnTheTextTyped() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, hex);
        QFETCH(QString, reading);
        const auto form = openForm();
        // Must come before the first Ctrl+I, since inspectFrom() would find the inspector from
        // then on.
        QCOMPARE(form->findChild<InspectorWindow*>(), nullptr);  // made on first use only
        auto* edit = form->findChild<QLineEdit*>(field);
        typeInto(edit, typed);
        inspectFrom(*form, edit);
        QCOMPARE(window->format().name, tavolix::kBinary64.name);
        QCOMPARE(input()->text(), typed);
        QCOMPARE(text("hexText"), hex);
        QVERIFY(child<QLabel>("readingLabel")->text().contains(reading));
        // The field decides how its text is read, and the check against the engine has to use the
        // same reading: with a free one, sixteen decimal digits could be taken either way.
        const bool decimal = field == QStringLiteral("Edit_DEC");
        verifyAgainstEngine(tavolix::kBinary64, decimal ? InputReading::decimal : InputReading::pattern);
        // A decimal's error against the number typed; a pattern has none.
        QCOMPARE(hasRow("error_absolute"), decimal);
        // The older reader's result is a matter of decimals too, so its row comes and goes with
        // the field.
        QCOMPARE(hasRow("legacy_reader_hex"), decimal);
        // The main window is as it was: the text typed and nothing else changed.
        QCOMPARE(edit->text(), typed);
        // A window of its own look: the desktop's font and palette, not the main window's.
        QCOMPARE(window->font(), QApplication::font());
        // An inspector that is a child of the main window would inherit what was set there, so
        // font and palette are compared with the application's own.
        QCOMPARE(window->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));
        // Again, after more typing: the same window, on the new text.
        InspectorWindow* first = window;
        typeInto(form->Edit_DEC, QStringLiteral("-2"));
        inspectFrom(*form, form->Edit_DEC);
        QCOMPARE(window, first);
        QCOMPARE(text("hexText"), QStringLiteral("C000000000000000"));
        verifyAgainstEngine(tavolix::kBinary64, InputReading::decimal);
    }

    // Opened on the main window's number, the inspector reads it as the main
    // window does, whatever direction and policy it remembers: the hex of
    // the main window's own result, its choosers set so and a note saying
    // why, until a chooser is changed. Again after such a change.
    void ctrlIReadsAsTheMainWindow_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("rounding");  // remembered by the inspector
        QTest::addColumn<QString>("overflow");
        QTest::addColumn<QString>("hex");
        QTest::newRow("beyond the largest, saturating") << "1e309"
                                                        << "nearest-even"
                                                        << "saturate"
                                                        << "7FF0000000000000";
        QTest::newRow("below the least, toward zero") << "-1e309"
                                                      << "toward-zero"
                                                      << "saturate"
                                                      << "FFF0000000000000";
        QTest::newRow("0.1, down") << "0.1"
                                   << "down"
                                   << "format"
                                   << "3FB999999999999A";
    }
    void ctrlIReadsAsTheMainWindow() {
        QFETCH(QString, typed);
        QFETCH(QString, rounding);
        QFETCH(QString, overflow);
        QFETCH(QString, hex);
        const auto form = openForm();
        QSettings remembered(QStringLiteral("Tavolix"), QStringLiteral("tavolix-inspector"));
        remembered.setValue(QStringLiteral("format"), QStringLiteral("e5m2"));
        remembered.setValue(QStringLiteral("rounding"), rounding);
        remembered.setValue(QStringLiteral("overflow"), overflow);
        remembered.sync();
        typeInto(form->Edit_DEC, typed);
        QCOMPARE(form->Edit_decTOieee->text(), hex);
        for (int time = 0; time < 2; ++time) {
            inspectFrom(*form, form->Edit_DEC);
            QCOMPARE(text("hexText"), hex);
            QCOMPARE(window->format().name, tavolix::kBinary64.name);
            QCOMPARE(window->rounding(), Rounding::nearest_even);
            QCOMPARE(window->overflow(), tavolix::Overflow::format);
            auto* note = child<QLabel>("mainWindowNote");
            QVERIFY(note->isVisible());
            QCOMPARE(note->text(), QStringLiteral("as the main window reads it"));
            QVERIFY2(note->toolTip().contains(QStringLiteral("binary64, to nearest with ties to even, infinity")),
                     qPrintable(note->toolTip()));
            verifyAgainstEngine(tavolix::kBinary64, InputReading::decimal);
            // Another choice: the note goes, moving nothing, and the number is read so.
            const auto* tabs = child<QTabWidget>("tabs")->tabBar();
            const QPoint place = tabs->mapTo(window, QPoint(0, 0));
            choose("overflowChooser", QStringLiteral("saturate"));
            QVERIFY(!note->isVisible());
            layOut();
            QCOMPARE(tabs->mapTo(window, QPoint(0, 0)), place);
            choose("roundingChooser", rounding);
            verifyAgainstEngine(tavolix::kBinary64, InputReading::decimal);
        }
    }

    // 0.1 typed is not the double nearest it: the inspector shows the error
    // of that double against 0.1, not a pattern's lack of one.
    void ctrlIOnADecimalShowsItsError() {
        const auto form = openForm();
        typeInto(form->Edit_DEC, QStringLiteral("0.1"));
        inspectFrom(*form, form->Edit_DEC);
        const auto typed = tavolix::ReadInspectorInput(tavolix::kBinary64, "0.1", InputReading::decimal);
        const Inspection in = tavolix::Inspect(tavolix::kBinary64, Rounding::nearest_even, *typed);
        // The error is optional in the inspection, and the lines below read through it.
        QVERIFY(in.error.has_value());
        QCOMPARE(text("errorAbsoluteText"), qt(in.error->absolute));
        // The double nearest to 0.1 is 0.1000000000000000055511151231257827..., and this is the
        // excess in full. One unit in the last place is 2^-56 there, about 1.39e-17, so the excess
        // is 0.4 of it.
        QCOMPARE(text("errorAbsoluteText"),
                 QStringLiteral("0.0000000000000000055511151231257827021181583404541015625"));
        QCOMPARE(text("errorUlpsText"), QStringLiteral("0.4"));
    }

    // A text the field rejects is shown rejected in the inspector too, with
    // the reason: never an older number.
    void ctrlIOnARejectedTextSaysWhy_data() {
        // The second row is a valid pattern in the other field. It shows that the decimal field
        // does not fall back to reading hex digits when a decimal cannot be made of the text.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("said");
        QTest::newRow("letters as a decimal") << "Edit_DEC"
                                              << "zz"
                                              << "\u201Czz\u201D: not a decimal number (read as a decimal only)";
        QTest::newRow("hex digits as a decimal")
            << "Edit_DEC"
            << "3FB999999999999A"
            << "\u201C3FB999999999999A\u201D: not a decimal number (read as a decimal only)";
        QTest::newRow("fifteen hex digits")
            << "Edit_IEEE"
            << "c00921fb54442d1"
            << "\u201Cc00921fb54442d1\u201D: not 16 hexadecimal digits (read as hex digits only)";
    }
    void ctrlIOnARejectedTextSaysWhy() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, said);
        const auto form = openForm();
        auto* edit = form->findChild<QLineEdit*>(field);
        // A number first, then the rejected text in the same field.
        typeInto(edit,
                 field == QStringLiteral("Edit_DEC") ? QStringLiteral("0.5") : QStringLiteral("3fe0000000000000"));
        // Both starting texts stand for 0.5, so there is a valid result on view that the rejected
        // text has to replace.
        inspectFrom(*form, edit);
        QCOMPARE(text("hexText"), QStringLiteral("3FE0000000000000"));
        typeInto(edit, typed);
        // The inspector is already open, so this goes through the update of an existing window and
        // not through its making.
        inspectFrom(*form, edit);
        QCOMPARE(shownPage(), QStringLiteral("messageLabel"));
        QVERIFY(!child<QWidget>("resultsPage")->isVisible());
        const QString message = child<QLabel>("messageLabel")->text();
        QVERIFY2(message.startsWith(said), qPrintable(message));
        // The text rejected is handed over unchanged, for the user to mend in the inspector.
        QCOMPARE(input()->text(), typed);
        verifyAgainstEngine(tavolix::kBinary64,
                            field == QStringLiteral("Edit_DEC") ? InputReading::decimal : InputReading::pattern);
        // Typed in the inspector itself, the same text is read by its look again.
        type(QStringLiteral("0x1p-1"));
        // 0x1p-1 is 0.5, but neither a decimal nor sixteen hex digits. That it is read shows that
        // the restriction came with the text from the field and ended with the first typing here.
        QCOMPARE(text("hexText"), QStringLiteral("3FE0000000000000"));
    }

    // Nothing typed yet: the inspector says what it reads.
    void ctrlIWithNothingTypedSaysWhatItReads() {
        const auto form = openForm();
        // The decimal field is still empty, so the shortcut hands over an empty text.
        inspectFrom(*form, form->Edit_DEC);
        QCOMPARE(shownPage(), QStringLiteral("messageLabel"));
        QVERIFY(child<QLabel>("messageLabel")->text().startsWith(QStringLiteral("Type a decimal number")));
    }

    void contextMenusOfferInspect_data() {
        QTest::addColumn<QString>("field");
        // The field's name serves as the name of the data row as well, so a failure tells at once
        // which menu it was.
        for (const char* field :
             {"Edit_IEEE", "Edit_DEC", "Edit_wynikIEEEtoDEC", "Edit_wynikIEEEtoDECkropa", "Edit_decTOieee"}) {
            QTest::newRow(field) << QString::fromLatin1(field);
        }
    }
    void contextMenusOfferInspect() {
        QFETCH(QString, field);
        const auto form = openForm();
        // Both kinds of result showing: a decimal's hex, then hex digits' values
        // (typing there empties the decimal field: its digits are inspected).
        typeInto(form->Edit_DEC, QStringLiteral("2.5"));
        auto* edit = form->findChild<QLineEdit*>(field);
        // The result fields of the hex direction show only once hex digits have been typed.
        // 4004000000000000 is 2.5, the decimal typed above, so all rows can expect the same
        // pattern at the end.
        if (field.startsWith(QStringLiteral("Edit_wynik")))
            typeInto(form->Edit_IEEE, QStringLiteral("4004000000000000"));
        QVERIFY(edit->isVisible());
        // Through the window, as the platform delivers a click: a right
        // button there is a context menu.
        QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, edit->mapTo(form.get(), edit->rect().center()));
        // The menu opens in answer to the event and perhaps a little later, so the test keeps
        // trying until a pop-up is there.
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        const QList<QAction*> actions = menu->actions();
        // The field's own entries stay, the inspector's comes last.
        QVERIFY(actions.size() > 3);
        QVERIFY(std::any_of(actions.begin(), actions.end(),
                            [](const QAction* a) { return a->text().contains(QStringLiteral("Copy")); }));
        // The first comparison fixes the wording a user sees, the second ties it to the function
        // that supplies it.
        QCOMPARE(actions.last()->text(), QStringLiteral("Inspect\u2026"));
        QCOMPARE(actions.last()->text(), tavolix::window::InspectActionText());
        // The entry is clicked where the menu has drawn it. Triggering the action directly would
        // pass even if it could not be reached with the mouse.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(actions.last()).center());
        window = form->findChild<InspectorWindow*>();
        QVERIFY(window != nullptr);
        QVERIFY(window->isVisible());
        settle();
        QCOMPARE(text("hexText"), QStringLiteral("4004000000000000"));
    }

    // Typing, clicking bits, switching formats and directions at random; after
    // every step the hex shown is the engine's for the input, the bits shown
    // are the hex, and every text is the engine's. The generator starts the
    // same way every run, so a failure repeats.
    void randomStepsKeepEveryTextTheEngines() {
        // The starting texts cover the kinds of input the reader tells apart: decimals,
        // hex-floats, a suffixed literal and bare patterns, with a signed zero and numbers beyond
        // the range of the narrower formats.
        const QStringList starts{"0.1",
                                 "-0",
                                 "1e-4940",
                                 "65504",
                                 "0x1.8p+3",
                                 "1.5f",
                                 "3FB999999999999A",
                                 "7C00",
                                 "1e309",
                                 "-2.5e-3",
                                 "0x1p-1074",
                                 "340282356779733661637539395458142568448",
                                 "0.333333333333333333"};
        // Characters from all the notations, so that random typing makes texts that are read and
        // texts that are refused. Both outcomes are checked after each step.
        const QString alphabet = QStringLiteral("0123456789.e-+xpAFfL");
        // The format in which the current text was last edited. Steps that change the text set it
        // to the window's format; steps that only change a chooser leave it alone, since the text
        // keeps its old reading. Losing track of this would report errors the window does not
        // have.
        const FloatFormat* patternFormat = &window->format();
        // Gives a number from 0 to n - 1, so n must be at least 1; the cases below see to that
        // before they call it.
        const auto pick = [this](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        int step = 0;
        for (; step < stepCount(); ++step) {
            // Bits and buttons are out of reach while the message page is up. The cases that need
            // them check this first and let the step pass without an action.
            const bool results =
                child<QStackedWidget>("pages")->currentWidget()->objectName() == QStringLiteral("resultsPage");
            // Nine equal chances. Inserting a character has two of them, so texts grow more often
            // than they shrink.
            switch (pick(9)) {
                case 0:
                    type(starts.at(pick(int(starts.size()))));
                    patternFormat = &window->format();
                    break;
                case 1:
                case 2: {
                    input()->setFocus();
                    // A text of n characters has n + 1 places for the cursor, the one after the
                    // last character among them.
                    input()->setCursorPosition(pick(int(input()->text().size()) + 1));
                    QTest::keyClick(input(), alphabet.at(pick(int(alphabet.size()))).toLatin1());
                    settle();
                    patternFormat = &window->format();
                    break;
                }
                case 3:
                    // Nothing can be removed from an empty text, and pick(0) would ask for a
                    // number out of an empty range.
                    if (input()->text().isEmpty()) break;
                    input()->setFocus();
                    // The position runs from 1 to the length, so there is a character before the
                    // cursor for Backspace to take.
                    input()->setCursorPosition(pick(int(input()->text().size())) + 1);
                    QTest::keyClick(input(), Qt::Key_Backspace);
                    settle();
                    patternFormat = &window->format();
                    break;
                case 4:
                    if (!results) break;
                    clickBit(pick(window->format().width));
                    // The click has replaced the text with a pattern of the format shown.
                    patternFormat = &window->format();
                    break;
                // patternFormat stays as it is here: hex digits typed earlier are converted to the
                // new format, not read again in it.
                case 5: chooseFormat(*presets()[std::size_t(pick(int(presets().size())))]); break;
                case 6:
                    if (pick(2) == 0) {
                        chooseRounding(Rounding(pick(5)));
                    } else {
                        choose("overflowChooser", QString::fromLatin1(pick(2) == 0 ? "format" : "saturate"));
                    }
                    break;
                case 7: {
                    if (!results) break;
                    const char* buttons[] = {"nextUpButton", "nextDownButton", "negateButton"};
                    auto* button = child<QPushButton>(buttons[pick(3)]);
                    // A disabled button changes nothing, so the text and the format it belongs to
                    // must stay as they were. Going on to set patternFormat would be wrong after
                    // an earlier switch of format.
                    if (!button->isEnabled()) break;
                    click(qPrintable(button->objectName()));
                    patternFormat = &window->format();
                    break;
                }
                default: {
                    // The main window's line is offered for binary64 only.
                    const char* names[] = {"nasm", "gas", "masm", "avr", "c", "window"};
                    // The formats are compared by address, as the window refers to the engine's
                    // own object. "window" is last in the list, so a choice out of five leaves it
                    // out.
                    const int choices = &window->format() == &tavolix::kBinary64 ? 6 : 5;
                    choose("dialectChooser", QString::fromLatin1(names[pick(choices)]));
                    break;
                }
            }
            verifyAgainstEngine(*patternFormat);
            // A failed check inside a helper returns from the helper only. Without this question
            // the loop would run on from a state already wrong and bury the first failure under
            // later ones.
            if (QTest::currentTestFailed()) {
                // Names what is needed to find the case again: the step, the text at that point
                // and the format shown.
                qWarning("failed at step %d, text \"%s\", format %s", step, qPrintable(input()->text()),
                         window->format().name);
                return;
            }
        }
        // The count comes from a variable in the environment, so the log tells how far this run
        // really went.
        qInfo("%d random steps", step);
    }
};

// Supplies main() with a QApplication, which widgets need. The class is declared in a source file
// and uses Q_OBJECT, so the code moc makes for it has to be included here, after the class.
QTEST_MAIN(InspectorTest)
#include "inspector_test.moc"
