#include "inspector_data_lines.hpp"

#include <string>

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStandardItemModel>

#include "inspector_copyable.hpp"
#include "inspector_text.hpp"

namespace tavolix::window {
namespace {

QComboBox* chooser(const QString& name, const QString& spoken, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setAccessibleName(spoken);
    return box;
}

}  // namespace

DataLinesPanel::DataLinesPanel(QWidget* parent)
    : QWidget(parent),
      dialect_(chooser(QStringLiteral("dialectChooser"), tr("Dialect"), this)),
      order_(chooser(QStringLiteral("byteOrderChooser"), tr("Byte order"), this)),
      lines_(new CopyableBox(QStringLiteral("dataLines"), EngineWords(kDataLinesLabel), this)),
      notes_(PlainLabel({}, this)) {
    setObjectName(QStringLiteral("dataLinesPanel"));
    for (const DialectChoice& d : Dialects()) dialect_->addItem(EngineWords(d.shown), QString::fromLatin1(d.name));
    order_->addItem(tr("The target's memory order"), QString());
    for (const ByteOrder order : {ByteOrder::little, ByteOrder::big}) {
        order_->addItem(EngineWords(ByteOrderShown(order)), QString::fromLatin1(ByteOrderName(order)));
    }
    // The lines are code: no wrapping in the middle of a directive.
    lines_->box()->setLineWrapMode(QPlainTextEdit::NoWrap);
    lines_->setPreferredLines(4);
    notes_->setObjectName(QStringLiteral("dataLinesNotes"));
    notes_->setAccessibleName(EngineWords(kNoteLabel));
    notes_->setWordWrap(true);
    notes_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    QLabel* dialectLabel = PlainLabel(tr("Dialec&t:"), this);
    dialectLabel->setBuddy(dialect_);
    QLabel* orderLabel = PlainLabel(tr("Byte &order:"), this);
    orderLabel->setBuddy(order_);
    auto* layout = new QGridLayout(this);
    layout->addWidget(dialectLabel, 0, 0);
    layout->addWidget(dialect_, 0, 1);
    layout->addWidget(orderLabel, 0, 2);
    layout->addWidget(order_, 0, 3);
    layout->setColumnStretch(4, 1);
    layout->addWidget(lines_, 1, 0, 1, 5);
    layout->addWidget(notes_, 2, 0, 1, 5);
    layout->setRowStretch(1, 1);

    connect(dialect_, &QComboBox::currentIndexChanged, this, &DataLinesPanel::choiceChanged);
    connect(order_, &QComboBox::currentIndexChanged, this, &DataLinesPanel::choiceChanged);
}

void DataLinesPanel::setFormat(const FloatFormat& format) {
    const bool binary64 = &format == &kBinary64;
    const int window = dialect_->findData(QString::fromLatin1(DialectName(Dialect::window)));
    if (auto* model = qobject_cast<QStandardItemModel*>(dialect_->model())) model->item(window)->setEnabled(binary64);
    if (!binary64 && dialect_->currentIndex() == window) setDialect(kDefaultDialect);
}

Dialect DataLinesPanel::dialect() const {
    return DialectNamed(EngineText(dialect_->currentData().toString())).value_or(kDefaultDialect);
}

std::optional<ByteOrder> DataLinesPanel::order() const {
    return ByteOrderNamed(EngineText(order_->currentData().toString()));
}

void DataLinesPanel::setDialect(Dialect dialect) {
    dialect_->setCurrentIndex(dialect_->findData(QString::fromLatin1(DialectName(dialect))));
}

void DataLinesPanel::setOrder(std::optional<ByteOrder> order) {
    order_->setCurrentIndex(order ? order_->findData(QString::fromLatin1(ByteOrderName(*order))) : 0);
}

void DataLinesPanel::showLines(const DataLinesView& view) {
    QString text;
    for (const std::string& line : view.lines) {
        if (!text.isEmpty()) text += QLatin1Char('\n');
        text += QtText(line);
    }
    lines_->setText(text);
    QString notes;
    for (const std::string& note : view.notes) {
        if (!notes.isEmpty()) notes += QLatin1Char('\n');
        notes += QtText(note);
    }
    notes_->setText(notes);
    notes_->setVisible(!notes.isEmpty());
}

}  // namespace tavolix::window
