#include "command_line.hpp"

#include <cstdio>
#include <string_view>

#include <QCoreApplication>

namespace tavolix::app {
namespace {

bool IsNegativeNumber(const QString& argument) {
    if (argument.size() < 2 || argument[0] != u'-') return false;
    const QChar next = argument[1];
    return next.isDigit() || next == u'.';
}

// The negative numbers moved behind "--" (added if missing), in their order,
// ahead of whatever followed an existing "--". No option of these programs
// takes a number for its value, so none is moved away from its option.
QStringList NegativeNumbersAsPositional(const QStringList& arguments) {
    QStringList options, numbers, after_end;
    bool ended = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (ended) {
            after_end.append(argument);
        } else if (i > 0 && argument == QLatin1String("--")) {
            ended = true;
        } else if (i > 0 && IsNegativeNumber(argument)) {
            numbers.append(argument);
        } else {
            options.append(argument);
        }
    }
    if (numbers.isEmpty()) return arguments;
    return options + QStringList{QStringLiteral("--")} + numbers + after_end;
}

}  // namespace

void AnswerUsageRequest(int& argc, char** argv, DescribeArguments describe) {
    bool asked = false;
    for (int i = 1; i < argc && !asked; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") break;
        asked = argument == "-h" || argument == "--help" || argument == "-?" || argument == "--help-all";
    }
    if (!asked) return;
    const QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    describe(parser);
    // Prints the usage and ends the program (or names a mistake in the
    // arguments and ends it with 1).
    parser.process(NegativeNumbersAsPositional(QCoreApplication::arguments()));
}

QString ParseArguments(QCommandLineParser& parser, const QStringList& arguments) {
    return parser.parse(NegativeNumbersAsPositional(arguments)) ? QString() : parser.errorText();
}

int ReportUsageError(const char* program, const QString& error) {
    // Qt's texts end in a full stop, which the hint would follow.
    const QString reason = error.endsWith(u'.') ? error.chopped(1) : error;
    const QString name = QString::fromUtf8(program);
    const QString line = QStringLiteral("%1: %2 (try '%1 --help')\n").arg(name, reason);
    (void)std::fputs(line.toLocal8Bit().constData(), stderr);  // nothing better to do if it fails
    return 2;
}

}  // namespace tavolix::app
