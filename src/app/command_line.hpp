// What both window programs do with their arguments, before and after the
// window's application object exists.
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace tavolix::app {

// How a program sets up its parser: description, help option, options and
// positional arguments.
using DescribeArguments = void (*)(QCommandLineParser& parser);

// When the arguments ask for the usage (-h, --help, -? or --help-all before
// any "--"), prints it on standard output and ends the program with status 0;
// otherwise returns. Called before the window's application object: the
// usage needs no display, so a core application, which opens none, stands in.
void AnswerUsageRequest(int& argc, char** argv, DescribeArguments describe);

// Parses `arguments` (the program's name first) with every negative number
// ("-0.1", "-.5", "-1e3") taken as a positional argument, which the parser
// alone would read as a cluster of short options. The parser's error, or an
// empty text.
QString ParseArguments(QCommandLineParser& parser, const QStringList& arguments);

// "PROGRAM: ERROR (try 'PROGRAM --help')" on standard error, as tavolix-cli
// words it; gives the usage error's exit status, 2.
int ReportUsageError(const char* program, const QString& error);

}  // namespace tavolix::app
