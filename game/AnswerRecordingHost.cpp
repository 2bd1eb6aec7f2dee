// SPDX-License-Identifier: GPL-3.0-or-later
#include "AnswerRecordingHost.h"

#include "PlatformError.h"

namespace plimtok {

// Each override passes one call on to window_ through noteFailure, which records a PlatformError
// under its HostCall and rethrows it, so the rule that made the call still ends there. An answer
// is recorded only after the window's call has returned, so a failed call leaves a Failure record
// and no answer.
template <typename Call>
auto AnswerRecordingHost::noteFailure(HostCall call, Call&& run) -> decltype(run()) {
    try {
        // This also serves the calls that return nothing: decltype(run()) is then void, and a void
        // function may return a void expression.
        return run();
    } catch (const PlatformError& error) {
        recording_.failure(call, error.what());
        throw;
    }
}

void AnswerRecordingHost::setTickInterval(std::uint32_t milliseconds) {
    noteFailure(HostCall::SetTickInterval, [&] { window_.setTickInterval(milliseconds); });
}

void AnswerRecordingHost::startTimers() {
    noteFailure(HostCall::StartTimers, [&] { window_.startTimers(); });
}

void AnswerRecordingHost::stopTimers() {
    noteFailure(HostCall::StopTimers, [&] { window_.stopTimers(); });
}

void AnswerRecordingHost::showMessage(const std::string& text) {
    noteFailure(HostCall::ShowMessage, [&] { window_.showMessage(text); });
    recording_.answer(BoxAnswer::Closed);
}

bool AnswerRecordingHost::askOkCancel(const std::string& text, const std::string& caption) {
    const bool ok =
        noteFailure(HostCall::AskOkCancel, [&] { return window_.askOkCancel(text, caption); });
    recording_.answer(ok ? BoxAnswer::Ok : BoxAnswer::Cancel);
    return ok;
}

void AnswerRecordingHost::showTitle() {
    noteFailure(HostCall::ShowTitle, [&] { window_.showTitle(); });
}

void AnswerRecordingHost::hideTitle() {
    noteFailure(HostCall::HideTitle, [&] { window_.hideTitle(); });
}

void AnswerRecordingHost::drawExplosion(int row, int col) {
    noteFailure(HostCall::DrawExplosion, [&] { window_.drawExplosion(row, col); });
}

void AnswerRecordingHost::askPlayerName() {
    noteFailure(HostCall::AskPlayerName, [&] { window_.askPlayerName(); });
    // The name is read after the dialog returns, through a reference to the rules' live state, and
    // is recorded even if the dialog left it unchanged.
    recording_.name(state_.PlayerName);
}

void AnswerRecordingHost::saveRating() {
    noteFailure(HostCall::SaveRating, [&] { window_.saveRating(); });
    recording_.answer(BoxAnswer::Saved);
}

} // namespace plimtok
