#include "RecordingHost.h"

#include <stdexcept>

namespace plimtok::test {

void RecordingHost::setTickInterval(std::uint32_t milliseconds)
{
    tickInterval = milliseconds;
    calls.push_back("interval " + std::to_string(milliseconds));
}

void RecordingHost::stopTimers()
{
    timersRunning = false;
    calls.push_back("stop");
}

void RecordingHost::showMessage(const std::string& text) { calls.push_back("message " + text); }

bool RecordingHost::askOkCancel(const std::string& text, const std::string& caption)
{
    if (okCancelAnswers.empty())
        throw std::logic_error("no scripted answer for the box " + caption);
    const bool ok = okCancelAnswers.front();
    okCancelAnswers.pop_front();
    calls.push_back("ask " + caption + " / " + text + (ok ? " -> OK" : " -> Cancel"));
    return ok;
}

void RecordingHost::showTitle()
{
    if (failTitle)
        throw PlatformError(*failTitle);
    calls.push_back("title");
}

void RecordingHost::drawExplosion(int x, int y)
{
    if (failExplosion)
        throw PlatformError(*failExplosion);
    calls.push_back("explosion " + std::to_string(x) + "," + std::to_string(y));
}

void RecordingHost::saveRating()
{
    if (failSave)
        throw PlatformError(*failSave);
    calls.push_back("save");
}

} // namespace plimtok::test
