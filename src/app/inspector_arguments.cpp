#include "inspector_arguments.hpp"

#include "command_line.hpp"
#include "inspector_text.hpp"

namespace tavolix::app {
namespace {

const QString kFormat = QStringLiteral("format");
const QString kBuffer = QStringLiteral("buffer");

}  // namespace

void DescribeInspectorArguments(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("Tavolix inspector: everything about the bit pattern of a number, in any binary format."));
    parser.addHelpOption();
    parser.addOption(QCommandLineOption(kFormat,
                                        QStringLiteral("binary16, bfloat16, tf32, binary32, binary64, x87, binary128 "
                                                       "(or half, single, double, extended, quad); e4m3fn, e5m2, "
                                                       "e4m3fnuz, e5m2fnuz, e4m3b11fnuz, e4m3, e3m4, e2m3, e3m2, "
                                                       "e2m1, e8m0fnu; or a description such as e5m10 or "
                                                       "e4m3,bias=8,nan=negzero."),
                                        QStringLiteral("name")));
    parser.addOption(QCommandLineOption(kBuffer,
                                        QStringLiteral("Opens the many-numbers window on a file: raw bytes in the "
                                                       "format given, or an npy, safetensors or GGUF file's tensors."),
                                        QStringLiteral("file")));
    parser.addPositionalArgument(QStringLiteral("number"),
                                 QStringLiteral("A decimal number (-0.1 too), the format's hex digits, a hex-float "
                                                "or a C literal."),
                                 QStringLiteral("[number]"));
}

InspectorRequest ReadInspectorArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    DescribeInspectorArguments(parser);
    InspectorRequest request;
    request.error = ParseArguments(parser, arguments);
    if (!request.error.isEmpty()) return request;
    if (parser.isSet(kFormat)) {
        const ParsedFormat parsed = ParseFormat(window::EngineText(parser.value(kFormat)));
        if (!parsed.format) {
            request.error = QStringLiteral("--format: %1").arg(window::QtText(parsed.error));
            return request;
        }
        request.format = parsed.format;
    }
    if (parser.isSet(kBuffer)) request.buffer = parser.value(kBuffer);
    if (!parser.positionalArguments().isEmpty()) request.number = parser.positionalArguments().constFirst();
    return request;
}

}  // namespace tavolix::app
