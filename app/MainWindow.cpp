#include "MainWindow.h"

#include "BmpDecoder.h"
#include "EventGuard.h"
#include "FramePlacement.h"
#include "MessageBoxes.h"
#include "RatingLine.h"
#include "ReadableDisplayField.h"
#include "ResumeArrow.h"
#include "SaveRating.h"

#include <QContextMenuEvent>
#include <QDateTime>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QLocale>
#include <QMenuBar>

#include <algorithm>

namespace plimtok {

namespace {

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// The built-in pictures are our own bitmaps: the game's small reader takes
// them far faster than Qt's, which shortens start-up.
QImage builtInPicture(const char* resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return BmpDecoder::decode(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                              static_cast<std::size_t>(bytes.size()));
}

QLabel* makeLabel(QWidget* parent, const char* name, const char* caption, QRect geometry)
{
    auto* label = new QLabel(text(caption), parent);
    label->setObjectName(name);
    // Labels size themselves to their text, as the layout's widths did for
    // the font they were made with, so no caption is ever cut off.
    geometry.setWidth(std::max(geometry.width(), label->sizeHint().width()));
    label->setGeometry(geometry);
    return label;
}

// A status field: shown, but the player cannot focus or edit it.
QLineEdit* makeDisplayField(QWidget* parent, const char* name, const char* initial, QRect geometry)
{
    auto* field = new QLineEdit(text(initial), parent);
    field->setObjectName(name);
    field->setGeometry(geometry);
    field->setEnabled(false);
    KeepDisabledTextReadable(*field);
    return field;
}

PictureView* makePicture(QWidget* parent, const char* name, QRect geometry)
{
    auto* view = new PictureView(parent);
    view->setObjectName(name);
    view->setGeometry(geometry);
    return view;
}

QAction* makeAction(QObject* parent, const char* name, const char* caption)
{
    auto* action = new QAction(text(caption), parent);
    action->setObjectName(name);
    return action;
}

} // namespace

int VirtualKeyOf(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Left:
        return VkLeft;
    case Qt::Key_Up:
        return VkUp;
    case Qt::Key_Right:
        return VkRight;
    case Qt::Key_Down:
        return VkDown;
    case Qt::Key_Space:
        return VkSpace;
    default:
        return 0;
    }
}

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      game(*this)
{
    setObjectName("Form1");
    setWindowTitle("PLIMTOK");
    setWindowIcon(QIcon(":/icon-32.png"));
    QFont font("MS Sans Serif", 8);
    font.setStyleHint(QFont::SansSerif);
    setFont(font);
    setFocusPolicy(Qt::StrongFocus);

    createComponents();
    createMenus();
    FormCreate();

    PasswordDlg = new TPasswordDlg(game.state.PlayerName, this);
    display = std::make_unique<BoardDisplay>(
        *BoardArea, *Image3, *Image4, *Explosion,
        BoardDisplay::StatusFields{*Edit1, *Edit2, *Edit4, *LabeledEdit1});
    ShowArrowWhenFramesStop(*Timer1, *Image4);
    control = std::make_unique<GameControl>(game, *Timer1, *Timer2, *display, *PasswordDlg);
    commands = std::make_unique<MenuCommands>(game.state, *this, *Label1, *Edit3, *this);

    connect(Timer1, &GameTimer::timeout, this, &TForm1::Timer1Timer);
    connect(Timer2, &GameTimer::timeout, this, &TForm1::Timer2Timer);
    connect(Image4, &PictureView::clicked, this, &TForm1::Image4Click);
    connect(Edit3, &QLineEdit::returnPressed, this, &TForm1::Edit3KeyDown);
    connect(N1, &QAction::triggered, this, &TForm1::N1Click);
    connect(N4, &QAction::triggered, this, &TForm1::N4Click);
    connect(N8, &QAction::triggered, this, &TForm1::N8Click);
    connect(N9, &QAction::triggered, this, &TForm1::N9Click);
    connect(N11, &QAction::triggered, this, &TForm1::N11Click);
    connect(N12, &QAction::triggered, this, &TForm1::N12Click);
    connect(N13, &QAction::triggered, this, &TForm1::N13Click);
    connect(N16, &QAction::triggered, this, &TForm1::N16Click);
    connect(N18, &QAction::triggered, this, &TForm1::N18Click);
    setFocus();
}

TForm1::~TForm1() = default;

void TForm1::createComponents()
{
    Client = new QWidget(this);
    Client->setObjectName("Client");
    // The client area always holds the status column and the whole board.
    Client->setMinimumSize(980, 600);
    setCentralWidget(Client);

    // The board area lies beneath every other component.
    BoardArea = makePicture(Client, "BoardArea", QRect(80, 0, 900, 600));

    Image1 = makePicture(Client, "Image1", QRect(80, 72, 33, 33));
    Image1->hide();
    Label6 = makeLabel(Client, "Label6", "Счёт", QRect(8, 120, 23, 13));
    Label7 = makeLabel(Client, "Label7", "Сложность", QRect(0, 80, 56, 13));
    Image2 = makePicture(Client, "Image2", QRect(80, 168, 89, 89));
    Image2->setPicture(builtInPicture(":/explosion.bmp"));
    Image2->hide();
    Image3 = makePicture(Client, "Image3", QRect(120, 64, 25, 17));
    Image3->setPicture(builtInPicture(":/title.bmp"));
    Image3->hide();
    Image4 = makePicture(Client, "Image4", QRect(144, 48, 80, 30));
    Image4->setPicture(builtInPicture(":/arrow.bmp"));
    // PopupMenu2 has no items: a right click on the arrow opens nothing.
    Image4->setContextMenuPolicy(Qt::PreventContextMenu);
    Label1 = makeLabel(Client, "Label1", "Вводите сюды", QRect(0, 40, 73, 13));
    Label1->hide();
    Label4 = makeLabel(Client, "Label4", "Осталось", QRect(8, 168, 49, 13));
    Label5 = makeLabel(Client, "Label5", "времени", QRect(8, 184, 44, 13));
    Edit1 = makeDisplayField(Client, "Edit1", "Edit1", QRect(0, 96, 49, 21));
    Edit2 = makeDisplayField(Client, "Edit2", "Edit2", QRect(0, 136, 49, 21));
    Edit3 = new QLineEdit("0", Client);
    Edit3->setObjectName("Edit3");
    Edit3->setGeometry(0, 56, 65, 21);
    Edit3->setContextMenuPolicy(Qt::PreventContextMenu);
    Edit3->hide();
    Edit4 = makeDisplayField(Client, "Edit4", "", QRect(0, 200, 65, 21));
    LabeledEdit1 = makeDisplayField(Client, "LabeledEdit1", "", QRect(0, 240, 65, 21));
    LabeledEdit1Label = makeLabel(Client, "LabeledEdit1Label", "Звёзд:", QRect(0, 224, 34, 13));
    LabeledEdit1Label->setBuddy(LabeledEdit1);

    Explosion = new ExplosionLayer(Client);
    Explosion->setObjectName("Explosion");

    Timer1 = new GameTimer(51, this);
    Timer1->setObjectName("Timer1");
    Timer2 = new GameTimer(1000, this);
    Timer2->setObjectName("Timer2");
}

void TForm1::createMenus()
{
    N7 = makeAction(this, "N7", "Игра");
    N8 = makeAction(this, "N8", "Новая игра");
    N9 = makeAction(this, "N9", "Уровень");
    N10 = makeAction(this, "N10", "Настройки");
    N12 = makeAction(this, "N12", "Граф.Режим");
    N13 = makeAction(this, "N13", "Сохранить");
    N18 = makeAction(this, "N18", "Новая кампания");
    N14 = makeAction(this, "N14", "Продолжить");
    N11 = makeAction(this, "N11", "Выход");
    N15 = makeAction(this, "N15", "?");
    N16 = makeAction(this, "N16", "Помощь");
    N17 = makeAction(this, "N17", "О программе");

    auto* game = new QMenu(N7->text(), this);
    game->setObjectName("N7Menu");
    N7->setMenu(game);
    game->addAction(N8);
    game->addAction(N9);
    auto* settings = new QMenu(N10->text(), this);
    settings->setObjectName("N10Menu");
    N10->setMenu(settings);
    settings->addAction(N12);
    settings->addAction(N13);
    game->addAction(N10);
    game->addAction(N18);
    auto* help = new QMenu(N15->text(), this);
    help->setObjectName("N15Menu");
    N15->setMenu(help);
    help->addAction(N16);
    help->addAction(N17);

    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu1");
    bar->addAction(N7);
    bar->addAction(N14);
    bar->addAction(N11);
    bar->addAction(N15);

    N4 = makeAction(this, "N4", "Прервать");
    // "-" in the layout: a plain separator line, with no text beside it.
    N2 = makeAction(this, "N2", "");
    N2->setSeparator(true);
    N1 = makeAction(this, "N1", "Выход");
    N3 = makeAction(this, "N3", "Жульничество");
    N6 = makeAction(this, "N6", "Включить");
    N5 = makeAction(this, "N5", "Отключить");
    auto* cheats = new QMenu(N3->text(), this);
    cheats->setObjectName("N3Menu");
    N3->setMenu(cheats);
    cheats->addAction(N6);
    cheats->addAction(N5);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    PopupMenu1->addAction(N4);
    PopupMenu1->addAction(N2);
    PopupMenu1->addAction(N1);
    PopupMenu1->addAction(N3);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName("PopupMenu2");
}

void TForm1::FormCreate()
{
    // The outer frame, title bar and borders included.
    FramePlacement::Keep(*this, [](QSize) { return QRect(25, 50, 990, 655); });
    Image3->setGeometry(80, 0, 900, 600);
    Image3->show();
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    // Keys the level entry leaves unused must not reach the piece.
    if (Edit3->hasFocus())
        return;
    FormKeyDown(VirtualKeyOf(event->key()));
}

void TForm1::contextMenuEvent(QContextMenuEvent* event)
{
    PopupMenu1->popup(event->globalPos());
}

bool TForm1::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    // Re-activating the window gives the shown level entry the keys again.
    if (event->type() == QEvent::WindowActivate && Edit3->isVisible() &&
        (!focusWidget() || focusWidget() == this))
        Edit3->setFocus();
    return handled;
}

void TForm1::Timer1Timer()
{
    RunGuarded([this] {
        display->drawFrame(game.state);
        game.CheckVictory();
    });
}

void TForm1::Timer2Timer()
{
    RunGuarded([this] { game.BoardTick(); });
}

void TForm1::FormKeyDown(int virtualKey)
{
    RunGuarded([this, virtualKey] { game.KeyDown(virtualKey); });
}

void TForm1::Image4Click()
{
    RunGuarded([this] { control->Image4Click(); });
}

void TForm1::N8Click()
{
    RunGuarded([this] { control->N8Click(); });
}

void TForm1::N18Click()
{
    RunGuarded([this] { control->N18Click(); });
}

void TForm1::N4Click()
{
    RunGuarded([this] { control->N4Click(); });
}

void TForm1::N12Click()
{
    RunGuarded([this] { control->N12Click(); });
}

void TForm1::N9Click()
{
    RunGuarded([this] { commands->N9Click(); });
}

void TForm1::Edit3KeyDown()
{
    RunGuarded([this] { commands->Edit3Enter(); });
}

void TForm1::N16Click()
{
    RunGuarded([this] { commands->N16Click(); });
}

void TForm1::N13Click()
{
    RunGuarded([this] { commands->N13Click(); });
}

void TForm1::N11Click()
{
    RunGuarded([this] { commands->Exit(); });
}

void TForm1::N1Click()
{
    RunGuarded([this] { commands->Exit(); });
}

void TForm1::setTickInterval(std::uint32_t milliseconds) { Timer2->setInterval(milliseconds); }

void TForm1::stopTimers()
{
    Timer1->setEnabled(false);
    Timer2->setEnabled(false);
}

void TForm1::showMessage(const std::string& message)
{
    MessageBoxes::showPlain(QString::fromStdString(message));
}

bool TForm1::askOkCancel(const std::string& message, const std::string& caption)
{
    return MessageBoxes::askOkCancel(QString::fromStdString(message),
                                     QString::fromStdString(caption));
}

void TForm1::showTitle() { display->showTitle(); }

void TForm1::drawExplosion(int x, int y) { display->drawExplosion(x, y); }

void TForm1::saveRating()
{
    const GameState& state = game.state;
    const RatingResult result{state.PlayerName, state.PassMark, state.Score, state.Level};
    const std::string when = RatingDateTimeText(QDateTime::currentDateTime(), QLocale::system());
    SaveRating(RichEdit1, RatingFileName, FormatRatingLine(result, when));
}

} // namespace plimtok
