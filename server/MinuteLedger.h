// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>

#include <chrono>
#include <deque>
#include <mutex>

namespace plimtok::server {

// How much each address spent in the last minute (uploads, milliseconds of
// verification), against a budget per minute. Safe from any thread.
class MinuteLedger {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds Window{60};

    explicit MinuteLedger(qint64 budgetPerMinute) : budget_(budgetPerMinute) {}

    // Seconds until the address may spend again; zero when it may now.
    qint64 waitBeforeSpending(const QString& address, Clock::time_point now);
    void spend(const QString& address, qint64 amount, Clock::time_point now);
    // Both at once: spends one when the address may, and says how long to
    // wait when it may not.
    qint64 spendOneIfAllowed(const QString& address, Clock::time_point now);

  private:
    struct Spent {
        Clock::time_point at;
        qint64 amount;
    };
    struct Account {
        std::deque<Spent> spent;
        qint64 total = 0;
    };
    void spendLocked(const QString& address, qint64 amount, Clock::time_point now);
    void forgetOld(Account& account, Clock::time_point now);
    qint64 waitFor(Account& account, Clock::time_point now) const;

    qint64 budget_;
    std::mutex mutex_;
    QHash<QString, Account> accounts_;
    Clock::time_point lastSweep_{};
};

} // namespace plimtok::server
