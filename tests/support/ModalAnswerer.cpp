// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace plimtok::test {

namespace {

// Closes or answers modal windows on two paths. A 5 ms timer runs poll(), which takes the active
// modal widget and spends the next scripted answer on it. An event filter on the application
// watches Show events and catches a box that opens over another. Both paths share
// closingEveryBox_: once the filter sets it, poll() stands back and queued closeEveryBox() calls
// do the closing until reset().
bool isOpenBox(const QWidget* widget) {
    return widget->isWindow() && widget->isModal() && widget->isVisible();
}

QString boxText(QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        return box->text();
    return {};
}

void clickButton(QWidget* modal, const QString& nameOrText) {
    for (auto* button : modal->findChildren<QAbstractButton*>()) {
        // The mnemonic marker is dropped before comparing, so "&Save" matches "Save". text()
        // returns a copy, so the button itself keeps its marker.
        if (button->objectName() == nameOrText || button->text().remove('&') == nameOrText) {
            button->click();
            return;
        }
    }
    // A standard button's label can differ by platform or language, so a message box is also asked
    // by role: "OK" means Ok, and every other name falls to Cancel.
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        const auto which = nameOrText == "OK" ? QMessageBox::Ok : QMessageBox::Cancel;
        if (QAbstractButton* button = box->button(which)) {
            button->click();
            return;
        }
    }
    qWarning("ModalAnswerer: no button %s; rejecting the box", qPrintable(nameOrText));
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
}

} // namespace

ModalAnswerer::ModalAnswerer() {
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, &ModalAnswerer::poll);
    timer_.start();
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

bool ModalAnswerer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    auto* shown = static_cast<QWidget*>(watched);
    if (!isOpenBox(shown))
        return false;
    const QWidget* under = nullptr;
    for (const QWidget* widget : QApplication::topLevelWidgets())
        if (widget != shown && isOpenBox(widget))
            under = widget;
    if (under) {
        const QString box = shown->windowTitle() + ": " + boxText(shown) + " (opened over " +
                            under->windowTitle() + ": " + boxText(const_cast<QWidget*>(under)) +
                            ")";
        unexpected << box;
        // Set before the callback runs, so poll() stays out even if the callback spins an event
        // loop.
        closingEveryBox_ = true;
        if (onUnexpected)
            onUnexpected(box);
    }
    // Closed from the box's own loop, which has not started yet.
    if (closingEveryBox_)
        QTimer::singleShot(0, this, &ModalAnswerer::closeEveryBox);
    return false;
}

void ModalAnswerer::closeEveryBox() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!isOpenBox(widget))
            continue;
        if (auto* dialog = qobject_cast<QDialog*>(widget))
            dialog->reject();
        else
            widget->close();
    }
}

ModalAnswerer::Answer ModalAnswerer::click(const QString& buttonObjectNameOrText) {
    // The text is captured by value because the answer runs from poll(), long after the caller's
    // string may be gone.
    return [buttonObjectNameOrText](QWidget* modal) { clickButton(modal, buttonObjectNameOrText); };
}

ModalAnswerer::Answer ModalAnswerer::ok() {
    return click("OK");
}
ModalAnswerer::Answer ModalAnswerer::cancel() {
    return click("Cancel");
}

ModalAnswerer::Answer ModalAnswerer::closeWindow() {
    return [](QWidget* modal) { modal->close(); };
}

ModalAnswerer::Answer ModalAnswerer::typeName(const QString& name) {
    return [name](QWidget* modal) {
        auto* field = modal->findChild<QLineEdit*>("Password");
        if (field)
            field->setText(name);
        clickButton(modal, "OKBtn");
    };
}

// onUnexpected survives a reset; WindowTest::init() sets it anew right afterwards.
void ModalAnswerer::reset() {
    answers_.clear();
    seen.clear();
    unexpected.clear();
    onOpen = nullptr;
    closingEveryBox_ = false;
}

ModalAnswerer& ModalAnswerer::then(Answer answer) {
    answers_.push_back(std::move(answer));
    return *this;
}

void ModalAnswerer::poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || closingEveryBox_)
        return;
    seen.push_back({modal->windowTitle(), boxText(modal)});
    if (onOpen)
        onOpen(modal);
    if (answers_.empty()) {
        // The text is copied before the box is closed, since closing may delete the widget.
        const QString box = modal->windowTitle() + ": " + boxText(modal);
        unexpected << box;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        if (onUnexpected)
            onUnexpected(box);
        return;
    }
    // Taken off the queue before it runs: an answer can lead to code that calls then() or reset(),
    // which would change the deque under it.
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    answer(modal);
}

} // namespace plimtok::test
