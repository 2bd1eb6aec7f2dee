#include "ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace plimtok::test {

namespace {

QString boxText(QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        return box->text();
    return {};
}

void clickButton(QWidget* modal, const QString& nameOrText) {
    for (auto* button : modal->findChildren<QAbstractButton*>()) {
        if (button->objectName() == nameOrText || button->text().remove('&') == nameOrText) {
            button->click();
            return;
        }
    }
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
}

ModalAnswerer::Answer ModalAnswerer::click(const QString& buttonObjectNameOrText) {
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

void ModalAnswerer::reset() {
    answers_.clear();
    seen.clear();
    unexpected.clear();
    onOpen = nullptr;
}

ModalAnswerer& ModalAnswerer::then(Answer answer) {
    answers_.push_back(std::move(answer));
    return *this;
}

void ModalAnswerer::poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    seen.push_back({modal->windowTitle(), boxText(modal)});
    if (onOpen)
        onOpen(modal);
    if (answers_.empty()) {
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
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    answer(modal);
}

} // namespace plimtok::test
