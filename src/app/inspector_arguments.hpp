// tavolix-inspector [--format NAME] [--buffer FILE] [NUMBER]: what its arguments ask for.
#pragma once

#include <optional>

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include "tavolix/format/formats.hpp"

namespace tavolix::app {

struct InspectorRequest {
    QString error;                      // empty when the arguments are understood
    std::optional<FloatFormat> format;  // none: the format the window remembers
    std::optional<QString> number;      // none: the window opens empty
    std::optional<QString> buffer;      // a file for the many-numbers window, opened instead
};

void DescribeInspectorArguments(QCommandLineParser& parser);

// `arguments` with the program's name first, as QCoreApplication::arguments().
InspectorRequest ReadInspectorArguments(const QStringList& arguments);

}  // namespace tavolix::app
