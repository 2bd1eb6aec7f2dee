// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplayWatchWindow.h"

#include "PlatformError.h"
#include "TimelineSlider.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <limits>

namespace plimtok {

namespace {

// Leaving a game's start this far behind, "previous game" goes to the start
// of this one; nearer, to the one before, as a player of videos expects.
constexpr double PreviousGameMarginMs = 1000;
constexpr double SeekStepMs = 5000;

// Whole seconds, rounded down, with the hours only when there are some: 1999 gives 0:01, 65000
// gives 1:05 and 3725000 gives 1:02:05. A negative time reads 0:00.
QString clockText(double ms) {
    const auto seconds = static_cast<long long>(std::max(0.0, ms) / 1000);
    const long long hours = seconds / 3600;
    const QString minutesAndSeconds =
        QString("%1:%2")
            .arg(hours > 0 ? (seconds / 60) % 60 : seconds / 60, hours > 0 ? 2 : 1, 10, QChar('0'))
            .arg(seconds % 60, 2, 10, QChar('0'));
    return hours > 0 ? QString("%1:%2").arg(hours).arg(minutesAndSeconds) : minutesAndSeconds;
}

ReplayWatchWindow::RealClock steadyClock() {
    // Shared, so that copies of the returned function go on reading the same timer and keep it
    // alive.
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    return [started] { return started->elapsed(); };
}

QPushButton* controlButton(QWidget* parent, const char* text, const char* spokenName,
                           const char* objectName) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(objectName);
    button->setAccessibleName(QString::fromUtf8(spokenName));
    return button;
}

} // namespace

ReplayWatchWindow::ReplayWatchWindow(const std::string& records, const std::string& pictureFolder,
                                     RealClock clock, QWidget* parent)
    : QWidget(parent, Qt::Window), playback_(std::make_unique<ReplayPlayback>(records)),
      clock_(clock ? std::move(clock) : steadyClock()) {
    setWindowTitle(QString::fromUtf8("PLIMTOK — запись игры"));

    // The client area of the game's window, as the game lays it out.
    auto* field = new QWidget(this);
    field->setObjectName("Client");
    field->setFont(mainWindowFont());
    // Fills `parts`, whose widgets are dereferenced from here on.
    layOutClientArea(*field, parts);
    field->setFixedSize(field->minimumSize());
    boardView = parts.boardView;
    titleView = parts.titleView;
    const BoardDisplay::StatusFields fields{*parts.levelField, *parts.scoreField, *parts.timeField,
                                            *parts.starsField};
    display_ = std::make_unique<BoardDisplay>(*parts.boardView, *parts.titleView, *parts.startArrow,
                                              *parts.explosionLayer, fields);
    display_->setPictureFolder(pictureFolder);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(field);
    // Creates the timeline, the labels and the buttons, so it must come before setRange() and
    // draw() below use them.
    layout->addWidget(makeControls());
    addKeys();

    // The whole replay once, for its length and its games.
    {
        // A second playback does this, so playback_ stays at its start. An endless target leaves
        // the scan's own position infinite, so the length comes from the time its run reached, and
        // is never less than the start.
        ReplayPlayback scan(records);
        scan.playUntil(std::numeric_limits<double>::infinity());
        marks_ = scan.marks();
        endMs_ = std::max<double>(scan.run().nowMs(), playback_->startMs());
    }
    // The slider counts in int milliseconds, so a longer recording is cut off at INT_MAX on it.
    timeline->setRange(0, static_cast<int>(std::min<double>(endMs_, INT_MAX)));
    timeline->setMarks(marks_);

    // Read last, so that the time spent on the scan above is not played in the first frame.
    lastFrameRealMs_ = clock_();
    connect(&frames_, &QTimer::timeout, this, &ReplayWatchWindow::showNextFrame);
    frames_.start(FrameMs);
    draw();
}

ReplayWatchWindow::~ReplayWatchWindow() = default;

QWidget* ReplayWatchWindow::makeControls() {
    auto* controls = new QWidget(this);
    timeline = new TimelineSlider(controls);
    timeline->setObjectName("Timeline");
    timeline->setAccessibleName(QString::fromUtf8("Время записи"));
    connect(timeline, &TimelineSlider::seekRequested, this,
            [this](int recordedMs) { seek(recordedMs); });
    timeLabel = new QLabel(controls);
    timeLabel->setObjectName("Time");

    pauseButton = controlButton(controls, "Пауза", "Пауза", "Pause");
    connect(pauseButton, &QPushButton::clicked, this, [this] { setPaused(!paused_); });
    auto* previous = controlButton(controls, "« Прошлая игра", "К предыдущей игре", "PreviousGame");
    connect(previous, &QPushButton::clicked, this, &ReplayWatchWindow::previousGame);
    auto* next = controlButton(controls, "Следующая игра »", "К следующей игре", "NextGame");
    connect(next, &QPushButton::clicked, this, &ReplayWatchWindow::nextGame);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(previous);
    buttons->addWidget(pauseButton);
    buttons->addWidget(next);
    for (const int speed : {1, 4, 16}) {
        auto* button = new QPushButton(QString("×%1").arg(speed), controls);
        // setSpeed() finds the button to check by this name.
        button->setObjectName(QString("Speed%1").arg(speed));
        button->setAccessibleName(QString::fromUtf8("Скорость ×%1").arg(speed));
        button->setCheckable(true);
        button->setChecked(speed == 1);
        connect(button, &QPushButton::clicked, this, [this, speed] { setSpeed(speed); });
        speedButtons_.push_back(button);
        buttons->addWidget(button);
    }
    skipWaiting = new QCheckBox(QString::fromUtf8("Пропускать ожидание"), controls);
    skipWaiting->setObjectName("SkipWaiting");
    // Set before the connection below, so this first value does not call setSkipWaiting().
    skipWaiting->setChecked(pace_.skipWaiting());
    connect(skipWaiting, &QCheckBox::toggled, this, &ReplayWatchWindow::setSkipWaiting);
    buttons->addWidget(skipWaiting);
    buttons->addStretch(1);
    buttons->addWidget(timeLabel);

    caption = new QLabel(controls);
    caption->setObjectName("Caption");
    caption->setTextFormat(Qt::PlainText);

    auto* layout = new QVBoxLayout(controls);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(timeline);
    layout->addLayout(buttons);
    layout->addWidget(caption);
    return controls;
}

void ReplayWatchWindow::addKeys() {
    // The window is the shortcuts' parent, so they work whichever of its controls has the focus,
    // and are deleted with it.
    const auto onKey = [this](const QKeySequence& key, auto action) {
        connect(new QShortcut(key, this), &QShortcut::activated, this, action);
    };
    onKey(Qt::Key_Space, [this] { setPaused(!paused_); });
    onKey(Qt::Key_Left, [this] { seekBy(-SeekStepMs); });
    onKey(Qt::Key_Right, [this] { seekBy(SeekStepMs); });
    onKey(Qt::Key_PageUp, [this] { previousGame(); });
    onKey(Qt::Key_PageDown, [this] { nextGame(); });
    onKey(Qt::Key_1, [this] { setSpeed(1); });
    onKey(Qt::Key_4, [this] { setSpeed(4); });
    // One key cannot spell 16, so its last digit stands for it.
    onKey(Qt::Key_6, [this] { setSpeed(16); });
}

void ReplayWatchWindow::setSpeed(int speed) {
    pace_.setSpeed(speed);
    // Runs over all the buttons, the clicked one too: a click on the speed already in use unchecks
    // its button, and this checks it again. setChecked() emits no clicked(), so this does not call
    // itself.
    for (QPushButton* button : speedButtons_)
        button->setChecked(button->objectName() == QString("Speed%1").arg(speed));
}

void ReplayWatchWindow::setPaused(bool paused) {
    paused_ = paused;
    // The button names what a press will do, not the present state.
    pauseButton->setText(QString::fromUtf8(paused ? "Дальше" : "Пауза"));
    pauseButton->setAccessibleName(pauseButton->text());
    // The time spent paused is not played when the watcher goes on.
    lastFrameRealMs_ = clock_();
}

void ReplayWatchWindow::setSkipWaiting(bool skip) {
    pace_.setSkipWaiting(skip);
    // The box's toggled() leads back here. When code calls this method, setChecked() re-enters it
    // once with the same value, and the check then ends it.
    if (skipWaiting->isChecked() != skip)
        skipWaiting->setChecked(skip);
}

void ReplayWatchWindow::showNextFrame() {
    const qint64 now = clock_();
    const auto realMs = static_cast<double>(now - lastFrameRealMs_);
    // Moved on even when nothing is played below, so idle frames do not pile up into one jump.
    lastFrameRealMs_ = now;
    if (paused_ || playback_->finished())
        return;
    // The pace hears of a new scene before it is asked for the next advance. Several changes since
    // the last frame count as one.
    if (playback_->sceneChanges() != paceSceneChanges_) {
        pace_.sceneChanged();
        paceSceneChanges_ = playback_->sceneChanges();
    }
    const double position = playback_->positionMs();
    std::optional<double> toNextChange;
    // After playTicks() the next event may have a recorded time no later than the position, so the
    // distance is held at 0 or more. It stays empty when no change is left.
    if (const std::optional<double> next = playback_->nextChangeMs())
        toNextChange = std::max(0.0, *next - position);
    playUntil(position + pace_.advance(realMs, playback_->scene().still(), toNextChange));
}

void ReplayWatchWindow::playUntil(double recordedMs) {
    playback_->playUntil(recordedMs);
    draw();
}

void ReplayWatchWindow::playTicks(std::uint64_t ticks) {
    playback_->playTicks(ticks);
    draw();
}

void ReplayWatchWindow::seek(double recordedMs) {
    // The Left key at 3000 asks for -2000, which becomes 0; the playback then restarts and stands
    // at its first event, since its position never lies before that.
    playback_->seek(std::clamp(recordedMs, 0.0, endMs_));
    // A seek inside an unchanged scene leaves the change counter as it was, so showNextFrame()
    // would not notice it; the pace is told here.
    pace_.sceneChanged();
    draw();
}

void ReplayWatchWindow::seekBy(double recordedMs) {
    seek(playback_->positionMs() + recordedMs);
}

void ReplayWatchWindow::nextGame() {
    const double position = playback_->positionMs();
    for (const TimelineMark& mark : marks_) {
        // Strictly later, because a seek lands exactly on a mark: the next press then goes on to
        // the following game. After the last game's start nothing happens.
        if (mark.kind == TimelineMark::Kind::GameStart && mark.timeMs > position) {
            seek(mark.timeMs);
            return;
        }
    }
}

void ReplayWatchWindow::previousGame() {
    const double position = playback_->positionMs();
    double target = playback_->startMs();
    for (const TimelineMark& mark : marks_) {
        // The last start that passes wins. With games at 10000 and 60000, position 62000 goes to
        // 60000, but 60500 goes to 10000, since 61000 is not below it. With none, the target stays
        // the first event.
        if (mark.kind == TimelineMark::Kind::GameStart &&
            mark.timeMs + PreviousGameMarginMs < position)
            target = mark.timeMs;
    }
    seek(target);
}

QString ReplayWatchWindow::timeText() const {
    // The last advance can carry the position past the end, so the shown time stops there.
    QString text = clockText(std::min(playback_->positionMs(), endMs_)) + " / " + clockText(endMs_);
    if (playback_->finished())
        text += QString::fromUtf8(" · конец записи");
    return text;
}

void ReplayWatchWindow::showPosition() {
    // While the watcher drags the handle, playback must not pull it away. At other times the value
    // is set with signals blocked, so it is not taken for a change the watcher made.
    if (!timeline->isSliderDown()) {
        const QSignalBlocker quiet(timeline);
        timeline->setValue(static_cast<int>(std::min(playback_->positionMs(), endMs_)));
    }
    timeLabel->setText(timeText());
}

void ReplayWatchWindow::draw() {
    const WatchedScene& scene = playback_->scene();
    QString failure;
    try {
        // The board is drawn on every call, but the title and the explosion only when the scene
        // differs from what titleUp_, titleSetShown_ and explosionShown_ say is on display. A seek
        // can skip many scenes, so only the latest is compared.
        display_->GraphicsMode = scene.cellSet;
        display_->drawFrame(scene.board);
        // A title already up is drawn again when its picture set changes.
        if (scene.titleShown && (!titleUp_ || titleSetShown_ != scene.titleSet)) {
            display_->GraphicsMode = scene.titleSet;
            // Noted before the call, so if showTitle() throws, the next frame does not try the
            // same title again.
            titleUp_ = true;
            titleSetShown_ = scene.titleSet;
            explosionShown_.reset();
            display_->showTitle();
        } else if (!scene.titleShown && titleUp_) {
            titleUp_ = false;
            // With the explosion forgotten, the comparison below draws it again if the scene still
            // has one.
            explosionShown_.reset();
            display_->hideTitle();
        }
        // showTitle() may have run with the title's set, so the cell set is put back before the
        // explosion is drawn.
        display_->GraphicsMode = scene.cellSet;
        if (scene.explosion != explosionShown_) {
            explosionShown_ = scene.explosion;
            if (scene.explosion)
                display_->drawExplosion(scene.explosion->row, scene.explosion->col);
            else
                parts.explosionLayer->clear();
        }
    } catch (const PlatformError& error) {
        // A PlatformError skips the rest of the drawing above, but the caption and the position
        // are still updated.
        failure = QString::fromStdString(error.what());
    }
    // The game's frames cover the start arrow; it shows whenever none are drawn.
    if (!scene.framesRunning || scene.titleShown)
        parts.startArrow->setPictureShown(true);
    // A drawing error takes the caption's place for this frame.
    caption->setText(failure.isEmpty() ? QString::fromStdString(scene.caption()) : failure);
    showPosition();
}

} // namespace plimtok
