// The many-numbers window, driven with real key and mouse events: files
// written here byte by byte (a raw binary32 buffer, a safetensors file with
// its metadata, a q8_0 block, a million numbers), their rows' texts held
// against the values the bytes were written from, the choices, a filter,
// the summary, and the way into the inspector.
#include <cstring>
#include <memory>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "buffer_table_model.hpp"
#include "buffer_window.hpp"
#include "inspector_window.hpp"

using tavolix::UInt128;
using tavolix::window::BufferTableModel;
using tavolix::window::BufferWindow;
using Column = BufferTableModel::Column;

namespace {

// The patterns of the raw file: 1, -2.5, a quiet NaN, infinity, the least
// subnormal, 0.1, zero, a signalling NaN, as binary32 (IEEE 754's encodings).
const std::vector<quint32> kPatterns = {0x3F800000, 0xC0200000, 0x7FC00000, 0x7F800000,
                                        0x00000001, 0x3DCCCCCD, 0x00000000, 0x7F800001};

QByteArray littleEndian(const std::vector<quint32>& words) {
    QByteArray bytes;
    for (const quint32 w : words)
        for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>((w >> (8 * i)) & 0xFF));
    return bytes;
}

}  // namespace

class BufferWindowTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    std::unique_ptr<BufferWindow> window;

    QString write(const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QLatin1String(name));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
        return path;
    }
    BufferTableModel* model() const { return window->model(); }
    QString cell(int row, Column column) const {
        return model()->data(model()->index(row, model()->columnOf(column))).toString();
    }
    QStringList row(int r, std::initializer_list<Column> columns) const {
        QStringList texts;
        for (const Column c : columns) texts << cell(r, c);
        return texts;
    }
    template <typename W>
    W* child(const char* name) const {
        return window->findChild<W*>(QLatin1String(name));
    }
    void settle() { QTRY_VERIFY_WITH_TIMEOUT(window->isSettled(), 20000); }
    // A chooser's entry chosen as a user does: the chooser's focus and the entry's first letters.
    void choose(const char* chooser, const char* entry) {
        auto* box = child<QComboBox>(chooser);
        box->setFocus();
        // Letters typed within this time of the last ones would go on the same search.
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        QTest::keyClicks(box, QLatin1String(entry));
        QCOMPARE(box->currentText(), QLatin1String(entry));
    }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(dir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    }
    void init() {
        QSettings(QStringLiteral("Tavolix"), QStringLiteral("tavolix-inspector")).clear();
        window = std::make_unique<BufferWindow>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup() { window.reset(); }

    // Each pattern's row as IEEE 754 reads it; then another format and both byte orders.
    void rawBytesInTheFormatChosen() {
        const QString path = write("raw.bin", littleEndian(kPatterns));
        QVERIFY(window->openFile(path));
        settle();
        QCOMPARE(model()->rowCount(), 8);
        const auto all = {Column::index, Column::offset, Column::hex, Column::klass, Column::shortest};
        QCOMPARE(row(0, all), QStringList({"0", "0", "3F800000", "normal", "1"}));
        QCOMPARE(row(1, all), QStringList({"1", "4", "C0200000", "normal", "-2.5"}));
        QCOMPARE(row(2, {Column::klass}), QStringList({"quiet NaN"}));
        QCOMPARE(row(3, {Column::klass}), QStringList({"infinity"}));
        QCOMPARE(row(4, {Column::klass, Column::shortest}), QStringList({"subnormal", "1e-45"}));
        QCOMPARE(row(5, {Column::shortest}), QStringList({"0.1"}));
        QCOMPARE(row(7, {Column::klass}), QStringList({"signalling NaN"}));
        QCOMPARE(model()->columnOf(Column::exact), -1);
        // The exact value on the toggle: 0.1f is 13421773 / 2^27.
        QTest::mouseClick(child<QCheckBox>("exactCheck"), Qt::LeftButton);
        QCOMPARE(cell(5, Column::exact), QStringLiteral("0.100000001490116119384765625"));

        // The same bytes as binary16, two to a binary32: 1.0f is 0000 then 3F80 (1.875).
        choose("formatChooser", "binary16");
        QCOMPARE(model()->rowCount(), 16);
        QCOMPARE(row(1, {Column::offset, Column::hex, Column::shortest}), QStringList({"2", "3F80", "1.875"}));
        // Both orders: the big-endian reading of 80 3F is 803F, a negative subnormal.
        choose("orderChooser", "both");
        QCOMPARE(row(1, {Column::hex, Column::big_hex, Column::big_class}), QStringList({"3F80", "803F", "subnormal"}));
        QCOMPARE(cell(1, Column::big_shortest).left(1), QStringLiteral("-"));
        // Offset 2 and a stride of 4: the high halves only.
        child<QLineEdit>("offsetInput")->setFocus();
        QTest::keyClicks(child<QLineEdit>("offsetInput"), "2");
        QTest::keyClicks(child<QLineEdit>("strideInput"), "4");
        QCOMPARE(model()->rowCount(), 8);
        QCOMPARE(row(1, {Column::offset, Column::hex}), QStringList({"6", "C020"}));
    }

    // xxd's lines pasted with Ctrl+V: their bytes, in the format chosen.
    void pastedDump() {
        QApplication::clipboard()->setText(QStringLiteral("00000000: 0000 803f 0000 c0bf  .....?..\n"));
        window->table()->setFocus();
        QTest::keyClick(window->table(), Qt::Key_V, Qt::ControlModifier);
        settle();
        QCOMPARE(model()->rowCount(), 2);
        QCOMPARE(row(0, {Column::hex, Column::shortest}) + row(1, {Column::hex, Column::shortest}),
                 QStringList({"3F800000", "1", "BFC00000", "-1.5"}));
        QVERIFY(child<QLabel>("fileLabel")->text().contains(QStringLiteral("xxd")));
    }

    // The filter's rows come from the worker's pass; the summary says where
    // the NaNs are, and a click on one shows its row.
    void filterAndSummary() {
        QVERIFY(window->openFile(write("raw.bin", littleEndian(kPatterns))));
        settle();
        auto* places = child<QListWidget>("summaryPlaces");
        QStringList shown;
        for (int i = 0; i < places->count(); ++i) shown << places->item(i)->text();
        QCOMPARE(shown, QStringList({"smallest -2.5 at 1 (C0200000)", "largest 1 at 0 (3F800000)", "NaN at 2",
                                     "NaN at 7", "infinity at 3"}));
        const QRect second = places->visualItemRect(places->item(3));
        QTest::mouseClick(places->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(window->table()->currentIndex().row(), 7);

        choose("filterChooser", "NaN");
        settle();
        QCOMPARE(model()->rowCount(), 2);
        QCOMPARE(row(0, {Column::index}), QStringList({"2"}));
        QCOMPARE(row(1, {Column::index, Column::hex}), QStringList({"7", "7F800001"}));
        choose("filterChooser", "range A..B");
        QTest::keyClicks(child<QLineEdit>("rangeInput"), "-1..0.5");
        settle();
        // 1e-45, 0.1 and 0 lie within; -2.5 and 1 do not.
        QCOMPARE(model()->rowCount(), 3);
        QCOMPARE(row(0, {Column::index}) + row(1, {Column::index}) + row(2, {Column::index}),
                 QStringList({"4", "5", "6"}));
    }

    // A double-click, and Enter, open the inspector on the row's pattern.
    void rowsOpenTheInspector() {
        QVERIFY(window->openFile(write("raw.bin", littleEndian(kPatterns))));
        settle();
        QTableView* table = window->table();
        const QRect second = table->visualRect(model()->index(1, 2));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, second.center());
        QVERIFY(window->inspector() != nullptr);
        QCOMPARE(QLatin1String(window->inspector()->format().name), QLatin1String("binary32"));
        QCOMPARE(window->inspector()->bits(), UInt128{0xC0200000});
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_Return);
        QCOMPARE(window->inspector()->bits(), UInt128{0x7FC00000});
        window->inspector()->close();
    }

    // A safetensors file: 8 bytes of header length, the JSON, the data.
    void tensorsToChooseFrom() {
        const QByteArray json = R"({"__metadata__":{"format":"pt"},)"
                                R"("a":{"dtype":"F32","shape":[2,2],"data_offsets":[0,16]},)"
                                R"("b":{"dtype":"BF16","shape":[3],"data_offsets":[16,22]}})";
        QByteArray file;
        for (int i = 0; i < 8; ++i) file.append(static_cast<char>((json.size() >> (8 * i)) & 0xFF));
        file += json;
        file += littleEndian({0x3F800000, 0x40000000, 0x40400000, 0xC0800000});  // 1 2 3 -4
        file += QByteArray::fromHex(
            "803F"
            "C0BF"
            "807F");  // bfloat16 1, -1.5, infinity
        QVERIFY(window->openFile(write("two.safetensors", file)));
        settle();
        auto* tensors = child<QTreeWidget>("tensorList");
        QCOMPARE(tensors->topLevelItemCount(), 2);
        const QTreeWidgetItem* b = tensors->topLevelItem(1);
        QCOMPARE(QStringList({b->text(0), b->text(1), b->text(2)}), QStringList({"b", "BF16", "3"}));
        QCOMPARE(tensors->topLevelItem(0)->text(2), QStringLiteral("2 x 2"));
        QCOMPARE(model()->rowCount(), 4);
        QCOMPARE(row(3, {Column::offset, Column::shortest}), QStringList({"12", "-4"}));
        QTest::mouseClick(tensors->viewport(), Qt::LeftButton, {}, tensors->visualItemRect(b).center());
        settle();
        QCOMPARE(child<QComboBox>("formatChooser")->currentText(), QStringLiteral("bfloat16"));
        QCOMPARE(model()->rowCount(), 3);
        QCOMPARE(row(1, {Column::hex, Column::shortest}), QStringList({"BFC0", "-1.5"}));
        QCOMPARE(row(2, {Column::klass}), QStringList({"infinity"}));
        // A format of another width is refused for this tensor.
        choose("formatChooser", "binary32");
        QCOMPARE(model()->rowCount(), 0);
        QVERIFY(child<QWidget>("messageLabel")->isVisible());
        // The file's metadata in a tab of its own, there only for a file that has some.
        auto* tabs = child<QTabWidget>("sideTabs");
        auto* metadata = child<QTreeWidget>("metadataList");
        QVERIFY(tabs->isTabVisible(tabs->indexOf(metadata)));
        QCOMPARE(metadata->topLevelItemCount(), 1);
        const QTreeWidgetItem* entry = metadata->topLevelItem(0);
        QCOMPARE(QStringList({entry->text(0), entry->text(1), entry->text(2)}),
                 QStringList({"format", "string", "\"pt\""}));
        QVERIFY(window->openFile(write("raw.bin", littleEndian(kPatterns))));
        QVERIFY(!tabs->isTabVisible(tabs->indexOf(metadata)));
    }

    // A q8_0 block (ggml-common.h: a binary16 scale d, then 32 int8 codes;
    // each value d * code): d = 0.5.
    void blocksDecodedExactly() {
        QByteArray block = QByteArray::fromHex("0038");
        for (int i = 0; i < 32; ++i) block.append(static_cast<char>(i - 16));
        QVERIFY(window->openFile(write("q8.bin", block)));
        choose("formatChooser", "q8_0");
        settle();
        QCOMPARE(model()->rowCount(), 32);
        QCOMPARE(model()->headerData(model()->columnOf(Column::hex), Qt::Horizontal).toString(), "code");
        QCOMPARE(row(3, {Column::index, Column::block, Column::offset, Column::hex, Column::scale, Column::value}),
                 QStringList({"3", "0", "0", "F3", "0.5", "-6.5"}));
    }

    // A million numbers: every row there at once, the last one reached by
    // the keys, and nothing passed over but the rows shown (the summary's
    // pass runs on its own thread).
    void aMillionRowsScrollToTheEnd() {
        constexpr quint32 kRows = 1 << 20;
        std::vector<quint32> words(kRows);
        for (quint32 i = 0; i < kRows; ++i) words[i] = i * 4093U;
        QVERIFY(window->openFile(write("million.bin", littleEndian(words))));
        QCOMPARE(model()->rowCount(), int(kRows));
        QTableView* table = window->table();
        table->setFocus();
        QTest::keyClick(table, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(table->currentIndex().row(), int(kRows) - 1);
        QCOMPARE(row(kRows - 1, {Column::index, Column::offset, Column::hex}),
                 QStringList({"1048575", "4194300",
                              QString::number((kRows - 1) * 4093U, 16).toUpper().rightJustified(8, '0')}));
        QVERIFY(table->rowViewportPosition(int(kRows) - 1) >= 0);
        settle();
        QCOMPARE(child<QWidget>("summaryState")->property("text").toString(), QStringLiteral("Elements: 1048576"));
    }

    // What quantising into E4M3 (OCP: no infinity, 448 the largest) does:
    // 1 and -2.5 are held exactly, 0.1 rounds, 1000 overflows into NaN.
    void quantisingReport() {
        QVERIFY(window->openFile(write("four.bin", littleEndian({0x3F800000, 0xC0200000, 0x3DCCCCCD, 0x447A0000}))));
        auto* tabs = child<QTabWidget>("sideTabs");
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
        choose("targetChooser", "e4m3fn");
        settle();
        const auto figure = [this](const char* key) {
            return child<QLabel>((QByteArray("figure_") + key).constData())->text();
        };
        QCOMPARE(QStringList({figure("count"), figure("exact"), figure("rounded"), figure("overflowed")}),
                 QStringList({"4", "2", "1", "1"}));
        // The worst: 0.1 stored as 0.1015625 (1.625 * 2^-4: exponent field 3, fraction 101), the nearest E4M3.
        auto* worst = child<QListWidget>("quantizeWorst");
        QVERIFY(worst->count() >= 1);
        QCOMPARE(worst->item(0)->text(), QStringLiteral("2: 0.1 stored as 0.1015625 (1D)"));
        QVERIFY(child<QWidget>("quantizeHistogram")->isVisible());
    }

    // The inspector's menu opens the window, which shows its rows in that inspector.
    void openedFromTheInspector() {
        tavolix::window::InspectorWindow inspector;
        inspector.show();
        QVERIFY(QTest::qWaitForWindowExposed(&inspector));
        QTest::keyClick(&inspector, Qt::Key_M, Qt::ControlModifier);
        auto* opened = inspector.findChild<BufferWindow*>();
        QVERIFY(opened != nullptr);
        QVERIFY(opened->isVisible());
        QCOMPARE(opened->inspector(), &inspector);
    }
};

QTEST_MAIN(BufferWindowTest)
#include "buffer_window_test.moc"
