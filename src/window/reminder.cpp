#include "reminder.hpp"

namespace tavolix::window {

Reminder ReminderFor(const QDate& today) {
    const int year = today.year(), month = today.month(), day = today.day();
    if (year == 2013 && (month > 10 || (month == 10 && day > 14))) return Reminder::information;
    if (year > 2013) return Reminder::warning;
    return Reminder::none;
}

}  // namespace tavolix::window
