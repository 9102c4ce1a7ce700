// The engine speaks UTF-8 std::string (ASCII for every number text); the
// widgets speak QString.
#pragma once

#include <string>

#include <QCoreApplication>
#include <QString>

namespace tavolix::window {

inline QString QtText(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string EngineText(const QString& text) { return text.toUtf8().toStdString(); }

// The engine's fixed words (labels, group and column titles, dialect and
// byte order names), translatable in one context of their own.
inline QString EngineWords(const char* words) { return QCoreApplication::translate("tavolix::Inspection", words); }

}  // namespace tavolix::window
