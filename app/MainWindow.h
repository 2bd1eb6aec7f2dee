#pragma once

#include "BoardDisplay.h"
#include "ExplosionLayer.h"
#include "Game.h"
#include "GameControl.h"
#include "GameTimer.h"
#include "MenuCommands.h"
#include "PictureView.h"
#include "NameDialog.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>

#include <memory>
#include <string>
#include <vector>

namespace plimtok {

// The game's main window: the board area, the status column on its left,
// the title picture, the start arrow, the menu bar and the popup menu. Its
// handlers are thin: they catch failures and call the rules, the display
// and the commands. It is also the GameHost through which the rules reach
// the screen.
class TForm1 : public QMainWindow, public GameHost {
    Q_OBJECT
  public:
    // Where the game's files live: the pictures and "Rating.dat" are read
    // from the current directory by their bare names.
    static constexpr const char* RatingFileName = "Rating.dat";

    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    Game game;
    // The lines of the rating file between loading and saving it.
    std::vector<std::string> RichEdit1{"RichEdit1"};

    // The components, by their names in the window's layout.
    QWidget* Client;
    PictureView* BoardArea;
    PictureView* Image1;
    QLabel* Label6;
    QLabel* Label7;
    PictureView* Image2;
    PictureView* Image3;
    PictureView* Image4;
    QLabel* Label1;
    QLabel* Label4;
    QLabel* Label5;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* LabeledEdit1;
    QLabel* LabeledEdit1Label;
    ExplosionLayer* Explosion;
    GameTimer* Timer1;
    GameTimer* Timer2;
    QMenu* PopupMenu1;
    QMenu* PopupMenu2;

    QAction *N1, *N2, *N3, *N4, *N5, *N6, *N7, *N8, *N9, *N10, *N11, *N12, *N13, *N14, *N15,
        *N16, *N17, *N18;

    TPasswordDlg* PasswordDlg;
    std::unique_ptr<BoardDisplay> display;
    std::unique_ptr<GameControl> control;
    std::unique_ptr<MenuCommands> commands;

    // The event handlers.
    void Timer1Timer();
    void Timer2Timer();
    void FormKeyDown(int virtualKey);
    void Image4Click();
    void N8Click();
    void N18Click();
    void N4Click();
    void N12Click();
    void N9Click();
    void Edit3KeyDown();
    void N16Click();
    void N13Click();
    void N11Click();
    void N1Click();

    // GameHost
    void setTickInterval(std::uint32_t milliseconds) override;
    void stopTimers() override;
    void showMessage(const std::string& text) override;
    bool askOkCancel(const std::string& text, const std::string& caption) override;
    void showTitle() override;
    void drawExplosion(int x, int y) override;
    void saveRating() override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void createComponents();
    void createMenus();
    void FormCreate();
};

// The virtual-key code of a Qt key, or 0 for a key the game ignores.
int VirtualKeyOf(int qtKey);

} // namespace plimtok
