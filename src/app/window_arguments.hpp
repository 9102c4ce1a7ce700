// tavolix: the main window takes no arguments but its usage.
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace tavolix::app {

void DescribeWindowArguments(QCommandLineParser& parser);

// The parser's error for `arguments` (the program's name first), or empty.
QString ReadWindowArguments(const QStringList& arguments);

}  // namespace tavolix::app
