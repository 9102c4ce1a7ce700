// The engine speaks UTF-8 std::string (ASCII for every number text); the
// widgets speak QString.
#pragma once

#include <string>

#include <QCoreApplication>
#include <QLabel>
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

// A tooltip that shows `text` as it is. Qt reads a tooltip that looks like
// markup as markup, and has no plain mode for it: such a text is escaped in
// a paragraph that keeps its spaces and lines, as a plain tooltip does.
inline QString PlainToolTip(const QString& text) {
    if (!Qt::mightBeRichText(text)) return text;
    return QStringLiteral("<p style=\"white-space:pre\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

}  // namespace tavolix::window
