// SPDX-License-Identifier: GPL-3.0-or-later
#include "MinuteLedger.h"

#include <algorithm>

namespace plimtok::server {

// Keeps a queue of timed amounts and their running total for each address, and compares that total
// with a budget per window. Spending appends at the back and expiry pops from the front, so
// entries must arrive in time order for the front to be the oldest. The public methods take the
// mutex; forgetOld, waitFor and spendLocked count on it being held already. waitFor takes the
// total as it stands, so forgetOld has to run before it.
void MinuteLedger::forgetOld(Account& account, Clock::time_point now) {
    while (!account.spent.empty() && account.spent.front().at + Window <= now) {
        account.total -= account.spent.front().amount;
        account.spent.pop_front();
    }
}

qint64 MinuteLedger::waitFor(Account& account, Clock::time_point now) const {
    if (account.total < budget_)
        return 0;
    // The budget frees up as the oldest spending leaves the window.
    qint64 freed = account.total;
    // With a budget of 10 and entries of 6 and then 8, the total is 14; dropping the 6 leaves 8,
    // so the wait lasts until the first entry expires.
    for (const Spent& spent : account.spent) {
        freed -= spent.amount;
        if (freed < budget_) {
            // Rounded up so that nobody is told to return a fraction of a second early.
            const auto wait = std::chrono::ceil<std::chrono::seconds>(spent.at + Window - now);
            return std::max<qint64>(1, wait.count());
        }
    }
    return Window.count();
}

qint64 MinuteLedger::waitBeforeSpending(const QString& address, Clock::time_point now) {
    const std::lock_guard lock(mutex_);
    const auto found = accounts_.find(address);
    if (found == accounts_.end())
        return 0;
    forgetOld(*found, now);
    return waitFor(*found, now);
}

void MinuteLedger::spend(const QString& address, qint64 amount, Clock::time_point now) {
    const std::lock_guard lock(mutex_);
    spendLocked(address, amount, now);
}

void MinuteLedger::spendLocked(const QString& address, qint64 amount, Clock::time_point now) {
    // Now and then the addresses that spent nothing for a minute are dropped,
    // so that the ledger holds only the last minute's addresses.
    if (now - lastSweep_ > Window) {
        lastSweep_ = now;
        for (auto account = accounts_.begin(); account != accounts_.end();) {
            forgetOld(*account, now);
            account = account->spent.empty() ? accounts_.erase(account) : std::next(account);
        }
    }
    // Looked up after the sweep, since an erase could leave this reference dangling.
    Account& account = accounts_[address];
    forgetOld(account, now);
    account.spent.push_back({now, amount});
    account.total += amount;
}

qint64 MinuteLedger::spendOneIfAllowed(const QString& address, Clock::time_point now) {
    const std::lock_guard lock(mutex_);
    const auto found = accounts_.find(address);
    if (found != accounts_.end()) {
        forgetOld(*found, now);
        if (const qint64 wait = waitFor(*found, now); wait > 0)
            return wait;
    }
    // The mutex is not recursive, so calling spend here would lock it twice.
    spendLocked(address, 1, now);
    return 0;
}

} // namespace plimtok::server
