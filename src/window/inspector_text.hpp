// The engine speaks UTF-8 std::string (ASCII for every number text); the
// widgets speak QString.
#pragma once

#include <limits>
#include <string>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QTextDocument>

namespace tavolix::window {

inline QString QtText(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string EngineText(const QString& text) { return text.toUtf8().toStdString(); }

// The engine's fixed words (labels, group and column titles, dialect and
// byte order names), translatable in one context of their own.
inline QString EngineWords(const char* words) { return QCoreApplication::translate("tavolix::Inspection", words); }

// A label of the inspector: its text is never read as markup, as a label's
// is by default when it looks like some. A number typed, a described
// format and the engine's words are shown as they are.
inline QLabel* PlainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

// A field that takes a text of any length: by default a line edit cuts a
// text typed or pasted at 32,767 characters without a word, and reads it
// as another number or format. The engine reads any length in bounded time.
inline void TakeAnyLength(QLineEdit* field) { field->setMaxLength(std::numeric_limits<int>::max()); }

// A text of any length shown within a message: its start and end, the
// middle left out where it runs longer than `most` characters.
inline QString MiddleElided(const QString& text, qsizetype most) {
    if (text.size() <= most) return text;
    const qsizetype end = most / 3;
    return text.left(most - end - 1) + QChar(0x2026) + text.right(end);
}

// A tooltip that shows `text` as it is. Qt reads a tooltip that looks like
// markup as markup, and has no plain mode for it: such a text is escaped in
// a paragraph that keeps its spaces and lines, as a plain tooltip does.
inline QString PlainToolTip(const QString& text) {
    if (!Qt::mightBeRichText(text)) return text;
    return QStringLiteral("<p style=\"white-space:pre\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

}  // namespace tavolix::window
