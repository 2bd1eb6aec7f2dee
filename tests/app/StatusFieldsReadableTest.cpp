// SPDX-License-Identifier: GPL-3.0-or-later
#include "GameFolder.h"
#include "MainWindow.h"
#include "TextContrast.h"
#include "WindowTest.h"

#include <QTest>

using namespace plimtok;
using namespace plimtok::test;

// The four status fields are displays the player cannot focus or edit, and
// their values are still easy to read.
class StatusFieldsReadableTest : public WindowTest {
    Q_OBJECT

  private slots:
    void eachFieldShowsItsValueWithEnoughContrast_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"Edit1", "Edit2", "Edit4", "LabeledEdit1"})
            QTest::newRow(name) << QString(name);
    }
    void eachFieldShowsItsValueWithEnoughContrast() {
        QFETCH(QString, name);
        GameFolder folder;
        MainWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.game.state.Score = 1234;
        form.game.state.Level = 48;
        form.game.state.TimeLeft = 396;
        form.game.state.StarsLeft = 80;
        form.display->drawFrame(form.game.state);
        auto* field = form.findChild<QLineEdit*>(name);
        QVERIFY(field);
        QVERIFY(!field->isEnabled());
        QVERIFY(!field->text().isEmpty());
        // Inside the field's frame, where only the text and its background are.
        const QImage pixels = field->grab().toImage();
        const double contrast = TextContrastIn(pixels, pixels.rect().adjusted(3, 3, -3, -3));
        qInfo("%s: the median pixel of the value stands out %.2f : 1", qPrintable(name), contrast);
        QVERIFY2(contrast >= 4.5, qPrintable(QString("contrast %1 : 1").arg(contrast, 0, 'f', 2)));
    }
};

QTEST_MAIN(StatusFieldsReadableTest)
#include "StatusFieldsReadableTest.moc"
