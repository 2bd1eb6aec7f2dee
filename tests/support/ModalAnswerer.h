// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>

class QWidget;

namespace plimtok::test {

// Answers the modal boxes and dialogs a test opens, from a script, so no
// test ever hangs on one. Every box it sees is written down with its caption
// and text. A box with no answer left in the script is closed with Cancel,
// written down as unexpected and reported to `onUnexpected`.
// A box that opens while another is still up (boxes piling up) is caught as
// it shows, even where the script's answers cannot run (inside `onOpen`, or
// in a box's own loop under another): it is written down as unexpected and
// reported, and from then on every box is closed as soon as it shows, so a
// pile that would grow without end ends the test at once.
class ModalAnswerer : public QObject {
    Q_OBJECT
  public:
    struct Seen {
        QString caption;
        QString text;
    };
    using Answer = std::function<void(QWidget* modal)>;

    ModalAnswerer();

    // Clicks the button of a message box, or of a dialog by its name.
    static Answer click(const QString& buttonObjectNameOrText);
    static Answer ok();
    static Answer cancel();
    // Closes the box by its window's close box.
    static Answer closeWindow();
    // Types `name` into the name dialog and accepts it.
    static Answer typeName(const QString& name);

    ModalAnswerer& then(Answer answer);

    std::vector<Seen> seen;
    QStringList unexpected;
    // Runs while a box is open, before it is answered (e.g. to wait or look).
    std::function<void(QWidget* modal)> onOpen;
    // Runs for a box with no answer left, given "caption: text".
    std::function<void(const QString& box)> onUnexpected;

    // Forgets the script, what was seen and the open-box callback.
    void reset();

    bool scriptDone() const { return answers_.empty(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void poll();
    void closeEveryBox();

    QTimer timer_;
    std::deque<Answer> answers_;
    bool closingEveryBox_ = false;
};

} // namespace plimtok::test
