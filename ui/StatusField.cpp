// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatusField.h"

#include <QAccessibleWidget>
#include <QLineEdit>

namespace plimtok {

namespace {

// Presents a disabled line edit to assistive technology as read-only text. StatusField puts the
// widget in that state, and the factory, once installed, recognises the class by its name and
// returns a StatusFieldAccessible for it. The text is read from the widget at each call, so there
// is no copy to keep in step.
class StatusFieldAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit StatusFieldAccessible(QLineEdit* field)
        : QAccessibleWidget(field, QAccessible::EditableText) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // The role is EditableText, so the state has to say that the text cannot be changed.
        state.readOnly = true;
        state.editable = false;
        return state;
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value)
            return field()->text();
        return QAccessibleWidget::text(kind);
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The base class does not know of the text interface added here, so it must be handed out
        // explicitly. The cast matters: the second base sits at another address than `this`, and a
        // void pointer cannot be adjusted afterwards.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The text, whole or in part; nothing in it can be selected or edited.
    QString text(int startOffset, int endOffset) const override {
        // The end offset is exclusive: for "12345", offsets 1 and 3 give "23".
        return field()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(field()->text().size()); }
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // Reports the whole text as a single run without attributes.
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

  private:
    QLineEdit* field() const { return static_cast<QLineEdit*>(widget()); }
};

QAccessibleInterface* statusFieldAccessibleFor(const QString& className, QObject* object) {
    // Null leaves other classes to the remaining factories and Qt's own.
    if (className != QLatin1String(StatusField::staticMetaObject.className()))
        return nullptr;
    return new StatusFieldAccessible(static_cast<StatusField*>(object));
}

} // namespace

StatusField::StatusField(const QString& text, QWidget* parent) : QLineEdit(text, parent) {
    setEnabled(false);
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
}

void installStatusFieldAccessibility() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(statusFieldAccessibleFor);
}

} // namespace plimtok
