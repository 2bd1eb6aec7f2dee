// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextFit.h"

#include <QAbstractButton>
#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOption>

namespace plimtok::test {

namespace {

// Searches a widget tree for texts that are cut off or painted over and returns one line for each
// finding, so an empty list means nothing was found. textsCutOff hands one list through the check
// functions, which compare font metrics with the room each kind of widget leaves for its text.
// textsDrawnOver compares rendered pixels instead. The widths are those the widgets have at the
// time of the call, so the layout has to be settled before textsCutOff runs.
QString cut(const QObject& object, const QString& text, int needs, int has) {
    return QString("%1: \"%2\" needs %3 px, has %4")
        .arg(object.objectName(), text)
        .arg(needs)
        .arg(has);
}

// A label draws its text inside its contents, less its margin and indent.
void checkLabel(const QLabel& label, QStringList& found) {
    // A word-wrapped label may break its text over several lines, so the width of the whole text
    // would say nothing about the fit.
    if (label.text().isEmpty() || label.wordWrap() || !label.pixmap().isNull())
        return;
    const QFontMetrics metrics(label.font());
    // A negative indent, QLabel's default, counts as 0. Contents 100 px wide with a margin of 2
    // then leave 96 px.
    const int indent = label.indent() > 0 ? label.indent() : 0;
    const int room = label.contentsRect().width() - 2 * label.margin() - indent;
    const int needs = metrics.horizontalAdvance(label.text());
    if (needs > room)
        found << cut(label, label.text(), needs, room);
    if (metrics.height() > label.contentsRect().height())
        found << cut(label, label.text() + "\" in height", metrics.height(),
                     label.contentsRect().height());
}

// A button draws its text inside its frame and the style's button margin.
// (The style's preferred size is no measure: it has a minimum width of its
// own, whatever the text.)
void checkButton(const QAbstractButton& button, QStringList& found) {
    QString text = button.text();
    // The mnemonic marker is not drawn as a character, so it must not add to the width.
    text.remove('&');
    if (text.isEmpty())
        return;
    QStyleOptionButton option;
    option.initFrom(&button);
    const QStyle& style = *button.style();
    // Both sides are counted: a button margin of 6 and a frame width of 2 add 16 px to the text.
    const int around = 2 * (style.pixelMetric(QStyle::PM_ButtonMargin, &option, &button) +
                            style.pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &button));
    const QFontMetrics metrics(button.font());
    const int needs = metrics.horizontalAdvance(text) + around;
    if (needs > button.width())
        found << cut(button, text, needs, button.width());
    if (metrics.height() > button.height())
        found << cut(button, text + "\" in height", metrics.height(), button.height());
}

// A line edit draws its text inside its frame, its text margins and a
// margin of 2 pixels either side (QLineEdit's own).
void checkField(const QLineEdit& field, QStringList& found) {
    // The text as displayed, so a password field is measured by its mask characters.
    const QString text = field.displayText();
    if (text.isEmpty())
        return;
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.rect = field.contentsRect();
    // A field without a frame passes 0, so the style takes no frame width off the area.
    option.lineWidth =
        field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field)
                         : 0;
    const QRect area = field.style()
                           ->subElementRect(QStyle::SE_LineEditContents, &option, &field)
                           .marginsRemoved(field.textMargins());
    constexpr int LineEditMargin = 2;
    const int room = area.width() - 2 * LineEditMargin;
    const int needs = QFontMetrics(field.font()).horizontalAdvance(text);
    if (needs > room)
        found << cut(field, text, needs, room);
}

// Leaves the part of an item that is its name: "&Open\tCtrl+O" is measured as "Open".
QString itemText(const QAction& action) {
    QString text = action.text();
    text.remove('&');
    return text.section('\t', 0, 0);
}

// A separator is a line: a text it carries is drawn beside the line.
void checkMenu(const QMenu& menu, QStringList& found) {
    const QFontMetrics metrics(menu.font());
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            if (!action->text().isEmpty())
                found << QString("%1: the separator line carries the text \"%2\"")
                             .arg(action->objectName(), action->text());
            continue;
        }
        const int needs = metrics.horizontalAdvance(itemText(*action));
        // This is the item's whole rectangle, including any room for an icon or shortcut, so a
        // finding means the name alone is wider than the item.
        const int has = menu.actionGeometry(const_cast<QAction*>(action)).width();
        if (needs > has)
            found << cut(*action, itemText(*action), needs, has);
    }
}

void checkMenuBar(const QMenuBar& bar, QStringList& found) {
    const QFontMetrics metrics(bar.font());
    for (QAction* action : bar.actions()) {
        const int needs = metrics.horizontalAdvance(itemText(*action));
        const int has = bar.actionGeometry(action).width();
        if (needs > has)
            found << cut(*action, itemText(*action), needs, has);
    }
}

} // namespace

QStringList textsDrawnOver(QWidget& window) {
    QStringList found;
    const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // On a scaled screen the grab has the screen's pixels, so the label is
    // drawn at the same scale and compared pixel for pixel there.
    const qreal scale = shown.devicePixelRatio();
    // isVisible is false for every label while the window itself is hidden, so the window must be
    // shown first or nothing is compared.
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty() || !label->pixmap().isNull())
            continue;
        // The label drawn alone on the window's colour, as the player should see it.
        QImage alone(label->size() * scale, QImage::Format_RGB32);
        // With the ratio set, painting uses logical sizes: a label of 100 by 20 at scale 2 fills
        // 200 by 40 pixels.
        alone.setDevicePixelRatio(scale);
        alone.fill(window.palette().color(QPalette::Window));
        // Empty flags leave out the window background and child widgets, so the label is painted
        // straight onto the fill above.
        label->render(&alone, QPoint(), QRegion(), QWidget::RenderFlags());
        // The label's corner in the grab's pixels: (10, 5) at scale 1.5 becomes (15, 7.5), rounded
        // to (15, 8).
        const QPoint at = (QPointF(label->mapTo(&window, QPoint(0, 0))) * scale).toPoint();
        int differing = 0;
        // Pixels outside the grab count as differing, so a label reaching past the window's edge
        // is reported too. That test has to come before pixel(), which needs a position inside the
        // image.
        for (int y = 0; y < alone.height(); ++y)
            for (int x = 0; x < alone.width(); ++x)
                if (!shown.rect().contains(at + QPoint(x, y)) ||
                    shown.pixel(at + QPoint(x, y)) != alone.pixel(x, y))
                    ++differing;
        // There is no tolerance: one differing pixel is enough to list the label.
        if (differing > 0)
            found << QString("%1: \"%2\" is not drawn whole on the window's colour: %3 of its "
                             "%4 pixels show something else")
                         .arg(label->objectName(), label->text())
                         .arg(differing)
                         .arg(alone.width() * alone.height());
    }
    return found;
}

int titleBarWidthFor(const QString& caption, const QWidget& window) {
    QFont font = window.font();
    font.setBold(true);
    // An estimate, made from the window's font in bold: four places, each one and a half text
    // heights wide. A height of 16 px gives 4 * 16 * 3 / 2 = 96 px beside the caption.
    const int iconAndButtons = 4 * QFontMetrics(font).height() * 3 / 2;
    return QFontMetrics(font).horizontalAdvance(caption) + iconAndButtons;
}

QStringList textsCutOff(const QWidget& window) {
    QStringList found;
    // A widget embedded in another has no title bar, so its title is not measured.
    if (window.isWindow() && !window.windowTitle().isEmpty()) {
        const int needs = titleBarWidthFor(window.windowTitle(), window);
        if (needs > window.width())
            found << cut(window, window.windowTitle() + "\" in the title bar", needs,
                         window.width());
    }
    // findChildren goes down the whole tree and returns hidden widgets as well, so unlike in
    // textsDrawnOver a label need not be visible to be checked.
    for (const QLabel* label : window.findChildren<QLabel*>())
        checkLabel(*label, found);
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        checkButton(*button, found);
    for (const QLineEdit* field : window.findChildren<QLineEdit*>())
        checkField(*field, found);
    for (const QMenuBar* bar : window.findChildren<QMenuBar*>())
        checkMenuBar(*bar, found);
    // Menus open as windows of their own, but are found here as long as they descend from this
    // window in the object tree.
    for (const QMenu* menu : window.findChildren<QMenu*>())
        checkMenu(*menu, found);
    return found;
}

} // namespace plimtok::test
