// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureAccessibility.h"

#include "PictureView.h"

#include <QAccessibleWidget>
#include <QTimer>

namespace plimtok {

namespace {

class PictureAccessible : public QAccessibleWidget {
  public:
    explicit PictureAccessible(PictureView* view)
        : QAccessibleWidget(view, view->pressable() ? QAccessible::Button : QAccessible::Graphic) {}

    QStringList actionNames() const override {
        if (!view()->pressable())
            return QAccessibleWidget::actionNames();
        return QStringList{pressAction()} << QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override {
        // After the answer, as a button's animated click is: the press may
        // open a modal dialog, and the screen reader waits for its answer.
        if (view()->pressable() && actionName == pressAction())
            QTimer::singleShot(0, view(), &PictureView::press);
        else
            QAccessibleWidget::doAction(actionName);
    }

  private:
    PictureView* view() const { return static_cast<PictureView*>(widget()); }
};

QAccessibleInterface* pictureAccessibleFor(const QString& className, QObject* object) {
    if (className == QLatin1String(PictureView::staticMetaObject.className()))
        return new PictureAccessible(static_cast<PictureView*>(object));
    return nullptr;
}

} // namespace

void installPictureAccessibility() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(pictureAccessibleFor);
}

} // namespace plimtok
