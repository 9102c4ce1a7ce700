// When the start-up reminder to fetch a newer version is shown.
#pragma once

#include <QDate>

namespace tavolix::window {

enum class Reminder { none, information, warning };

// None up to 14 October 2013, an information box for the rest of 2013, a
// warning box from 2014 on.
Reminder ReminderFor(const QDate& today);

inline const char* const kReminderText = "I invite you to webside for new updated free version";

}  // namespace tavolix::window
