// SPDX-License-Identifier: GPL-3.0-or-later
#include "ApplicationTitle.h"
#include "MainWindow.h"
#include "MessageBoxes.h"

#include <QApplication>

#include <exception>

// Names the message boxes after the program file, then shows the window and returns the event
// loop's exit code, or 1 once an exception has been shown.
int main(int argc, char* argv[]) {
    // Declared outside the try block, since the error boxes in the handlers need a living
    // QApplication.
    QApplication application(argc, argv);
    // Set before the window is built, so an error from its constructor already has a caption.
    plimtok::MessageBoxes::setApplicationTitle(
        plimtok::ApplicationTitleFromPath(QString::fromLocal8Bit(argv[0])));
    try {
        plimtok::MainWindow window;
        window.show();
        return application.exec();
    } catch (const std::exception& error) {
        plimtok::MessageBoxes::showError(QString::fromUtf8(error.what()));
    } catch (...) {
        plimtok::MessageBoxes::showError(QString());
    }
    return 1;
}
