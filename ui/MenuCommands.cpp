/*
 * Carries out menu clicks on the game state, host and widgets it is given; it keeps only
 * references, so all of them must outlive it. N9Click() opens the level entry and Edit3Enter()
 * closes it again, while help and rating go to the host.
 */
#include "MenuCommands.h"

#include "LevelEntry.h"

#include <QCoreApplication>
#include <QLocale>

namespace plimtok {

char UserDecimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    // Only a single ASCII character fits the char; any other separator falls back to a point.
    if (point.size() == 1 && point[0].unicode() < 0x80)
        return static_cast<char>(point[0].unicode());
    return '.';
}

MenuCommands::MenuCommands(GameState& state, GameHost& host, QLabel& levelCaption,
                           QLineEdit& levelEntry, QWidget& board)
    : state_(state), host_(host), levelCaption_(levelCaption), levelEntry_(levelEntry),
      board_(board)
{
}

void MenuCommands::N9Click()
{
    levelCaption_.show();
    levelEntry_.show();
}

void MenuCommands::Edit3Enter()
{
    // Parsed first: if this throws, the lines that hide the entry are never reached.
    state_.Level = LevelFromText(levelEntry_.text().toStdString(), UserDecimalSeparator());
    levelEntry_.hide();
    levelCaption_.hide();
    board_.setFocus();
}

void MenuCommands::N16Click() { host_.showMessage(texts::HelpText); }

void MenuCommands::N13Click() { host_.saveRating(); }

void MenuCommands::Exit() { QCoreApplication::quit(); }

} // namespace plimtok
