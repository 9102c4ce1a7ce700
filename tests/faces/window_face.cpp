// What the inspector window shows, as JSON, for the test that holds the
// command line, the window and the page to one another. It types with real
// key events and chooses with the keys, as a person does:
//   window_face STEP...   with STEP "format=NAME", "overflow=format|saturate"
//                         or "type=TEXT" (a format that is no preset is
//                         described in the custom field)
// and prints {"reading", "message", "rows": [[label, text, whole]...],
// "lines": [...], "notes": [...], "table": [[cell...]...], "choosers":
// {"rounding": [[value, shown]...], "overflow": [...]}} once settled.
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <cstdio>

#include "inspector_copyable.hpp"
#include "inspector_window.hpp"

using tavolix::window::CopyableLine;
using tavolix::window::InspectorWindow;

namespace {

bool settle(const InspectorWindow& window) {
    return QTest::qWaitFor([&] { return window.isSettled(); }, 120000);
}

void type(InspectorWindow& window, const QString& text) {
    auto* input = window.findChild<QLineEdit*>(QStringLiteral("numberInput"));
    input->setFocus();
    input->selectAll();
    QTest::keyClick(input, Qt::Key_Backspace);
    QTest::keyClicks(input, text);
}

// The entry of `data` in the chooser, with the keys.
bool choose(InspectorWindow& window, const char* chooser, const QString& data) {
    auto* box = window.findChild<QComboBox*>(QLatin1String(chooser));
    const int wanted = box->findData(data);
    if (wanted < 0) return false;
    box->setFocus();
    for (int i = 0; i < box->count() && box->currentIndex() < wanted; ++i) QTest::keyClick(box, Qt::Key_Down);
    for (int i = 0; i < box->count() && box->currentIndex() > wanted; ++i) QTest::keyClick(box, Qt::Key_Up);
    return box->currentIndex() == wanted;
}

bool chooseFormat(InspectorWindow& window, const QString& format) {
    if (choose(window, "formatChooser", format)) return true;
    if (!choose(window, "formatChooser", QStringLiteral("custom"))) return false;
    auto* custom = window.findChild<QLineEdit*>(QStringLiteral("customFormatInput"));
    custom->setFocus();
    custom->selectAll();
    QTest::keyClicks(custom, format);
    return true;
}

// The rows in the order they were made: the group boxes in turn, each
// form's rows from the top.
QJsonArray rows(const InspectorWindow& window) {
    QJsonArray rows;
    for (const char* group : {"patternGroup", "valueGroup", "errorGroup", "neighboursGroup", "codeGroup"}) {
        auto* box = window.findChild<QGroupBox*>(QLatin1String(group));
        if (box == nullptr || !box->isVisibleTo(&window)) continue;
        auto* form = qobject_cast<QFormLayout*>(box->layout());
        for (int r = 0; r < form->rowCount(); ++r) {
            auto* label = qobject_cast<QLabel*>(form->itemAt(r, QFormLayout::LabelRole)->widget());
            auto* line = qobject_cast<CopyableLine*>(form->itemAt(r, QFormLayout::FieldRole)->widget());
            QString caption = label->text();
            caption.chop(1);  // its ':'
            rows.append(QJsonArray{caption, line->text(), line->wholeText()});
        }
    }
    return rows;
}

QJsonArray table(const InspectorWindow& window) {
    auto* table = window.findChild<QTableWidget*>(QStringLiteral("allFormatsTable"));
    QJsonArray out;
    for (int r = 0; r < table->rowCount(); ++r) {
        if (table->columnSpan(r, 0) > 1) continue;  // a group's title
        QJsonArray cells;
        for (int c = 0; c < table->columnCount(); ++c) cells.append(table->item(r, c)->text());
        out.append(cells);
    }
    return out;
}

// What a chooser offers: each entry's value and words.
QJsonArray entries(const InspectorWindow& window, const char* chooser) {
    auto* box = window.findChild<QComboBox*>(QLatin1String(chooser));
    QJsonArray out;
    for (int i = 0; i < box->count(); ++i) out.append(QJsonArray{box->itemData(i).toString(), box->itemText(i)});
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InspectorWindow window;
    window.resize(1100, 900);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 2;
    for (const QString& step : app.arguments().mid(1)) {
        const QString value = step.section(QLatin1Char('='), 1);
        if (step.startsWith(QStringLiteral("format="))) {
            if (!chooseFormat(window, value)) return 2;
        } else if (step.startsWith(QStringLiteral("overflow="))) {
            if (!choose(window, "overflowChooser", value)) return 2;
        } else if (step.startsWith(QStringLiteral("type="))) {
            type(window, value);
        } else {
            return 2;
        }
        if (!settle(window)) return 3;
    }
    QJsonObject shown;
    const auto* pages = window.findChild<QStackedWidget*>(QStringLiteral("pages"));
    const bool read = pages->currentWidget()->objectName() == QStringLiteral("resultsPage");
    shown[QStringLiteral("accepted")] = read;
    if (read) {
        shown[QStringLiteral("reading")] = window.findChild<QLabel*>(QStringLiteral("readingLabel"))->text();
        shown[QStringLiteral("rows")] = rows(window);
        shown[QStringLiteral("lines")] = QJsonArray::fromStringList(
            window.findChild<QPlainTextEdit*>(QStringLiteral("dataLinesText"))->toPlainText().split(QLatin1Char('\n')));
        const auto* notes = window.findChild<QLabel*>(QStringLiteral("dataLinesNotes"));
        shown[QStringLiteral("notes")] = QJsonArray::fromStringList(
            notes->text().isEmpty() ? QStringList{} : notes->text().split(QLatin1Char('\n')));
        shown[QStringLiteral("table")] = table(window);
    } else {
        shown[QStringLiteral("message")] = window.findChild<QLabel*>(QStringLiteral("messageLabel"))->text();
    }
    shown[QStringLiteral("choosers")] = QJsonObject{{QStringLiteral("rounding"), entries(window, "roundingChooser")},
                                                    {QStringLiteral("overflow"), entries(window, "overflowChooser")}};
    const QByteArray json = QJsonDocument(shown).toJson(QJsonDocument::Compact);
    std::fwrite(json.constData(), 1, static_cast<std::size_t>(json.size()), stdout);
    std::fputc('\n', stdout);
    return 0;
}
