// The addresses the window hands to the desktop, kept in one place.
#pragma once

#include <QString>

namespace tavolix::window {

struct TavolixLinks {
    QString homePage = QStringLiteral("https://tavolix.example.org/");
    QString encyclopedia = QStringLiteral("https://en.wikipedia.org/wiki/IEEE_floating_point");
    QString mail = QStringLiteral("mailto:tavolix@tavolix.example.org");
    QString updatePageName = QStringLiteral("tavolix.example.org");  // shown as plain text
};

}  // namespace tavolix::window
