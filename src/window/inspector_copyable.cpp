#include "inspector_copyable.hpp"

#include <algorithm>
#include <cmath>

#include <QClipboard>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include "inspector_text.hpp"
#include "number_font.hpp"

namespace tavolix::window {
namespace {

// "Hex" becomes "hex" in a sentence; "C bits" and "NaN payload" stay.
QString inSentence(const QString& spoken) {
    const QString word = spoken.section(QLatin1Char(' '), 0, 0);
    if (word.size() < 2 || word.mid(1) != word.mid(1).toLower()) return spoken;
    return spoken.at(0).toLower() + spoken.mid(1);
}

QString translated(const char* text) { return QCoreApplication::translate("tavolix::window::CopyableLine", text); }

// Greyed in place of a text while it is worked out.
QString pendingText() { return translated("working out\u2026"); }

QToolButton* newCopyButton(const QString& name, const QString& spoken, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(translated("Copy"));
    button->setObjectName(name + QStringLiteral("Copy"));
    button->setAccessibleName(translated("Copy %1").arg(inSentence(spoken)));
    button->setToolTip(translated("Copy the %1 to the clipboard").arg(inSentence(spoken)));
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

// Wide enough by preference for the longest text a row shows; never
// narrower than kLeastDigits.
class TextLine : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    QSize sizeHint() const override { return widened(QLineEdit::sizeHint(), CopyableLine::kWholeDigits); }
    QSize minimumSizeHint() const override { return widened(QLineEdit::minimumSizeHint(), CopyableLine::kLeastDigits); }

private:
    // The frame and margins of `least`, around `digits` digits.
    QSize widened(QSize least, int digits) const {
        const int wanted = CopyableLine::fieldWidth(digits) + QLineEdit::minimumSizeHint().width();
        return {std::max(least.width(), wanted), least.height()};
    }
};

// As tall by preference as a number of lines, however tall it may grow.
class TextBox : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    int lines = 6;
    QSize sizeHint() const override {
        const int frame = 2 * frameWidth() + static_cast<int>(2 * document()->documentMargin());
        return {QPlainTextEdit::sizeHint().width(), fontMetrics().lineSpacing() * lines + frame};
    }
};

// Every digit of a row's text, wrapped anywhere: as many lines as the text
// takes at the box's width, from two to kMostLines, past which it scrolls.
class WholeBox : public QPlainTextEdit {
public:
    static constexpr int kMostLines = 8;

    explicit WholeBox(QWidget* parent) : QPlainTextEdit(parent) {
        setReadOnly(true);
        setTabChangesFocus(true);
        setFont(NumberFont());
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
        setWordWrapMode(QTextOption::WrapAnywhere);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    // The text from its start, however far it was scrolled.
    void showText(const QString& text) {
        if (toPlainText() != text) document()->setPlainText(text);
        setTextCursor(QTextCursor(document()));
        length_ = text.size();
        lines_ = wantedLines();
        updateGeometry();
    }

    QSize sizeHint() const override {
        // A plain text box scrolls unless its viewport holds the lines, the
        // document's margins and a pixel more.
        const int frame = 2 * frameWidth() + static_cast<int>(2 * document()->documentMargin()) + 1;
        return {QPlainTextEdit::sizeHint().width(), fontMetrics().lineSpacing() * lines_ + frame};
    }
    QSize minimumSizeHint() const override { return {QPlainTextEdit::minimumSizeHint().width(), sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QPlainTextEdit::resizeEvent(event);
        // Narrower, the text takes more lines; wider, fewer.
        if (const int lines = wantedLines(); lines != lines_) {
            lines_ = lines;
            updateGeometry();
        }
    }

private:
    // The digits are of one width, a fraction of a pixel and all: so many to
    // a line at the viewport's width, as the box wraps them.
    int wantedLines() const {
        const qreal room = viewport()->width() - 2 * document()->documentMargin();
        const auto perLine = std::max<qsizetype>(
            1, static_cast<qsizetype>(std::floor(room / QFontMetricsF(font()).horizontalAdvance(QLatin1Char('0')))));
        const qsizetype lines = (length_ + perLine - 1) / perLine;
        return static_cast<int>(std::clamp<qsizetype>(lines, 2, kMostLines));
    }

    qsizetype length_ = 0;  // of the text shown
    int lines_ = 2;
};

void nameText(QWidget* widget, const QString& name, const QString& spoken) {
    widget->setObjectName(name + QStringLiteral("Text"));
    widget->setAccessibleName(spoken);
}

}  // namespace

CopyableLine::CopyableLine(const QString& name, const QString& spoken, QWidget* parent)
    : QWidget(parent),
      edit_(new TextLine(this)),
      whole_box_(new WholeBox(this)),
      whole_button_(new QToolButton(this)),
      copy_(newCopyButton(name, spoken, this)) {
    setObjectName(name + QStringLiteral("Row"));
    nameText(edit_, name, spoken);
    edit_->setReadOnly(true);
    TakeAnyLength(edit_);  // a text the engine leaves whole, however long
    whole_box_->setObjectName(name + QStringLiteral("AllDigits"));
    whole_box_->setAccessibleName(tr("Every digit of the %1").arg(inSentence(spoken)));
    whole_box_->hide();
    edit_->setFont(NumberFont());
    whole_button_->setObjectName(name + QStringLiteral("Whole"));
    whole_button_->setText(tr("All digits"));
    whole_button_->setCheckable(true);
    whole_button_->setAccessibleName(tr("Show every digit of the %1").arg(inSentence(spoken)));
    whole_button_->setToolTip(whole_button_->accessibleName());
    whole_button_->setFocusPolicy(Qt::StrongFocus);
    whole_button_->hide();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(edit_, 1);
    row->addWidget(whole_box_, 1);
    // Beside the first line of a box of every digit.
    row->addWidget(whole_button_, 0, Qt::AlignTop);
    row->addWidget(copy_, 0, Qt::AlignTop);
    connect(copy_, &QToolButton::clicked, this, [this] { QGuiApplication::clipboard()->setText(whole_); });
    connect(whole_button_, &QToolButton::toggled, this, &CopyableLine::showWhole);
}

int CopyableLine::fieldWidth(int digits) {
    return QFontMetrics(NumberFont()).horizontalAdvance(QString(digits, QLatin1Char('0')));
}

void CopyableLine::setText(const QString& text) { setTexts(text, text); }

void CopyableLine::setTexts(const QString& shown, const QString& whole) {
    // A text laid out again costs a shaping of every character: a keystroke
    // leaves many rows as they were.
    if (edit_->isEnabled() && shown == shown_ && whole == whole_) return;
    edit_->setEnabled(true);
    copy_->setEnabled(true);
    edit_->setPlaceholderText(QString());
    shown_ = shown;
    whole_ = whole;
    whole_button_->setVisible(shown != whole);
    // Hidden or not of its own: a row just made shows with the next events.
    showWhole(!whole_button_->isHidden() && whole_button_->isChecked());
}

void CopyableLine::showWhole(bool whole) {
    if (whole) static_cast<WholeBox*>(whole_box_)->showText(whole_);
    whole_box_->setVisible(whole);
    edit_->setVisible(!whole);
    if (edit_->text() != shown_) edit_->setText(shown_);
    edit_->setCursorPosition(0);
}

QString CopyableLine::text() const { return whole_box_->isVisibleTo(this) ? whole_box_->toPlainText() : edit_->text(); }

void CopyableLine::setPending() {
    whole_box_->hide();
    edit_->show();
    edit_->clear();
    whole_.clear();
    whole_button_->hide();
    edit_->setPlaceholderText(pendingText());
    edit_->setEnabled(false);
    copy_->setEnabled(false);
}

CopyableBox::CopyableBox(const QString& name, const QString& spoken, QWidget* parent)
    : QWidget(parent), box_(new TextBox(this)), copy_(newCopyButton(name, spoken, this)) {
    setObjectName(name + QStringLiteral("Row"));
    nameText(box_, name, spoken);
    box_->setReadOnly(true);
    box_->setTabChangesFocus(true);
    box_->setFont(NumberFont());
    // Digits have no spaces: a long number wraps anywhere.
    box_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box_->setWordWrapMode(QTextOption::WrapAnywhere);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(box_, 1);
    row->addWidget(copy_, 0, Qt::AlignTop);
    connect(copy_, &QToolButton::clicked, this, [this] { QGuiApplication::clipboard()->setText(box_->toPlainText()); });
}

void CopyableBox::setText(const QString& text) {
    box_->setEnabled(true);
    copy_->setEnabled(true);
    box_->setPlaceholderText(QString());
    if (box_->toPlainText() != text) {
        // The document's own setter: the box's also gives every character
        // the cursor's format, the plain one here, through a selection of
        // the whole text that lays its first line out. The cursor goes back
        // to the start, where the box's setter leaves it.
        box_->document()->setPlainText(text);
        box_->setTextCursor(QTextCursor(box_->document()));
    }
}

void CopyableBox::setPreferredLines(int lines) {
    static_cast<TextBox*>(box_)->lines = lines;
    box_->updateGeometry();
}

QString CopyableBox::text() const { return box_->toPlainText(); }

void CopyableBox::setPending() {
    box_->clear();
    box_->setPlaceholderText(pendingText());
    box_->setEnabled(false);
    copy_->setEnabled(false);
}

}  // namespace tavolix::window
