// The inspector window, driven with real key and mouse events: every text it
// shows is checked against the engine's own inspection of the same input.
// TAVOLIX_INSPECTOR_STEPS sets the number of steps of the randomised test.
#include <memory>
#include <random>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "IEEE1.hpp"
#include "decimal_point.hpp"
#include "inspector_bits.hpp"
#include "inspector_menu.hpp"
#include "inspector_quick.hpp"
#include "inspector_window.hpp"
#include "tavolix/binary64.hpp"
#include "tavolix/c_literals.hpp"
#include "tavolix/dialects.hpp"
#include "tavolix/float_round.hpp"
#include "tavolix/format_dec.hpp"

using tavolix::AllFormats;
using tavolix::FloatFormat;
using tavolix::Inspection;
using tavolix::InspectorInput;
using tavolix::Rounding;
using tavolix::UInt128;
using tavolix::window::BitCell;
using tavolix::window::BitGrid;
using tavolix::window::InspectorWindow;
using tavolix::window::TForm1;

Q_DECLARE_METATYPE(const tavolix::FloatFormat*)
Q_DECLARE_METATYPE(tavolix::Rounding)

namespace {

QString qt(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
std::string engine(const QString& text) { return text.toUtf8().toStdString(); }

int stepCount() {
    const int steps = qEnvironmentVariableIntValue("TAVOLIX_INSPECTOR_STEPS");
    return steps > 0 ? steps : 150;
}

// What the engine reads from a text: as it stands, else without a C suffix.
std::optional<InspectorInput> engineInput(const FloatFormat& patternFormat, const QString& text) {
    const std::string typed = engine(text);
    if (auto input = tavolix::ReadInspectorInput(patternFormat, typed, tavolix::InputReading::any)) return input;
    const std::string_view bare = tavolix::WithoutCLiteralSuffix(typed);
    if (bare.size() == typed.size()) return std::nullopt;
    return tavolix::ReadInspectorInput(patternFormat, bare, tavolix::InputReading::any);
}

QString orNone(const std::string& text, const char* none = "none") {
    return text.empty() ? QString::fromLatin1(none) : qt(text);
}

}  // namespace

class InspectorTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir settingsDir;
    std::unique_ptr<InspectorWindow> window;
    std::mt19937 rng{20260301u};

    template <typename T>
    T* child(const char* name) const {
        T* found = window->findChild<T*>(QLatin1String(name));
        if (found == nullptr) qFatal("no %s", name);
        return found;
    }
    QLineEdit* input() const { return child<QLineEdit>("numberInput"); }
    QString text(const char* name) const { return child<QLineEdit>(name)->text(); }
    BitGrid* grid() const { return child<BitGrid>("bitGrid"); }

    void open() {
        window = std::make_unique<InspectorWindow>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    // The long texts come from the worker thread.
    void settle() { QTRY_VERIFY_WITH_TIMEOUT(window->isSettled(), 60000); }

    void type(const QString& text) {
        input()->setFocus();
        input()->selectAll();
        QTest::keyClick(input(), Qt::Key_Backspace);
        QTest::keyClicks(input(), text);
        settle();
    }

    // A chooser set with the keys, as a person does it.
    void choose(const char* name, const QString& data) {
        auto* box = child<QComboBox>(name);
        const int wanted = box->findData(data);
        QVERIFY2(wanted >= 0, qPrintable(data));
        box->setFocus();
        // The keys pass over disabled entries: as many presses as entries at most.
        for (int i = 0; i < box->count() && box->currentIndex() < wanted; ++i) QTest::keyClick(box, Qt::Key_Down);
        for (int i = 0; i < box->count() && box->currentIndex() > wanted; ++i) QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(box->currentIndex(), wanted);
        settle();
    }
    void chooseFormat(const FloatFormat& format) { choose("formatChooser", QString::fromLatin1(format.name)); }
    void chooseRounding(Rounding rounding) { choose("roundingChooser", QString::fromLatin1(RoundingName(rounding))); }

    void click(const char* button) {
        QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
        settle();
    }
    void clickBit(int bit) {
        BitCell* cell = grid()->cellOf(bit);
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
        settle();
    }

    UInt128 bitsShown() const {
        UInt128 bits;
        for (int bit = 0; bit < window->format().width; ++bit) {
            if (grid()->cellOf(bit)->isChecked()) bits = bits | (UInt128{1} << bit);
        }
        return bits;
    }

    // Every text the window shows against the engine's inspection of the
    // input, read with hex digits as a pattern of `patternFormat`.
    void verifyAgainstEngine(const FloatFormat& patternFormat) {
        const FloatFormat& format = window->format();
        const auto typed = engineInput(patternFormat, input()->text());
        auto* pages = child<QStackedWidget>("pages");
        if (!typed) {
            QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("messageLabel"));
            QVERIFY(!child<QLabel>("messageLabel")->text().isEmpty());
            return;
        }
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("resultsPage"));
        const Inspection in = tavolix::Inspect(format, window->rounding(), *typed);
        // The hex, the bits and the engine agree.
        QCOMPARE(text("hexText"), qt(in.hex));
        QCOMPARE(bitsShown(), in.bits);
        QCOMPARE(tavolix::ParseFormatHex(format, engine(text("hexText"))), std::optional<UInt128>(in.bits));
        QCOMPARE(window->bits(), in.bits);

        QCOMPARE(text("classText"), QString::fromLatin1(tavolix::FloatClassName(in.kind)));
        QCOMPARE(text("unbiasedExponentText"), orNone(in.unbiased_exponent));
        QCOMPARE(text("shortestText"), qt(in.shortest));
        QCOMPARE(text("hexFloatText"), orNone(in.hex_float));
        QCOMPARE(text("ulpText"), orNone(in.ulp));
        QCOMPARE(text("nextUpText"), qt(in.next_up_shortest));
        QCOMPARE(text("nextDownText"), qt(in.next_down_shortest));
        QCOMPARE(child<QPlainTextEdit>("exactText")->toPlainText(), qt(in.exact));
        if (format.width <= 64) QCOMPARE(text("cBitsText"), qt(tavolix::CBitsLiteral(format, in.bits)));
        const QLineEdit* error = child<QLineEdit>("errorAbsoluteText");
        QCOMPARE(error->isVisibleTo(child<QWidget>("valuePanel")), in.error.has_value());
        if (in.error) {
            QCOMPARE(error->text(), orNone(in.error->absolute));
            QCOMPARE(text("errorRelativeText"), orNone(in.error->relative, "not defined"));
            QCOMPARE(text("errorUlpsText"), orNone(in.error->ulps));
        }
        if (&format == &tavolix::kBinary64) {
            // For reading: the user's decimal separator, as the main window shows it.
            const char separator = tavolix::window::DecimalPointOf(window->locale());
            QCOMPARE(text("legacyText"), qt(tavolix::FormatDEC(tavolix::binary64::value_of(in.bits.lo), separator)));
        }

        // Every format's row.
        const QTableWidget* table = child<QTableWidget>("allFormatsTable");
        for (int row = 0; row < int(AllFormats().size()); ++row) {
            const Inspection other = tavolix::Inspect(*AllFormats()[std::size_t(row)], window->rounding(), *typed);
            QCOMPARE(table->item(row, 1)->text(), qt(other.hex));
            QCOMPARE(table->item(row, 2)->text(), qt(other.shortest));
            const std::string ulps = other.error ? other.error->ulps : std::string();
            const std::string relative = other.error ? other.error->relative : std::string();
            QCOMPARE(table->item(row, 3)->text(), orNone(ulps, "-"));
            QCOMPARE(table->item(row, 4)->text(), orNone(relative, "-"));
        }
        verifyDataLines(in);
    }

    void verifyDataLines(const Inspection& in) {
        auto* dialectBox = child<QComboBox>("dialectChooser");
        auto* orderBox = child<QComboBox>("byteOrderChooser");
        const auto dialect = tavolix::DialectNamed(engine(dialectBox->currentData().toString()));
        const auto order = tavolix::ByteOrderNamed(engine(orderBox->currentData().toString()));
        QVERIFY(dialect && order);
        const std::string comment = *dialect == tavolix::Dialect::window
                                        ? tavolix::FormatDEC(tavolix::binary64::value_of(in.bits.lo),
                                                             tavolix::window::DecimalPointOf(window->locale()))
                                        : in.shortest;
        QStringList lines;
        for (const std::string& line : tavolix::FormatDataLines(*in.format, in.bits, *dialect, *order, comment)) {
            lines << qt(line);
        }
        QCOMPARE(child<QPlainTextEdit>("dataLinesText")->toPlainText(), lines.join(QLatin1Char('\n')));
    }

    // The main window as form_test.cpp opens it: no reminder on that day.
    std::unique_ptr<TForm1> openForm() {
        auto form = std::make_unique<TForm1>();
        form->setClock([] { return QDate(2013, 1, 1); });
        form->setMessageBoxShower([](QMessageBox::Icon, const QString&, const QString&) {});
        form->setLocaleSource([] { return QLocale::c(); });
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get())) qFatal("the main window is not shown");
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get())) qFatal("the main window is not active");
        return form;
    }

    static InspectorWindow* inspectorOf(const TForm1& form) { return form.findChild<InspectorWindow*>(); }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(settingsDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    }

    // Every test starts from the defaults.
    void init() {
        QSettings(QStringLiteral("Tavolix"), QStringLiteral("tavolix-inspector")).clear();
        open();
    }
    void cleanup() { window.reset(); }

    void startsWithAMessageAndBinary64() {
        QCOMPARE(window->windowTitle(), QStringLiteral("Tavolix inspector"));
        QCOMPARE(window->format().name, tavolix::kBinary64.name);
        QCOMPARE(window->rounding(), Rounding::nearest_even);
        QCOMPARE(child<QStackedWidget>("pages")->currentWidget()->objectName(), QStringLiteral("messageLabel"));
        QVERIFY(child<QLabel>("messageLabel")->text().contains(QStringLiteral("16 hex digits")));
        QVERIFY(window->minimumSizeHint().width() <= window->width());
    }

    void invalidTextShowsAMessage_data() {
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
        QCOMPARE(child<QStackedWidget>("pages")->currentWidget()->objectName(), QStringLiteral("messageLabel"));
        const QString message = child<QLabel>("messageLabel")->text();
        QVERIFY2(message.contains(typed) && message.contains(QStringLiteral("not a number")), qPrintable(message));
        QVERIFY(!child<QWidget>("resultsPage")->isVisible());
        // Mended, the results come back.
        type(QStringLiteral("1"));
        QVERIFY(child<QWidget>("resultsPage")->isVisible());
        verifyAgainstEngine(window->format());
    }

    void cLiteralsAreRead_data() {
        QTest::addColumn<const FloatFormat*>("format");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("hex");
        QTest::newRow("float") << &tavolix::kBinary32 << QStringLiteral("0.1f") << QStringLiteral("3DCCCCCD");
        QTest::newRow("upper-case F") << &tavolix::kBinary32 << QStringLiteral("2.5F") << QStringLiteral("40200000");
        QTest::newRow("_Float16") << &tavolix::kBinary16 << QStringLiteral("1.5f16") << QStringLiteral("3E00");
        QTest::newRow("long double hex-float")
            << &tavolix::kX87 << QStringLiteral("0x1p-3L") << QStringLiteral("3FFC8000000000000000");
        QTest::newRow("__float128") << &tavolix::kBinary128 << QStringLiteral("-2q")
                                    << QStringLiteral("C0000000000000000000000000000000");
        // Hex digits that end in F are a pattern first.
        QTest::newRow("pattern ending in F")
            << &tavolix::kBinary32 << QStringLiteral("3F80000F") << QStringLiteral("3F80000F");
    }
    void cLiteralsAreRead() {
        QFETCH(const FloatFormat*, format);
        QFETCH(QString, typed);
        QFETCH(QString, hex);
        chooseFormat(*format);
        type(typed);
        QCOMPARE(text("hexText"), hex);
        verifyAgainstEngine(*format);
        QCOMPARE(child<QLabel>("readingLabel")->text().contains(QStringLiteral("C suffix")), typed != hex);
        // The C literal shown carries the suffix the format's type takes.
        const std::string hexFloat = engine(text("hexFloatText"));
        QCOMPARE(text("cLiteralText"), qt(hexFloat + tavolix::CLiteralSuffix(*format)));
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
        chooseFormat(*format);
        type(typed);
        const UInt128 before = window->bits();
        clickBit(bit);
        QCOMPARE(window->bits(), before ^ (UInt128{1} << bit));
        // The input line now holds the new pattern, which is read as it is.
        QCOMPARE(input()->text(), qt(tavolix::FormatHex(*format, window->bits())));
        verifyAgainstEngine(*format);
        // Clicked again: back where it started.
        clickBit(bit);
        QCOMPARE(window->bits(), before);
        verifyAgainstEngine(*format);
    }

    void keysMoveAlongTheBitsAndSpaceFlips() {
        type(QStringLiteral("1"));
        QTest::keyClick(input(), Qt::Key_Tab);                      // format
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // rounding
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // the bits
        QCOMPARE(QApplication::focusWidget(), grid()->cellOf(63));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), grid()->cellOf(61));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QCOMPARE(QApplication::focusWidget(), grid()->cellOf(62));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // a row of 32 down
        QCOMPARE(QApplication::focusWidget(), grid()->cellOf(30));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), grid()->cellOf(62));
        const UInt128 before = window->bits();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        settle();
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
        chooseFormat(*format);
        QCOMPARE(grid()->cellOf(bit)->toolTip(), tip);
        QCOMPARE(grid()->cellOf(bit)->accessibleDescription(), tip);
    }

    // Every cell of every format inside the window, none over another.
    void everyBitFits() {
        for (const FloatFormat* format : AllFormats()) {
            chooseFormat(*format);
            type(QStringLiteral("1"));
            // A new grid's size goes up one nested layout per round of events.
            for (int round = 0; round < 8; ++round) QApplication::processEvents();
            window->resize(window->minimumSizeHint());
            for (int round = 0; round < 8; ++round) QApplication::processEvents();
            QCOMPARE(window->size(), window->minimumSizeHint());
            QList<QRect> places;
            for (int bit = 0; bit < format->width; ++bit) {
                BitCell* cell = grid()->cellOf(bit);
                QVERIFY(cell->isVisible());
                const QRect place(cell->mapTo(window.get(), QPoint(0, 0)), cell->size());
                QVERIFY2(window->rect().contains(place), qPrintable(cell->objectName()));
                QVERIFY2(cell->width() >= cell->sizeHint().width(), qPrintable(cell->objectName()));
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

    // Hex digits keep the format they were typed in: another format converts them.
    void patternsConvertToAnotherFormat() {
        chooseFormat(tavolix::kBinary32);
        type(QStringLiteral("3F800001"));
        chooseFormat(tavolix::kBinary16);
        QCOMPARE(input()->text(), QStringLiteral("3F800001"));
        QCOMPARE(text("hexText"), QStringLiteral("3C00"));
        QVERIFY(child<QLabel>("readingLabel")->text().contains(QStringLiteral("binary32 pattern, converted")));
        verifyAgainstEngine(tavolix::kBinary32);
        QVERIFY(child<QLineEdit>("errorUlpsText")->isVisible());
        chooseFormat(tavolix::kBinary32);
        QCOMPARE(text("hexText"), QStringLiteral("3F800001"));
        QVERIFY(!child<QLineEdit>("errorUlpsText")->isVisible());  // the pattern itself: no error
    }

    void nextUpAndDownStepByOnePattern_data() {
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
        chooseFormat(*format);
        type(start);
        for (const QString& expected : patterns) {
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
        QVERIFY(!child<QPushButton>("nextUpButton")->isEnabled());
        QVERIFY(child<QPushButton>("nextDownButton")->isEnabled());
    }

    void negateFlipsTheSign_data() {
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
        chooseFormat(*format);
        type(typed);
        const UInt128 before = window->bits();
        click("negateButton");
        QCOMPARE(window->bits(), before ^ (UInt128{1} << (format->width - 1)));
        verifyAgainstEngine(*format);
    }

    // Typing on while the long texts are worked out: only the last text counts.
    void typingOnWhileLongTextsAreWorkedOut() {
        chooseFormat(tavolix::kBinary128);
        input()->setFocus();
        QTest::keyClicks(input(), QStringLiteral("1e-4900"));
        QVERIFY(!window->isSettled());
        QCOMPARE(child<QPlainTextEdit>("exactText")->toPlainText(), QString());  // never a stale one
        // Already there: the pattern and its short texts.
        const auto in = tavolix::Inspect(tavolix::kBinary128, Rounding::nearest_even,
                                         *tavolix::ReadInspectorInput(tavolix::kBinary128, "1e-4900", {}));
        QCOMPARE(text("hexText"), qt(in.hex));
        QCOMPARE(text("shortestText"), qt(in.shortest));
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
        QTest::newRow("binary64 0.1") << &tavolix::kBinary64 << QStringLiteral("0.1") << false;
        QTest::newRow("binary128 subnormal") << &tavolix::kBinary128 << QStringLiteral("1e-4940") << true;
        QTest::newRow("x87 largest") << &tavolix::kX87 << QStringLiteral("1.18973149535723176502e4932") << true;
        QTest::newRow("binary16 of a tiny hex-float") << &tavolix::kBinary16 << QStringLiteral("0x1.8p-16000") << true;
        QTest::newRow("binary64 of a huge decimal") << &tavolix::kBinary64 << QStringLiteral("1e-4940") << false;
        QTest::newRow("binary32 unbiased of a subnormal pattern")
            << &tavolix::kBinary32 << QStringLiteral("00000001") << false;
        QTest::newRow("x87 pseudo-denormal") << &tavolix::kX87 << QStringLiteral("00008000000000000001") << true;
        QTest::newRow("x87 unnormal") << &tavolix::kX87 << QStringLiteral("40000000000000000001") << false;
    }
    void quickPartAgreesWithInspect() {
        QFETCH(const FloatFormat*, format);
        QFETCH(QString, typed);
        QFETCH(bool, takesLong);
        const auto input = tavolix::ReadInspectorInput(*format, engine(typed), {});
        QVERIFY(input);
        QCOMPARE(tavolix::window::TakesLong(*format, *input), takesLong);
        for (const Rounding rounding : {Rounding::nearest_even, Rounding::up, Rounding::toward_zero}) {
            const Inspection full = tavolix::Inspect(*format, rounding, *input);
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
        window->setLocale(QLocale(QLocale::Polish, QLocale::Poland));
        type(QStringLiteral("0.1"));
        QCOMPARE(text("legacyText"), QStringLiteral("0,1"));
        QCOMPARE(text("shortestText"), QStringLiteral("0.1"));  // texts for programs keep '.'
        QVERIFY(text("errorAbsoluteText").startsWith(QStringLiteral("0.")));
        choose("dialectChooser", QStringLiteral("window"));
        QVERIFY(child<QPlainTextEdit>("dataLinesText")->toPlainText().endsWith(QStringLiteral(";0,1")));
        window->setLocale(QLocale::c());
        QCOMPARE(text("legacyText"), QStringLiteral("0.1"));
    }

    void dataLinesFollowDialectAndOrder_data() {
        QTest::addColumn<const FloatFormat*>("format");
        QTest::addColumn<QString>("dialect");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("first");
        QTest::newRow("nasm binary32") << &tavolix::kBinary32 << "nasm"
                                       << "big"
                                       << "dd 0x3DCCCCCD ; 0.1";
        QTest::newRow("gas little") << &tavolix::kBinary64 << "gas"
                                    << "little"
                                    << "/* 0.1 */\n.byte 0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F /* 0.1 */";
        QTest::newRow("C half") << &tavolix::kBinary16 << "c"
                                << "big"
                                << "uint16_t";
        QTest::newRow("window line") << &tavolix::kBinary64 << "window"
                                     << "big"
                                     << "  .db, 0x3F,  0xB9";
    }
    void dataLinesFollowDialectAndOrder() {
        QFETCH(const FloatFormat*, format);
        QFETCH(QString, dialect);
        QFETCH(QString, order);
        QFETCH(QString, first);
        chooseFormat(*format);
        type(QStringLiteral("0.1"));
        child<QTabWidget>("tabs")->setCurrentIndex(1);
        choose("dialectChooser", dialect);
        choose("byteOrderChooser", order);
        const QString lines = child<QPlainTextEdit>("dataLinesText")->toPlainText();
        QVERIFY2(lines.contains(first), qPrintable(lines));
        verifyAgainstEngine(*format);
    }

    void theWindowLineIsForBinary64Only() {
        choose("dialectChooser", QStringLiteral("window"));
        chooseFormat(tavolix::kBinary32);
        QCOMPARE(child<QComboBox>("dialectChooser")->currentData().toString(), QStringLiteral("nasm"));
        type(QStringLiteral("1"));
        verifyAgainstEngine(tavolix::kBinary32);
    }

    void copyButtonsCopyTheirText_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("shown");
        QTest::newRow("hex") << "hexCopy"
                             << "hexText";
        QTest::newRow("shortest") << "shortestCopy"
                                  << "shortestText";
        QTest::newRow("hex-float") << "hexFloatCopy"
                                   << "hexFloatText";
        QTest::newRow("error in ulps") << "errorUlpsCopy"
                                       << "errorUlpsText";
        QTest::newRow("exact") << "exactCopy"
                               << "exactText";
        QTest::newRow("data lines") << "dataLinesCopy"
                                    << "dataLinesText";
    }
    void copyButtonsCopyTheirText() {
        QFETCH(QString, button);
        QFETCH(QString, shown);
        type(QStringLiteral("-0.3"));
        QApplication::clipboard()->clear();
        auto* copy = window->findChild<QToolButton*>(button);
        QVERIFY(copy);
        copy->window()->activateWindow();
        QTest::mouseClick(copy, Qt::LeftButton);
        QWidget* source = window->findChild<QWidget*>(shown);
        const QString expected = qobject_cast<QLineEdit*>(source) != nullptr
                                     ? qobject_cast<QLineEdit*>(source)->text()
                                     : qobject_cast<QPlainTextEdit*>(source)->toPlainText();
        QVERIFY(!expected.isEmpty());
        QCOMPARE(QApplication::clipboard()->text(), expected);
    }

    void tableCopiesTabSeparated() {
        type(QStringLiteral("0.1"));
        child<QTabWidget>("tabs")->setCurrentIndex(2);
        QTest::mouseClick(child<QToolButton>("allFormatsCopy"), Qt::LeftButton);
        const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines[0], QStringLiteral("Format\tHex\tShortest\tError in ulps\tRelative error"));
        QVERIFY(lines[4].startsWith(QStringLiteral("binary64\t3FB999999999999A\t0.1\t0.4\t5.5511151231257827e-17")));
    }

    void tabOrderFollowsReading() {
        type(QStringLiteral("0.1"));
        const QStringList expected{"numberInput",    "formatChooser", "roundingChooser", "bit63",
                                   "nextDownButton", "nextUpButton",  "negateButton",    "qt_tabwidget_tabbar",
                                   "hexText",        "hexCopy",       "classText",       "classCopy"};
        input()->setFocus();
        QStringList seen{QApplication::focusWidget()->objectName()};
        while (seen.size() < expected.size()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(seen, expected);
        // The Texts column follows the Pattern column, the exact value last.
        QStringList all;
        for (int i = 0; i < 80; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            all << QApplication::focusWidget()->objectName();
        }
        QVERIFY(all.indexOf(QStringLiteral("nextDownCopy")) < all.indexOf(QStringLiteral("shortestText")));
        QVERIFY(all.indexOf(QStringLiteral("shortestText")) < all.indexOf(QStringLiteral("exactText")));
    }

    // Everything a screen reader or the keyboard reaches has a name.
    void everyControlIsNamed() {
        type(QStringLiteral("0.1"));
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (widget->focusPolicy() == Qt::NoFocus || widget->window() != window.get() ||
                widget->objectName().startsWith(QStringLiteral("qt_"))) {
                continue;  // Qt's own parts, and the choosers' pop-ups
            }
            if (qobject_cast<QAbstractScrollArea*>(widget->parentWidget()) != nullptr) continue;  // viewports
            QVERIFY2(!widget->objectName().isEmpty(), widget->metaObject()->className());
            QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(widget->objectName()));
        }
    }

    void settingsAreRemembered() {
        chooseFormat(tavolix::kBinary16);
        chooseRounding(Rounding::toward_zero);
        choose("dialectChooser", QStringLiteral("gas"));
        choose("byteOrderChooser", QStringLiteral("little"));
        const QSize size = window->minimumSizeHint() + QSize(37, 23);
        window->resize(size);
        window->close();
        window.reset();
        open();
        QCOMPARE(window->format().name, tavolix::kBinary16.name);
        QCOMPARE(window->rounding(), Rounding::toward_zero);
        QCOMPARE(child<QComboBox>("dialectChooser")->currentData().toString(), QStringLiteral("gas"));
        QCOMPARE(child<QComboBox>("byteOrderChooser")->currentData().toString(), QStringLiteral("little"));
        QCOMPARE(window->size(), size);
        // Kept where the tests put them, under the inspector's own names.
        QSettings stored(QStringLiteral("Tavolix"), QStringLiteral("tavolix-inspector"));
        QVERIFY(stored.fileName().startsWith(settingsDir.path()));
        QCOMPARE(stored.value(QStringLiteral("format")).toString(), QStringLiteral("binary16"));
    }

    // Opened from the main window, the inspector goes when the program ends,
    // never hidden: what was chosen is kept all the same.
    void settingsSurviveTheEndOfTheProgram() {
        window.reset();
        auto form = openForm();
        QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier);
        InspectorWindow* inspector = inspectorOf(*form);
        QVERIFY(inspector != nullptr);
        auto* rounding = inspector->findChild<QComboBox*>(QStringLiteral("roundingChooser"));
        rounding->setFocus();
        QTest::keyClick(rounding, Qt::Key_Down);
        QCOMPARE(inspector->rounding(), Rounding::nearest_away);
        inspector->resize(inspector->size() + QSize(10, 10));
        const QSize size = inspector->size();
        form.reset();
        open();
        QCOMPARE(window->rounding(), Rounding::nearest_away);
        QCOMPARE(window->size(), size);
    }

    void ctrlIOpensTheInspectorOnTheCurrentImage_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("hex");
        QTest::newRow("nothing typed yet") << "Edit_DEC"
                                           << ""
                                           << "0000000000000000";
        QTest::newRow("a decimal") << "Edit_DEC"
                                   << "0,1"
                                   << "3FB999999999999A";
        QTest::newRow("hex digits") << "Edit_IEEE"
                                    << "c00921fb54442d18"
                                    << "C00921FB54442D18";
    }
    void ctrlIOpensTheInspectorOnTheCurrentImage() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, hex);
        window.reset();
        const auto form = openForm();
        QCOMPARE(inspectorOf(*form), nullptr);  // made on first use only
        auto* edit = form->findChild<QLineEdit*>(field);
        edit->setFocus();
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_I, Qt::ControlModifier);
        InspectorWindow* inspector = inspectorOf(*form);
        QVERIFY(inspector != nullptr);
        QVERIFY(inspector->isVisible());
        QTRY_VERIFY(inspector->isSettled());
        QCOMPARE(inspector->format().name, tavolix::kBinary64.name);
        QCOMPARE(inspector->findChild<QLineEdit*>(QStringLiteral("numberInput"))->text(), hex);
        QCOMPARE(inspector->findChild<QLineEdit*>(QStringLiteral("hexText"))->text(), hex);
        QCOMPARE(qt(tavolix::FormatHex(tavolix::kBinary64, inspector->bits())), hex);
        // The main window is as it was: the text typed and nothing else changed.
        QCOMPARE(edit->text(), typed);
        // A window of its own look: the desktop's font and palette, not the main window's.
        QCOMPARE(inspector->font(), QApplication::font());
        QCOMPARE(inspector->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));
        // Again, after more typing: the same window, on the new image.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->Edit_DEC->setFocus();
        form->Edit_DEC->selectAll();
        QTest::keyClicks(form->Edit_DEC, QStringLiteral("-2"));
        QTest::keyClick(form->Edit_DEC, Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(inspectorOf(*form), inspector);
        QCOMPARE(inspector->findChild<QLineEdit*>(QStringLiteral("hexText"))->text(),
                 QStringLiteral("C000000000000000"));
    }

    // A rejected text leaves the failure fill in the image; the inspector
    // opens on the last input that was accepted.
    void ctrlIOpensOnTheLastAcceptedImage() {
        window.reset();
        const auto form = openForm();
        form->Edit_IEEE->setFocus();
        QTest::keyClicks(form->Edit_IEEE, QStringLiteral("c00921fb54442d18"));
        QTest::keyClick(form->Edit_IEEE, Qt::Key_Backspace);
        QCOMPARE(form->Edit_IEEE->text(), QStringLiteral("c00921fb54442d1"));
        QTest::keyClick(form->Edit_IEEE, Qt::Key_I, Qt::ControlModifier);
        InspectorWindow* inspector = inspectorOf(*form);
        QVERIFY(inspector != nullptr);
        QTRY_VERIFY(inspector->isSettled());
        QCOMPARE(qt(tavolix::FormatHex(tavolix::kBinary64, inspector->bits())), QStringLiteral("C00921FB54442D18"));
    }

    void contextMenusOfferInspect_data() {
        QTest::addColumn<QString>("field");
        for (const char* field :
             {"Edit_IEEE", "Edit_DEC", "Edit_wynikIEEEtoDEC", "Edit_wynikIEEEtoDECkropa", "Edit_decTOieee"}) {
            QTest::newRow(field) << QString::fromLatin1(field);
        }
    }
    void contextMenusOfferInspect() {
        QFETCH(QString, field);
        window.reset();
        const auto form = openForm();
        // Both kinds of result showing: a decimal's hex, then hex digits' values
        // (the decimal's image stays the one inspected).
        form->Edit_DEC->setFocus();
        QTest::keyClicks(form->Edit_DEC, QStringLiteral("2.5"));
        auto* edit = form->findChild<QLineEdit*>(field);
        if (field.startsWith(QStringLiteral("Edit_wynik"))) {
            form->Edit_IEEE->setFocus();
            QTest::keyClicks(form->Edit_IEEE, QStringLiteral("4004000000000000"));
        }
        QVERIFY(edit->isVisible());
        // Through the window, as the platform delivers a click: a right
        // button there is a context menu.
        QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, edit->mapTo(form.get(), edit->rect().center()));
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        const QList<QAction*> actions = menu->actions();
        // The field's own entries stay, the inspector's comes last.
        QVERIFY(actions.size() > 3);
        QVERIFY(std::any_of(actions.begin(), actions.end(),
                            [](const QAction* a) { return a->text().contains(QStringLiteral("Copy")); }));
        QCOMPARE(actions.last()->text(), QStringLiteral("Inspect\u2026"));
        QCOMPARE(actions.last()->text(), tavolix::window::InspectActionText());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(actions.last()).center());
        InspectorWindow* inspector = inspectorOf(*form);
        QVERIFY(inspector != nullptr);
        QVERIFY(inspector->isVisible());
        QCOMPARE(inspector->findChild<QLineEdit*>(QStringLiteral("hexText"))->text(),
                 QStringLiteral("4004000000000000"));
    }

    // Typing, clicking bits, switching formats and directions at random; after
    // every step the hex shown is the engine's for the input, the bits shown
    // are the hex, and every text is the engine's. The generator starts the
    // same way every run, so a failure repeats.
    void randomStepsKeepEveryTextTheEngines() {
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
        const QString alphabet = QStringLiteral("0123456789.e-+xpAFfL");
        const FloatFormat* patternFormat = &window->format();
        const auto pick = [this](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        int step = 0;
        for (; step < stepCount(); ++step) {
            const bool results =
                child<QStackedWidget>("pages")->currentWidget()->objectName() == QStringLiteral("resultsPage");
            switch (pick(9)) {
                case 0:
                    type(starts.at(pick(int(starts.size()))));
                    patternFormat = &window->format();
                    break;
                case 1:
                case 2: {
                    input()->setFocus();
                    input()->setCursorPosition(pick(int(input()->text().size()) + 1));
                    QTest::keyClick(input(), alphabet.at(pick(int(alphabet.size()))).toLatin1());
                    settle();
                    patternFormat = &window->format();
                    break;
                }
                case 3:
                    if (input()->text().isEmpty()) break;
                    input()->setFocus();
                    input()->setCursorPosition(pick(int(input()->text().size())) + 1);
                    QTest::keyClick(input(), Qt::Key_Backspace);
                    settle();
                    patternFormat = &window->format();
                    break;
                case 4:
                    if (!results) break;
                    clickBit(pick(window->format().width));
                    patternFormat = &window->format();
                    break;
                case 5: chooseFormat(*AllFormats()[std::size_t(pick(int(AllFormats().size())))]); break;
                case 6: chooseRounding(Rounding(pick(5))); break;
                case 7: {
                    if (!results) break;
                    const char* buttons[] = {"nextUpButton", "nextDownButton", "negateButton"};
                    auto* button = child<QPushButton>(buttons[pick(3)]);
                    if (!button->isEnabled()) break;
                    click(qPrintable(button->objectName()));
                    patternFormat = &window->format();
                    break;
                }
                default: {
                    // The main window's line is offered for binary64 only.
                    const char* names[] = {"nasm", "gas", "masm", "avr", "c", "window"};
                    const int choices = &window->format() == &tavolix::kBinary64 ? 6 : 5;
                    choose("dialectChooser", QString::fromLatin1(names[pick(choices)]));
                    break;
                }
            }
            verifyAgainstEngine(*patternFormat);
            if (QTest::currentTestFailed()) {
                qWarning("failed at step %d, text \"%s\", format %s", step, qPrintable(input()->text()),
                         window->format().name);
                return;
            }
        }
        qInfo("%d random steps", step);
    }
};

QTEST_MAIN(InspectorTest)
#include "inspector_test.moc"
