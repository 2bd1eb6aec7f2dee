// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReplayWatchWindow.h"

#include "PlatformError.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace plimtok {

namespace {

// As often as the game redraws.
constexpr int FrameMs = 51;

QLineEdit* statusField(QWidget* parent, int top) {
    auto* field = new QLineEdit(parent);
    field->setEnabled(false);
    field->setGeometry(8, top, 64, 22);
    return field;
}

} // namespace

// Builds the widgets first, then the display that draws on them, then the run, whose host calls
// land on that display. The frame timer starts last, when everything advance() uses exists.
ReplayWatchWindow::ReplayWatchWindow(const std::string& records, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setWindowTitle(QString::fromUtf8("PLIMTOK — запись игры"));
    setFocusPolicy(Qt::NoFocus);

    auto* field = new QWidget(this);
    // QRect::right() is the last column inside the rectangle, hence the added one: a rectangle at
    // x 10 and 100 wide has right() 109 and needs a field 110 wide.
    field->setFixedSize(BoardDisplay::BoardRect.right() + 1, BoardDisplay::BoardRect.bottom() + 1);
    boardView = new PictureView(field);
    boardView->setObjectName("BoardArea");
    boardView->setGeometry(BoardDisplay::BoardRect);
    // Siblings created later lie on top: the title covers the board, the explosion layer covers
    // both, and the status fields come above them all.
    titleView = new PictureView(field);
    titleView->setGeometry(BoardDisplay::BoardRect);
    auto* arrow = new PictureView(field);
    // The display needs an arrow, but a replay has nothing to resume. An explicit hide() keeps it
    // hidden when its parent is shown.
    arrow->hide();
    auto* explosion = new ExplosionLayer(field);
    explosion->setGeometry(field->rect());
    const BoardDisplay::StatusFields fields{*statusField(field, 8), *statusField(field, 38),
                                            *statusField(field, 68), *statusField(field, 98)};
    display_ = std::make_unique<BoardDisplay>(*boardView, *titleView, *arrow, *explosion, fields);

    caption = new QLabel(this);
    caption->setObjectName("Caption");
    pauseButton = new QPushButton(QString::fromUtf8("Пауза"), this);
    pauseButton->setFocusPolicy(Qt::NoFocus);
    connect(pauseButton, &QPushButton::clicked, this, [this] { setPaused(!paused_); });
    auto* controls = new QHBoxLayout;
    controls->addWidget(pauseButton);
    for (const int speed : {1, 4, 16}) {
        auto* button = new QPushButton(QString("×%1").arg(speed), this);
        button->setObjectName(QString("Speed%1").arg(speed));
        button->setFocusPolicy(Qt::NoFocus);
        // The speed is captured by value because the loop variable is gone by the time of a click.
        connect(button, &QPushButton::clicked, this, [this, speed] { setSpeed(speed); });
        controls->addWidget(button);
    }
    controls->addWidget(caption, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(field);
    layout->addLayout(controls);

    // GameHost is a private base, so the cast has to be made inside this class; make_unique could
    // not convert the pointer itself.
    run_ = std::make_unique<ReplayRun>(records, static_cast<GameHost*>(this));
    try {
        display_->showTitle();
    } catch (const PlatformError& error) {
        caption->setText(QString::fromStdString(error.what()));
    }
    // The wait before the first event is no part of the game.
    recordedMs_ = run_->nextTimeMs();
    connect(&pace_, &QTimer::timeout, this, &ReplayWatchWindow::advance);
    pace_.start(FrameMs);
    sinceLastAdvance_.start();
}

ReplayWatchWindow::~ReplayWatchWindow() = default;

void ReplayWatchWindow::setSpeed(int speed) {
    speed_ = speed;
}

void ReplayWatchWindow::setPaused(bool paused) {
    paused_ = paused;
    pauseButton->setText(QString::fromUtf8(paused ? "Дальше" : "Пауза"));
    // Time before the click is dropped, so resuming goes on from where the recording stood.
    sinceLastAdvance_.restart();
}

void ReplayWatchWindow::advance() {
    // Restarted even while paused, so paused time never piles up into a jump.
    const qint64 elapsed = sinceLastAdvance_.restart();
    // Returning once the run is finished also keeps playUntil() from adding its end note again on
    // each frame.
    if (paused_ || run_->finished())
        return;
    // Measured time drives the replay, not the count of timeouts, so a late timeout is caught up:
    // 51 ms at speed 4 moves the recording on by 204 ms.
    playUntil(recordedMs_ + static_cast<double>(elapsed) * speed_);
}

void ReplayWatchWindow::playUntil(double recordedMs) {
    recordedMs_ = recordedMs;
    // Plays every event that is due, including one exactly at this time. The board is drawn once
    // afterwards, however many steps were taken.
    while (!run_->finished() && run_->nextTimeMs() <= recordedMs_)
        run_->step();
    if (run_->finished())
        caption->setText(caption->text() + QString::fromUtf8(" · конец записи"));
    draw();
}

void ReplayWatchWindow::playTicks(std::uint64_t ticks) {
    while (!run_->finished() && run_->ticksPlayed() < ticks)
        run_->step();
    // Moves the clock to the next event, so paced playback goes on from here without replaying or
    // waiting out the gap.
    recordedMs_ = run_->nextTimeMs();
    draw();
}

void ReplayWatchWindow::followPictureSet() {
    // Until the run reports a set, the display keeps the mode it has.
    if (run_->pictureSet())
        display_->GraphicsMode = *run_->pictureSet();
}

void ReplayWatchWindow::draw() {
    followPictureSet();
    try {
        display_->drawFrame(run_->state());
    } catch (const PlatformError& error) {
        caption->setText(QString::fromStdString(error.what()));
    }
}

void ReplayWatchWindow::showMessage(const std::string& text) {
    caption->setText(QString::fromStdString(text));
}

void ReplayWatchWindow::showTitle() {
    // The pause that follows a switch shows the new set's title.
    followPictureSet();
    display_->showTitle();
}

void ReplayWatchWindow::hideTitle() {
    display_->hideTitleOverNewBoard(run_->state());
}

void ReplayWatchWindow::drawExplosion(int row, int col) {
    display_->drawExplosion(row, col);
}

} // namespace plimtok
