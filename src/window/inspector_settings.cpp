#include "inspector_settings.hpp"

#include <QSettings>

#include "inspector_text.hpp"

namespace tavolix::window {
namespace {

// A byte order chosen by the user; the dialect's own is kept as no choice.
// (An earlier key held "big" whether chosen or not: it is left unread.)
const char* const kOrderKey = "lineByteOrder";

std::string read(const QSettings& settings, const char* key) {
    return EngineText(settings.value(QLatin1String(key)).toString());
}

}  // namespace

InspectorSettings LoadInspectorSettings() {
    const QSettings settings(QStringLiteral("Tavolix"), QStringLiteral("tavolix-inspector"));
    InspectorSettings loaded;
    loaded.size = settings.value(QStringLiteral("size")).toSize();
    if (const ParsedFormat format = ParseFormat(read(settings, "format")); format.format)
        loaded.format = *format.format;
    loaded.rounding = RoundingNamed(read(settings, "rounding")).value_or(loaded.rounding);
    loaded.overflow = OverflowNamed(read(settings, "overflow")).value_or(loaded.overflow);
    loaded.dialect = DialectNamed(read(settings, "dialect")).value_or(loaded.dialect);
    loaded.order = ByteOrderNamed(read(settings, kOrderKey));
    return loaded;
}

QSize FittedSize(QSize remembered, QSize least, QSize room) {
    if (remembered.width() <= 0 || remembered.height() <= 0) return {};
    return remembered.boundedTo(room).expandedTo(least);
}

void SaveInspectorSettings(const InspectorSettings& saved) {
    QSettings settings(QStringLiteral("Tavolix"), QStringLiteral("tavolix-inspector"));
    if (saved.size.isValid()) settings.setValue(QStringLiteral("size"), saved.size);
    settings.setValue(QStringLiteral("format"), QString::fromLatin1(saved.format.name));
    settings.setValue(QStringLiteral("rounding"), QString::fromLatin1(RoundingName(saved.rounding)));
    settings.setValue(QStringLiteral("overflow"), QString::fromLatin1(OverflowName(saved.overflow)));
    settings.setValue(QStringLiteral("dialect"), QString::fromLatin1(DialectName(saved.dialect)));
    settings.setValue(QLatin1String(kOrderKey), QString::fromLatin1(saved.order ? ByteOrderName(*saved.order) : ""));
}

}  // namespace tavolix::window
