// A text the inspector shows, read-only and selectable, with a Copy button
// beside it that puts the whole text on the clipboard: one line, or a box
// that wraps (every digit of an exact value, data lines).
#pragma once

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace tavolix::window {

class CopyableLine : public QWidget {
    Q_OBJECT
public:
    // `name` names the objects ("hex": hexText, hexCopy); `spoken` is what a
    // screen reader says ("Hex", "Copy hex").
    CopyableLine(const QString& name, const QString& spoken, QWidget* parent = nullptr);

    // Shown from its start, as a person reads it.
    void setText(const QString& text);
    // A text shortened for the eye, and the whole one: the Copy button takes
    // the whole, and a toggle beside it shows it in place, in a box of a few
    // lines that wraps it (thousands of digits, which one line would hide).
    void setTexts(const QString& shown, const QString& whole);
    // The text shown: the line's, or the box's while it shows every digit.
    QString text() const;
    // What Copy puts on the clipboard.
    QString wholeText() const { return whole_; }
    // Emptied, greyed and saying so while its text is worked out.
    void setPending();

    QLineEdit* edit() const { return edit_; }
    QPlainTextEdit* wholeBox() const { return whole_box_; }
    QToolButton* copyButton() const { return copy_; }
    QToolButton* wholeButton() const { return whole_button_; }

    // A text field is never narrower than this many digits: a layout short
    // of room scrolls rather than squeeze it.
    static constexpr int kLeastDigits = 24;
    // Where there is room, a field shows every character of the longest
    // text a row shows: a stochastic neighbour of binary128, 44 characters
    // of shortest text and ", chance 0.12345678…" (texts of up to 60 stay
    // whole, longer ones are shortened to fewer).
    static constexpr int kWholeDigits = 64;
    // The width of that many digits in the fields' font.
    static int fieldWidth(int digits);

private:
    void showWhole(bool whole);

    QLineEdit* edit_;
    QPlainTextEdit* whole_box_;
    QToolButton* whole_button_;
    QToolButton* copy_;
    QString shown_, whole_;
};

class CopyableBox : public QWidget {
    Q_OBJECT
public:
    CopyableBox(const QString& name, const QString& spoken, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;
    void setPending();
    // How tall the box would like to be, in lines of its font.
    void setPreferredLines(int lines);

    QPlainTextEdit* box() const { return box_; }
    QToolButton* copyButton() const { return copy_; }

private:
    QPlainTextEdit* box_;
    QToolButton* copy_;
};

}  // namespace tavolix::window
