// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

class QDateTime;
class QLocale;

namespace plimtok {

// The date and time a rating line records: the locale's short date, a space
// and its long time with seconds, without a time-zone name; the time is left
// out at exactly midnight (00:00:00).
std::string ratingDateTimeText(const QDateTime& when, const QLocale& locale);

} // namespace plimtok
