#pragma once

#include "GameHost.h"
#include "GameState.h"

#include <QLabel>
#include <QLineEdit>

namespace plimtok {

// The menu commands that neither start nor stop a game: typing in a level,
// the help text, saving the result and leaving.
class MenuCommands {
  public:
    // `levelCaption` and `levelEntry` are Label1 and Edit3; `board` takes the
    // keys back when the entry is hidden.
    MenuCommands(GameState& state, GameHost& host, QLabel& levelCaption, QLineEdit& levelEntry,
                 QWidget& board);

    // "Уровень": shows the level entry, without giving it the focus.
    void N9Click();
    // Enter in the level entry: the typed number becomes the level.
    // Throws PlatformError for a text that is not a number; the entry then
    // stays shown and the level unchanged.
    void Edit3Enter();
    // "Помощь": the help text; a running game goes on behind the box.
    void N16Click();
    // "Сохранить": appends the current result to the rating file.
    void N13Click();
    // "Выход", in the menu bar and the popup: ends the program at once.
    void Exit();

  private:
    GameState& state_;
    GameHost& host_;
    QLabel& levelCaption_;
    QLineEdit& levelEntry_;
    QWidget& board_;
};

// The user's decimal separator, as the level entry reads numbers.
char UserDecimalSeparator();

} // namespace plimtok
