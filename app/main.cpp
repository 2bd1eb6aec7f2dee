// SPDX-License-Identifier: GPL-3.0-or-later
#include "ApplicationTitle.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "ScaleThatFits.h"
#include "WindowLayout.h"

#include <QApplication>
#include <QScreen>

#include <exception>
#include <memory>

namespace {

// Qt fixes the scale when the application starts: one whose window would
// not fit the screen at the screen's own factor makes way for one at the
// largest factor that fits.
std::unique_ptr<QApplication> applicationWhoseWindowFits(int& argc, char* argv[]) {
    auto application = std::make_unique<QApplication>(argc, argv);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return application;
    const double factor = screen->devicePixelRatio();
    const QRect area = screen->availableGeometry();
    const QRect pixels(QPoint(qRound(area.left() * factor), qRound(area.top() * factor)),
                       QSize(qRound(area.width() * factor), qRound(area.height() * factor)));
    const auto fitting = plimtok::scaleThatFits(plimtok::MainWindowFrame, pixels, factor);
    if (!fitting)
        return application;
    application.reset();
    plimtok::scaleNextApplicationBy(*fitting, factor);
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace

int main(int argc, char* argv[]) {
    const std::unique_ptr<QApplication> application = applicationWhoseWindowFits(argc, argv);
    plimtok::MessageBoxes::setApplicationTitle(
        plimtok::applicationTitleFromPath(QString::fromLocal8Bit(argv[0])));
    try {
        plimtok::MainWindow window;
        window.show();
        return application->exec();
    } catch (const std::exception& error) {
        plimtok::MessageBoxes::showError(QString::fromUtf8(error.what()));
    } catch (...) {
        plimtok::MessageBoxes::showError(QString());
    }
    return 1;
}
