// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplayRun.h"

#include "PlatformError.h"
#include "StateHash.h"
#include "TickBudget.h"

namespace plimtok {

namespace {

// A real game opens a box inside a box inside the name dialog at most; a
// file that nests deeper was not written by the game.
constexpr std::size_t DeepestNesting = 16;
// How often a run looks whether it was asked to stop: a few microseconds
// of play.
constexpr std::uint64_t StepsBetweenStopLooks = 1024;

// Thrown by Host::saveRating to leave the game's code at once when the last record is used up. It
// is no PlatformError, so runGuarded lets it pass and step() ends the replay without a divergence.
struct ReachedSave {};

// Carries the reason from diverge() up to step(), through however many open boxes lie between. As
// it is not a PlatformError, runGuarded does not take it for a failure the game survived.
class Diverged : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

std::string firstLineOf(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

} // namespace

// The window of a replay: it answers from the recording.
class ReplayRun::Host : public GameHost {
  public:
    explicit Host(ReplayRun& run) : run_(run) {}

    void setTickInterval(std::uint32_t milliseconds) override {
        // A recorded failure throws here, before the interval changes, so the replay keeps the old
        // interval. The other calls of the host look for their failure first in the same way.
        run_.failIfRecorded(HostCall::SetTickInterval);
        run_.tickInterval_ = milliseconds;
        show([&](GameHost& view) { view.setTickInterval(milliseconds); });
    }
    void startTimers() override {
        run_.failIfRecorded(HostCall::StartTimers);
        show([](GameHost& view) { view.startTimers(); });
    }
    void stopTimers() override {
        run_.failIfRecorded(HostCall::StopTimers);
        show([](GameHost& view) { view.stopTimers(); });
    }
    void showMessage(const std::string& text) override {
        run_.failIfRecorded(HostCall::ShowMessage);
        run_.caption(firstLineOf(text));
        // The box counts as open during this call: events recorded before its answer are played
        // inside it and may open further boxes.
        const Record answer = run_.answerFor();
        if (answer.kind != RecordKind::Answer ||
            answer.small != static_cast<std::uint8_t>(BoxAnswer::Closed))
            run_.diverge("a message box was not closed as recorded");
    }
    bool askOkCancel(const std::string& text, const std::string& caption) override {
        run_.failIfRecorded(HostCall::AskOkCancel);
        const Record answer = run_.answerFor();
        const bool ok = answer.small == static_cast<std::uint8_t>(BoxAnswer::Ok);
        if (answer.kind != RecordKind::Answer ||
            (!ok && answer.small != static_cast<std::uint8_t>(BoxAnswer::Cancel)))
            run_.diverge("an OK/Cancel box has no recorded answer");
        // Captioned after the answer is known, since the caption tells the answer too.
        run_.caption(caption + ": " + text + (ok ? " — ОК" : " — Отмена"));
        return ok;
    }
    void showTitle() override {
        run_.failIfRecorded(HostCall::ShowTitle);
        show([](GameHost& view) { view.showTitle(); });
    }
    void hideTitle() override {
        run_.failIfRecorded(HostCall::HideTitle);
        show([](GameHost& view) { view.hideTitle(); });
    }
    void drawExplosion(int row, int col) override {
        run_.failIfRecorded(HostCall::DrawExplosion);
        show([&](GameHost& view) { view.drawExplosion(row, col); });
    }
    void askPlayerName() override {
        run_.failIfRecorded(HostCall::AskPlayerName);
        const Record answer = run_.answerFor();
        if (answer.kind != RecordKind::Name)
            run_.diverge("the name dialog has no recorded name");
        // The name goes straight into the game's state, in place of a dialog that would have
        // filled it in.
        run_.game_->state.PlayerName = answer.text;
        run_.caption("Имя: " + answer.text);
    }
    void saveRating() override {
        run_.failIfRecorded(HostCall::SaveRating);
        if (run_.reader_->atEnd())
            run_.diverge("a save that was not recorded");
        const Record saved = run_.reader_->take();
        if (saved.kind != RecordKind::Answer ||
            saved.small != static_cast<std::uint8_t>(BoxAnswer::Saved))
            run_.diverge("a save that was not recorded");
        run_.caption("Результат сохранён");
        // A recording may hold several saves. One with records after it returns to the game as
        // usual; only a save that uses up the last record ends the replay.
        if (!run_.reader_->atEnd())
            return;
        const GameState& state = run_.game_->state;
        // Copied and hashed before the throw, so the result shows the rules as they stood inside
        // the save call, not after anything the game does next.
        run_.save_ = SaveReached{state.PlayerName, state.PassMark, state.Score, state.Level,
                                 stateHash(state)};
        throw ReachedSave{};
    }

  private:
    // Passes a call on to the view, if there is one. A PlatformError from the view must not reach
    // the game, which would act on a failure the recording does not have.
    template <typename Show> void show(const Show& showOnView) {
        if (!run_.view_)
            return;
        try {
            showOnView(*run_.view_);
        } catch (const PlatformError&) { // NOLINT(bugprone-empty-catch): the game goes on
            // A picture the watcher cannot show changes nothing in the game.
        }
    }

    ReplayRun& run_;
};

// The members are built in the order the class declares them: host_ comes before game_, which is
// built on it and destroyed before it. When the records cannot be read or exceed the tick budget,
// the run starts out finished and step() does nothing.
ReplayRun::ReplayRun(std::string_view records, GameHost* view)
    : records_(records), host_(std::make_unique<Host>(*this)),
      game_(std::make_unique<Game>(*host_)), view_(view) {
    game_->recording().setEnabled(false);
    try {
        reader_ = std::make_unique<RecordReader>(records_);
    } catch (const DamagedRecording& damage) {
        divergence_ = damage.what();
        finished_ = true;
        return;
    }
    // Refused before a tick is played: a few bytes can ask for more ticks
    // than a day of play holds.
    divergence_ = tickBudgetExceeded(records_);
    finished_ = !divergence_.empty();
}

// Defined here because destroying host_ needs the whole Host class, which the header only
// declares.
ReplayRun::~ReplayRun() = default;

void ReplayRun::diverge(const std::string& why) {
    throw Diverged(why);
}

void ReplayRun::caption(const std::string& text) {
    if (!view_)
        return;
    try {
        view_->showMessage(text);
    } catch (const PlatformError&) { // NOLINT(bugprone-empty-catch): a caption is no rule
    }
}

// Takes the next record only if it is a failure of this very call; any other record stays for
// whoever reads next. The exception then takes the same way through the game as the recorded
// failure, and runGuarded stops it if the game does not.
void ReplayRun::failIfRecorded(HostCall call) {
    if (reader_->atEnd())
        return;
    const Record& next = reader_->peek();
    if (next.kind == RecordKind::Failure && next.small == static_cast<std::uint8_t>(call)) {
        const std::string message = reader_->take().text;
        caption("Ошибка: " + message);
        throw PlatformError(message);
    }
}

// Plays what happened while a box was open, up to the record of how it was
// closed, and hands that record over.
Record ReplayRun::answerFor() {
    // A run of three ticks is played with 2, 1 and 0 ticks left, so a box passes here only on the
    // third. Ticks while the box is open have a run of their own.
    if (!ticksLeftInRuns_.empty() && ticksLeftInRuns_.back() != 0)
        diverge("a box opened in the middle of a run of ticks");
    // Each open box adds a round of dispatch, runGuarded and answerFor to the call stack. Sixteen
    // nested events pass; the seventeenth ends the replay.
    if (ticksLeftInRuns_.size() > DeepestNesting)
        diverge("boxes nested deeper than a game opens them");
    for (;;) {
        if (reader_->atEnd())
            diverge("the recording ends while a box is open");
        const RecordKind kind = reader_->peek().kind;
        // Either kind ends the wait; the caller checks whether it suits the box that was opened.
        if (kind == RecordKind::Answer || kind == RecordKind::Name)
            return reader_->take();
        dispatch(reader_->take());
    }
}

// Keeps the event's remaining ticks on the stack while it plays, for answerFor to look at.
// ReachedSave and Diverged skip the pop below, which is why step() clears the stack when a run
// finishes.
void ReplayRun::runGuarded(std::uint64_t ticksLeftInRun, const auto& event) {
    ticksLeftInRuns_.push_back(ticksLeftInRun);
    try {
        event();
    } catch (const PlatformError&) { // NOLINT(bugprone-empty-catch): as the window's guard
        // The window showed it in an error box and went on.
    }
    ticksLeftInRuns_.pop_back();
}

void ReplayRun::tick(std::uint64_t ticksLeftInRun) {
    // Counted before it is played, so a tick that ends the replay counts too.
    ++ticksPlayed_;
    runGuarded(ticksLeftInRun, [this] { game_->BoardTick(); });
}

// Plays one event, both at the top and inside an open box. A run of ticks that comes here is
// played whole; step() handles runs at the top itself, one tick at a time.
void ReplayRun::dispatch(const Record& record) {
    Game& game = *game_;
    switch (record.kind) {
    case RecordKind::Key:
        runGuarded(0, [&] { game.KeyDown(static_cast<int>(record.number)); });
        return;
    case RecordKind::Ticks:
        // Must come before the first tick: the reader now stands at the record after the run, and
        // a box opened by the last tick would take records from it.
        checkRunFitsItsTime(record);
        for (std::uint64_t left = record.number; left > 0; --left)
            tick(left - 1);
        return;
    case RecordKind::LevelEntry:
        runGuarded(0, [&] { game.setLevelFromEntry(record.text, record.decimalSeparator); });
        return;
    case RecordKind::PictureSet:
        // Only the window shows it; the rules go on as they were.
        pictureSet_ = record.small;
        return;
    case RecordKind::Command:
        break;
    default:
        // Answers and names belong to answerFor and failures to failIfRecorded, so one that
        // arrives here was not asked for by the game.
        diverge("an answer where no box was open");
    }
    switch (static_cast<RecordedCommand>(record.small)) {
    case RecordedCommand::VictoryCheck:
        // Checked first so that a recording cannot claim a victory the board does not show.
        if (game.state.StarsLeft != 0)
            diverge("a victory with stars left to collect");
        runGuarded(0, [&] { game.CheckVictory(); });
        return;
    case RecordedCommand::StartOrResume:
        runGuarded(0, [&] { game.startOrResume(); });
        return;
    case RecordedCommand::NewGame:
        runGuarded(0, [&] { game.newGame(); });
        return;
    case RecordedCommand::NewCampaign:
        runGuarded(0, [&] { game.newCampaign(); });
        return;
    case RecordedCommand::Pause:
        runGuarded(0, [&] { game.pauseGame(); });
        return;
    case RecordedCommand::SaveResult:
        runGuarded(0, [&] { game.saveResult(); });
        return;
    case RecordedCommand::ShowHelp:
        runGuarded(0, [&] { game.showHelp(); });
        return;
    }
}

void ReplayRun::step() {
    if (finished_)
        return;
    try {
        if (ticksLeftAtTop_ > 0) {
            // Lowered before the tick, which is told how many follow it. For a run of three, the
            // first step takes the record and plays tick(2), the next two play tick(1) and
            // tick(0).
            --ticksLeftAtTop_;
            // Uses the interval as it stands now. A run recorded at 5000 ms with 1000 ms a tick
            // plays at 5000, 6000 and 7000.
            lastTickMs_ += tickInterval_;
            tick(ticksLeftAtTop_);
        } else if (reader_->atEnd()) {
            finished_ = true;
            divergence_ = "the recording ends before its save";
        } else {
            const Record record = reader_->take();
            if (record.kind == RecordKind::Ticks) {
                checkRunFitsItsTime(record);
                ticksLeftAtTop_ = record.number - 1;
                lastTickMs_ = record.timeMs;
                tick(ticksLeftAtTop_);
            } else {
                dispatch(record);
            }
        }
    } catch (const ReachedSave&) {
        // divergence_ stays empty, which tells this end from the others.
        finished_ = true;
    } catch (const Diverged& diverged) {
        finished_ = true;
        divergence_ = diverged.what();
    } catch (const DamagedRecording& damage) {
        finished_ = true;
        divergence_ = damage.what();
    }
    if (finished_)
        ticksLeftInRuns_.clear();
}

// The run just taken from the reader, at the interval the game now ticks at,
// must fit before the record that follows it.
void ReplayRun::checkRunFitsItsTime(const Record& run) {
    if (reader_->atEnd())
        return; // the recording ends in the run: nothing after it to fit before
    const std::uint32_t elapsed = reader_->peek().timeMs - run.timeMs;
    // With 9000 ms up to the next record and 1000 ms a tick, the budget is at least 12 ticks, so a
    // run of 12 passes.
    if (run.number > TickBudget::mostTicksOfRun(elapsed, tickInterval_))
        diverge("more ticks than fit in their time");
}

void ReplayRun::runToEnd(const std::atomic<bool>* stop) {
    for (std::uint64_t steps = 0; !finished_; ++steps) {
        // Looked at on step 0, 1024, 2048 and so on, so a flag set beforehand stops the run before
        // it plays anything.
        if (stop && steps % StepsBetweenStopLooks == 0 && stop->load(std::memory_order_relaxed)) {
            stopped_ = true;
            return;
        }
        step();
    }
}

std::uint32_t ReplayRun::nextTimeMs() const {
    if (ticksLeftAtTop_ > 0)
        return lastTickMs_ + tickInterval_;
    // With nothing left to play, the time stays at that of the last tick played at the top.
    if (finished_ || !reader_ || reader_->atEnd())
        return lastTickMs_;
    return reader_->peek().timeMs;
}

} // namespace plimtok
