// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordingHost.h"

#include <stdexcept>

namespace plimtok::test {

// Turns what the rules ask of the window into text lines in `calls`, kept in the order asked, so a
// test can compare or count them. A failure set beforehand is thrown as PlatformError before the
// line is added, so a failed call leaves no trace there.
void RecordingHost::setTickInterval(std::uint32_t milliseconds) {
    tickInterval = milliseconds;
    calls.push_back("interval " + std::to_string(milliseconds));
}

void RecordingHost::startTimers() {
    timersRunning = true;
    calls.push_back("start");
}

void RecordingHost::stopTimers() {
    timersRunning = false;
    calls.push_back("stop");
}

void RecordingHost::showMessage(const std::string& text) {
    calls.push_back("message " + text);
}

bool RecordingHost::askOkCancel(const std::string& text, const std::string& caption) {
    // front() on an empty deque is undefined, so an unscripted question ends in an exception that
    // names its caption.
    if (okCancelAnswers.empty())
        throw std::logic_error("no scripted answer for the box " + caption);
    const bool ok = okCancelAnswers.front();
    okCancelAnswers.pop_front();
    calls.push_back("ask " + caption + " / " + text + (ok ? " -> OK" : " -> Cancel"));
    return ok;
}

void RecordingHost::showTitle() {
    if (failTitle)
        throw PlatformError(*failTitle);
    calls.push_back("title");
}

void RecordingHost::hideTitle() {
    calls.push_back("hide title");
}

void RecordingHost::drawExplosion(int row, int col) {
    if (failExplosion)
        throw PlatformError(*failExplosion);
    calls.push_back("explosion " + std::to_string(row) + "," + std::to_string(col));
}

void RecordingHost::askPlayerName() {
    // Recorded before the callback, so whatever the callback triggers is listed after "ask name".
    calls.push_back("ask name");
    if (onAskName)
        onAskName();
}

void RecordingHost::saveRating() {
    if (failSave)
        throw PlatformError(*failSave);
    calls.push_back("save");
}

} // namespace plimtok::test
