// SPDX-License-Identifier: GPL-3.0-or-later
#include "GameFolder.h"
#include "MainWindow.h"
#include "TextContrast.h"
#include "WindowTest.h"

#include <QTest>

using namespace plimtok;
using namespace plimtok::test;

namespace {

const struct {
    const char* name;
    QLineEdit* MainWindowParts::*member;
} StatusFields[] = {
    {"level", &MainWindowParts::levelField},
    {"score", &MainWindowParts::scoreField},
    {"time", &MainWindowParts::timeField},
    {"stars", &MainWindowParts::starsField},
};

} // namespace

// The four status fields are displays the player cannot focus or edit, and
// their values are still easy to read.
class StatusFieldsReadableTest : public WindowTest {
    Q_OBJECT

  private slots:
    void eachFieldShowsItsValueWithEnoughContrast_data() {
        QTest::addColumn<int>("field"); // in StatusFields
        for (int field = 0; field < int(std::size(StatusFields)); ++field)
            QTest::newRow(StatusFields[field].name) << field;
    }
    void eachFieldShowsItsValueWithEnoughContrast() {
        QFETCH(int, field);
        GameFolder folder;
        MainWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.game().state.Score = 1234;
        form.game().state.Level = 48;
        form.game().state.TimeLeft = 396;
        form.game().state.StarsLeft = 80;
        form.display().drawFrame(form.game().state);
        QLineEdit* shown = form.parts().*StatusFields[field].member;
        QVERIFY(!shown->isEnabled());
        QVERIFY(!shown->text().isEmpty());
        // Inside the field's frame, where only the text and its background are.
        const QImage pixels = shown->grab().toImage();
        const double contrast = textContrastIn(pixels, pixels.rect().adjusted(3, 3, -3, -3));
        qInfo("%s: the median pixel of the value stands out %.2f : 1", StatusFields[field].name,
              contrast);
        QVERIFY2(contrast >= 4.5, qPrintable(QString("contrast %1 : 1").arg(contrast, 0, 'f', 2)));
    }
};

QTEST_MAIN(StatusFieldsReadableTest)
#include "StatusFieldsReadableTest.moc"
