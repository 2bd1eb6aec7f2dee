// SPDX-License-Identifier: GPL-3.0-or-later
// A file that a program appends to every few milliseconds, without a pause:
// the window still reads it again while the writing goes on, instead of
// waiting for a quiet moment that never comes.

#include "ResultsTableModel.h"
#include "ResultsWindow.h"
#include "ScratchFolder.h"
#include "WindowTest.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <fstream>

using namespace plimtok;
using namespace plimtok::test;

class ReloadWhileWritingTest : public WindowTest {
    Q_OBJECT

  private slots:
    void aFileThatNeverStopsChangingIsReadAgainMeanwhile() {
        ScratchFolder folder;
        const std::string line = "Имя:Вася Дата:15.12.2026 0:00:1 не прошел, не жулил! Счет:0 "
                                 "Сложность:1\n";
        writeBytes("Rating.dat", line);
        ResultsWindow window("Rating.dat");
        QSignalSpy reloaded(&window, &ResultsWindow::reloaded);
        window.show();
        QVERIFY(reloaded.wait(10'000));
        reloaded.clear();

        // A line every 5 ms for three seconds, as a log that never pauses.
        QTimer writer;
        int written = 0;
        connect(&writer, &QTimer::timeout, &writer, [&] {
            std::ofstream("Rating.dat", std::ios::binary | std::ios::app) << line;
            ++written;
        });
        writer.start(5);
        QElapsedTimer writing;
        writing.start();
        while (writing.elapsed() < 3000)
            QTest::qWait(50);
        writer.stop();
        const qsizetype readsWhileWriting = reloaded.size();
        QVERIFY2(readsWhileWriting >= 1,
                 qPrintable(QStringLiteral("%1 lines written, no read meanwhile").arg(written)));

        // And once the writing stops, the last read shows every line.
        QVERIFY(reloaded.wait(10'000) || reloaded.size() > readsWhileWriting);
        QTRY_COMPARE_WITH_TIMEOUT(window.fileResults().rowCount(), written + 1, 10'000);
    }
};

QTEST_MAIN(ReloadWhileWritingTest)
#include "ReloadWhileWritingTest.moc"
