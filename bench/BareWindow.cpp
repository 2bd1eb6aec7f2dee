// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the whole-program figures: the least a Qt Widgets game
// window of our size can cost. A 990 x 655 main window with a menu bar whose
// 900 x 600 picture is repainted every 51 ms, and nothing else.
//
//   BareWindow                 runs until it is ended
//   BareWindow --frames N      paints N frames back to back, prints its memory
#include "ProcessMemory.h"

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

class PictureArea : public QWidget {
  public:
    explicit PictureArea(QWidget* parent)
        : QWidget(parent), picture_(900, 600, QImage::Format_RGB32) {
        picture_.fill(Qt::darkBlue);
        setGeometry(80, 0, 900, 600);
    }
    int paints = 0;

  protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), picture_);
    }

  private:
    QImage picture_;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Bare window");
    auto* client = new QWidget(&window);
    client->setMinimumSize(980, 600);
    window.setCentralWidget(client);
    auto* picture = new PictureArea(client);
    QMenu* menu = window.menuBar()->addMenu("Game");
    menu->addAction("New game");
    menu->addAction("Exit", &application, &QApplication::quit);
    window.menuBar()->addAction("Help");
    window.move(25, 50);
    window.resize(990, 655);
    window.show();

    if (argc == 3 && std::strcmp(argv[1], "--frames") == 0) {
        while (!window.windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const int frames = std::stoi(argv[2]);
        plimtok::bench::runFramesAndReport(frames, 1000, [picture](int) { picture->update(); });
        if (picture->paints < frames) {
            std::fprintf(stderr, "only %d of %d frames were painted\n", picture->paints, frames);
            return 1;
        }
        return 0;
    }

    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, picture, [picture] { picture->update(); });
    repaint.start(51);
    return application.exec();
}
