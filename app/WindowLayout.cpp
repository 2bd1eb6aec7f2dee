// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowLayout.h"

#include "BmpDecoder.h"
#include "BoardDisplay.h"
#include "CaptionInColumn.h"
#include "FramePlacement.h"
#include "PictureAccessibility.h"
#include "ReadableDisplayField.h"
#include "StatusField.h"

#include <QFile>
#include <QIcon>
#include <QMenuBar>

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace plimtok {

namespace {

using enum ComponentKind;
using Parts = MainWindowParts;

// The title covers the board exactly; the start arrow lies above it.
const std::array Components = {
    ComponentSpec{"BoardArea", Picture, "Игровое поле", BoardDisplay::BoardRect, true,
                  &Parts::boardView},
    ComponentSpec{"Label6", Label, "Счёт", {8, 120, 23, 13}, true},
    ComponentSpec{"Label7", Label, "Сложность", {0, 80, 56, 13}, true},
    ComponentSpec{"Image3", Picture, "Заставка", BoardDisplay::BoardRect, true, &Parts::titleView,
                  ":/title.bmp"},
    ComponentSpec{"Image4",
                  PictureButton,
                  "Начать или продолжить игру",
                  {144, 48, 80, 30},
                  true,
                  &Parts::startArrow,
                  ":/arrow.bmp",
                  false},
    ComponentSpec{
        "Label1", Label, "Вводите сюды", {0, 40, 73, 13}, false, &Parts::levelEntryCaption},
    ComponentSpec{"Label4", Label, "Осталось", {8, 168, 49, 13}, true},
    ComponentSpec{"Label5", Label, "времени", {8, 184, 44, 13}, true},
    ComponentSpec{"Edit1", DisplayField, "Edit1", {0, 96, 49, 21}, true, &Parts::levelField},
    ComponentSpec{"Edit2", DisplayField, "Edit2", {0, 136, 49, 21}, true, &Parts::scoreField},
    ComponentSpec{
        "Edit3", EntryField, "0", {0, 56, 65, 21}, false, &Parts::levelEntry, nullptr, false},
    ComponentSpec{"Edit4", DisplayField, "", {0, 200, 65, 21}, true, &Parts::timeField},
    ComponentSpec{"LabeledEdit1", DisplayField, "", {0, 240, 65, 21}, true, &Parts::starsField},
    ComponentSpec{
        "LabeledEdit1Label", Label, "Звёзд:", {0, 224, 34, 13}, true, &Parts::starsCaption},
};

// The time field has a caption of two lines, read as one.
const std::array Captions = {
    CaptionSpec{"Label7", "Edit1"}, CaptionSpec{"Label6", "Edit2"},
    CaptionSpec{"Label1", "Edit3"}, CaptionSpec{"Label4", "Edit4"},
    CaptionSpec{"Label5", "Edit4"}, CaptionSpec{"LabeledEdit1Label", "LabeledEdit1"},
};

const std::array Menus = {
    MenuItemSpec{"N7", MenuBarName, "Игра"},
    MenuItemSpec{"N8", "N7", "Новая игра", &Parts::newGameAction},
    MenuItemSpec{"N9", "N7", "Уровень", &Parts::showLevelEntryAction},
    MenuItemSpec{"N10", "N7", "Настройки"},
    MenuItemSpec{"N12", "N10", "Граф.Режим", &Parts::switchPictureSetAction},
    MenuItemSpec{"N13", "N10", "Сохранить", &Parts::saveResultAction},
    MenuItemSpec{"N18", "N7", "Новая кампания", &Parts::newCampaignAction},
    MenuItemSpec{"N14", MenuBarName, "Продолжить"},
    MenuItemSpec{"N11", MenuBarName, "Выход", &Parts::exitAction},
    MenuItemSpec{"N15", MenuBarName, "?"},
    MenuItemSpec{"N16", "N15", "Помощь", &Parts::helpAction},
    MenuItemSpec{"N17", "N15", "О программе"},
    MenuItemSpec{"N4", PopupMenuName, "Прервать", &Parts::pauseAction},
    MenuItemSpec{"N2", PopupMenuName, "-"},
    MenuItemSpec{"N1", PopupMenuName, "Выход", &Parts::popupExitAction},
    MenuItemSpec{"N3", PopupMenuName, "Жульничество"},
    MenuItemSpec{"N6", "N3", "Включить"},
    MenuItemSpec{"N5", "N3", "Отключить"},
};

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The built-in pictures are our own bitmaps: the game's small reader takes
// them far faster than Qt's, which shortens start-up.
QImage builtInPicture(const char* resource) {
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return BmpDecoder::decode(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                              static_cast<std::size_t>(bytes.size()));
}

// Puts `widget` into the member its row names, if the row names one.
template <typename Widget>
void keep(MainWindowParts& parts, const ComponentSpec& spec, Widget* widget) {
    if (std::holds_alternative<std::monostate>(spec.member))
        return;
    const auto* member = std::get_if<Widget * MainWindowParts::*>(&spec.member);
    if (!member)
        throw std::logic_error(std::string("the layout gives ") + spec.objectName +
                               " a member of another kind");
    parts.*(*member) = widget;
}

QWidget* makeComponent(QWidget* parent, const ComponentSpec& spec, MainWindowParts& parts) {
    QWidget* widget = nullptr;
    QRect geometry = spec.geometry;
    switch (spec.kind) {
    case ComponentKind::Picture:
    case ComponentKind::PictureButton: {
        auto* view = new PictureView(parent);
        view->setPressable(spec.kind == ComponentKind::PictureButton);
        view->setAccessibleName(text(spec.text));
        if (spec.picture)
            view->setPicture(builtInPicture(spec.picture));
        keep(parts, spec, view);
        widget = view;
        break;
    }
    case ComponentKind::Label: {
        auto* label = new QLabel(text(spec.text), parent);
        label->setObjectName(spec.objectName);
        // Labels size themselves to their text, as the layout's widths did for
        // the font they were made with, so no caption is ever cut off; those
        // of the status column stay within it.
        if (geometry.left() < BoardDisplay::BoardRect.left())
            fitCaptionInColumn(*label, BoardDisplay::BoardRect.left() - geometry.left());
        geometry.setWidth(std::max(geometry.width(), label->sizeHint().width()));
        keep(parts, spec, label);
        widget = label;
        break;
    }
    case ComponentKind::DisplayField: {
        // Shown, but the player cannot focus or edit it, and a screen reader
        // says so.
        auto* field = new StatusField(text(spec.text), parent);
        keepDisabledTextReadable(*field);
        keep(parts, spec, static_cast<QLineEdit*>(field));
        widget = field;
        break;
    }
    case ComponentKind::EntryField: {
        auto* field = new QLineEdit(text(spec.text), parent);
        keep(parts, spec, field);
        widget = field;
        break;
    }
    }
    widget->setObjectName(spec.objectName);
    widget->setGeometry(geometry);
    if (!spec.opensPopup)
        widget->setContextMenuPolicy(Qt::PreventContextMenu);
    if (!spec.visible)
        widget->hide();
    return widget;
}

// Each caption becomes its field's buddy, and the field is named by all its
// captions, so a screen reader reads "Счёт" and not a bare number.
void linkCaptions(QWidget& client) {
    std::map<QWidget*, QStringList> names;
    for (const CaptionSpec& spec : mainWindowCaptions()) {
        auto* caption = client.findChild<QLabel*>(spec.caption, Qt::FindDirectChildrenOnly);
        auto* field = client.findChild<QWidget*>(spec.field, Qt::FindDirectChildrenOnly);
        if (!caption || !field)
            throw std::logic_error(std::string("the layout captions ") + spec.field + " by " +
                                   spec.caption + ", which it lacks");
        caption->setBuddy(field);
        names[field] << caption->text();
    }
    for (const auto& [field, captions] : names)
        field->setAccessibleName(captions.join(' '));
}

void makeComponents(QMainWindow& window, MainWindowParts& parts) {
    auto* client = new QWidget(&window);
    client->setObjectName("Client");
    window.setCentralWidget(client);
    layOutClientArea(*client, parts);
    parts.redrawTimer = new GameTimer(51, &window);
    parts.redrawTimer->setObjectName("Timer1");
    parts.tickTimer = new GameTimer(1000, &window);
    parts.tickTimer->setObjectName("Timer2");
}

void makeMenus(QMainWindow& window, MainWindowParts& parts) {
    QMenuBar* bar = window.menuBar();
    bar->setObjectName(MenuBarName);
    parts.popupMenu = new QMenu(&window);
    parts.popupMenu->setObjectName(PopupMenuName);

    // The rows come depth first, so an item's parent is always made first.
    // A submenu belongs to the menu that holds its item: Wayland opens a
    // popup only above the popup it belongs to.
    std::map<std::string_view, QAction*> made;
    std::map<std::string_view, QWidget*> holderOf;
    const auto menuOf = [&](std::string_view parent) -> QWidget* {
        if (parent == MenuBarName)
            return bar;
        if (parent == PopupMenuName)
            return parts.popupMenu;
        QAction* item = made.at(parent);
        if (!item->menu()) {
            auto* submenu = new QMenu(item->text(), holderOf.at(parent));
            submenu->setObjectName(item->objectName() + "Menu");
            item->setMenu(submenu);
        }
        return item->menu();
    };
    for (const MenuItemSpec& spec : mainWindowMenus()) {
        // "-" in the layout is a plain separator line, with no text beside it.
        const bool separator = std::string_view(spec.caption) == "-";
        auto* item = new QAction(separator ? QString() : text(spec.caption), &window);
        item->setObjectName(spec.objectName);
        item->setSeparator(separator);
        QWidget* holder = menuOf(spec.parent);
        holder->addAction(item);
        made[spec.objectName] = item;
        holderOf[spec.objectName] = holder;
        if (spec.action)
            parts.*spec.action = item;
    }
}

} // namespace

QFont mainWindowFont() {
    QFont font("MS Sans Serif", 8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void layOutClientArea(QWidget& client, MainWindowParts& parts) {
    // The client area always holds the status column and the whole board.
    client.setMinimumSize(BoardDisplay::BoardRect.right() + 1,
                          BoardDisplay::BoardRect.bottom() + 1);
    for (const ComponentSpec& spec : mainWindowComponents())
        makeComponent(&client, spec, parts);
    linkCaptions(client);

    parts.explosionLayer = new ExplosionLayer(&client);
    parts.explosionLayer->setObjectName("Explosion");
}

MainWindowParts layOutMainWindow(QMainWindow& window) {
    installPictureAccessibility();
    installStatusFieldAccessibility();
    window.setObjectName("Form1");
    window.setWindowTitle("PLIMTOK");
    window.setWindowIcon(QIcon(":/icon-32.png"));
    window.setFont(mainWindowFont());

    MainWindowParts parts;
    makeComponents(window, parts);
    makeMenus(window, parts);
    FramePlacement::keep(window, [](QSize) { return MainWindowFrame; });
    return parts;
}

std::span<const ComponentSpec> mainWindowComponents() {
    return Components;
}
std::span<const MenuItemSpec> mainWindowMenus() {
    return Menus;
}
std::span<const CaptionSpec> mainWindowCaptions() {
    return Captions;
}

} // namespace plimtok
