// SPDX-License-Identifier: GPL-3.0-or-later
#include "GameFolder.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "TextFit.h"
#include "WindowTest.h"

#include <QTest>

using namespace plimtok;
using namespace plimtok::test;

// Every text the player can meet is shown whole: the main window's labels,
// fields and menus, the name dialog, and each kind of box with its caption.
class EveryTextWholeTest : public WindowTest {
    Q_OBJECT

  private slots:
    void theMainWindowShowsEveryTextWhole() {
        GameFolder folder;
        MainWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QStringList atStart = textsCutOff(form);
        QVERIFY2(atStart.isEmpty(), qPrintable(atStart.join('\n')));

        // The widest values the status fields show, and the level entry.
        form.game().state.Score = -32768;
        form.game().state.Level = 255;
        form.game().state.TimeLeft = 255 * 7 + 60;
        form.game().state.StarsLeft = 255;
        form.display().drawFrame(form.game().state);
        form.parts().showLevelEntryAction->trigger();
        const QStringList inPlay = textsCutOff(form);
        QVERIFY2(inPlay.isEmpty(), qPrintable(inPlay.join('\n')));
        // Nothing beside the status column reaches into a caption, and the
        // caption reaches into nothing: each shows whole on the window's colour.
        QVERIFY(form.parts().levelEntryCaption->isVisible());
        const QStringList drawnOver = textsDrawnOver(form);
        QVERIFY2(drawnOver.isEmpty(), qPrintable(drawnOver.join('\n')));
    }

    void theNameDialogShowsItsPromptAndButtonsWhole() {
        GameFolder folder;
        MainWindow form;
        form.show();
        QStringList cutOff;
        answerer.onOpen = [&](QWidget* dialog) { cutOff = textsCutOff(*dialog); };
        answerer.then(ModalAnswerer::cancel());
        form.parts().newCampaignAction->trigger();
        QCOMPARE(answerer.seen.size(), std::size_t{1});
        QVERIFY2(cutOff.isEmpty(), qPrintable(cutOff.join('\n')));
    }

    void everyKindOfBoxShowsItsTextAndCaptionWhole_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        auto row = [](const char* name, const char* kind, const char* text, const char* caption) {
            QTest::newRow(name) << QString(kind) << QString::fromUtf8(text)
                                << QString::fromUtf8(caption);
        };
        row("won", "plain", "Вы победили!!", "");
        row("lost", "plain", "Вы проиграли", "");
        row("easier level", "okCancel", "Нажмите ок, чтоб облегчить", "Вы не набрали 200 очков");
        row("final victory", "okCancel", "Сохранить результат?", "Победа!!!");
        row("error", "error", "Cannot open file nebo.bmp", "");
        // A player's name reaches a box as it was typed; markup in it is
        // text like any other, shown as it stands.
        const char* markup = "Имя:<b>Вася</b> &amp; <i>Петя</i><br><img src=\"nebo.bmp\">";
        row("markup in a plain box", "plain", markup, "");
        row("markup in an OK/Cancel box", "okCancel", markup, "<b>Победа!!!</b>");
        row("markup in the error box", "error", markup, "");
    }
    void everyKindOfBoxShowsItsTextAndCaptionWhole() {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QString, caption);
        MessageBoxes::setApplicationTitle("Plimtok");
        QStringList cutOff;
        answerer.onOpen = [&](QWidget* box) { cutOff = textsCutOff(*box); };
        answerer.then(ModalAnswerer::ok());
        if (kind == "plain")
            MessageBoxes::showPlain(text);
        else if (kind == "okCancel")
            MessageBoxes::askOkCancel(text, caption);
        else
            MessageBoxes::showError(text);
        QCOMPARE(answerer.seen.size(), std::size_t{1});
        QVERIFY2(cutOff.isEmpty(), qPrintable(cutOff.join('\n')));
    }

    void theHelpBoxShowsItsTextWhole() {
        GameFolder folder;
        MainWindow form;
        MessageBoxes::setApplicationTitle("Plimtok");
        QStringList cutOff;
        answerer.onOpen = [&](QWidget* box) { cutOff = textsCutOff(*box); };
        answerer.then(ModalAnswerer::ok());
        form.parts().helpAction->trigger();
        QCOMPARE(answerer.seen.size(), std::size_t{1});
        QVERIFY2(cutOff.isEmpty(), qPrintable(cutOff.join('\n')));
    }
};

// Supplies main() with a QApplication, which widgets need.
QTEST_MAIN(EveryTextWholeTest)
#include "EveryTextWholeTest.moc"
