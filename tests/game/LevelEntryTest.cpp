// SPDX-License-Identifier: GPL-3.0-or-later
// The text typed into the level entry turned into a level.

#include "LevelEntry.h"
#include "PlatformError.h"

#include <QTest>

using namespace plimtok;

// The table pairs typed text and a decimal separator with either a level or a rejection, and one
// test body handles both outcomes. An accepted number is truncated toward zero and its low 8 bits
// become the level.
class LevelEntryTest : public QObject {
    Q_OBJECT

  private:
    // The separator is part of the row name, which keeps rows apart when the same text is tried
    // with both separators.
    static void addLevel(const char* text, char separator, int level) {
        QTest::addRow("'%s' with '%c'", text, separator)
            << QString(text) << separator << true << level;
    }
    // The -1 is a filler outside the level range 0 to 255. The test does not compare it when valid
    // is false.
    static void addRejected(const char* text, char separator) {
        QTest::addRow("'%s' with '%c' is rejected", text, separator)
            << QString(text) << separator << false << -1;
    }

  private slots:
    void levelFromText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<char>("separator");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("level");

        // These texts contain neither separator, so the result must be the same for both.
        for (char separator : {'.', ','}) {
            addLevel("7", separator, 7);
            addLevel("-1", separator, 255);
            // 300 is 256 + 44, so the low 8 bits leave 44. In the same way -1 becomes 255.
            addLevel("300", separator, 44);
            addLevel("1e30", separator, 0);
            addLevel(" 7 ", separator, 7);
            addLevel("  -1  ", separator, 255);
            addLevel("+7", separator, 7);
            addLevel("0", separator, 0);
            addLevel("-0", separator, 0);
            addLevel("256", separator, 0);
            addLevel("257", separator, 1);
            addLevel("-256", separator, 0);
            addLevel("1e2", separator, 100);
            addLevel("1E2", separator, 100);
            addLevel("1e+2", separator, 100);
            addLevel("-1e30", separator, 0);
            // An exponent too large or too small for a double is still a valid number here and
            // gives level 0, not an error.
            addLevel("1e400", separator, 0);
            addLevel("1e-400", separator, 0);
            // Truncated to 64 bits before the low 8 are kept.
            addLevel("4294967297", separator, 1);
            addLevel("-4294967297", separator, 255);
            // Every whole number within 64 bits keeps its exact low bits.
            addLevel("9007199254740993", separator, 1);
            // This is 2^63 - 808. As 808 is 3 * 256 + 40, the low 8 bits are 256 - 40 = 216.
            addLevel("9223372036854775000", separator, 216);
            addLevel("9223372036854775807", separator, 255);
            addLevel("-9223372036854775807", separator, 1);
            addLevel("9223372036854775808", separator, 0);
            // This is 2^64 + 1. Beyond the 64-bit range the low bits are not carried over, so the
            // level is 0 and not 1.
            addLevel("18446744073709551617", separator, 0);

            addRejected("abc", separator);
            addRejected("", separator);
            addRejected("   ", separator);
            addRejected("0x10", separator);
            addRejected("inf", separator);
            addRejected("-INF", separator);
            addRejected("infinity", separator);
            addRejected("nan", separator);
            addRejected("1e", separator);
            addRejected("1e+", separator);
            addRejected("e5", separator);
            addRejected("+", separator);
            addRejected("-", separator);
            addRejected("--1", separator);
            addRejected("+-1", separator);
            // Spaces are accepted around the number but not between the sign and the digits, nor
            // between digits.
            addRejected("- 7", separator);
            addRejected("7 7", separator);
            addRejected("7a", separator);
            addRejected("1e5x", separator);
        }

        addLevel("2.9", '.', 2);
        // Truncation gives -2, and its low 8 bits are 254. Rounding down to -3 would give 253.
        addLevel("-2.9", '.', 254);
        addLevel("7.", '.', 7);
        addLevel(".9", '.', 0);
        addLevel("25e-1", '.', 2);
        addLevel("2.56e2", '.', 0);
        addLevel("1.5e1", '.', 15);
        // Digits may be absent on one side of the separator, as in "7." and ".9", but not on both.
        addRejected(".", '.');
        addRejected("1,000", '.');
        addRejected("2,5", '.');
        addRejected("1.2.3", '.');
        addRejected("2 .5", '.');
        addRejected("1e5.5", '.');
        addRejected("1e2.", '.');

        addLevel("2,9", ',', 2);
        addLevel("-1,5", ',', 255);
        addLevel("7,", ',', 7);
        addLevel(",9", ',', 0);
        addLevel("1,5e1", ',', 15);
        addRejected(",", ',');
        addRejected("2.5", ',');
        // The point is not taken as a thousands separator when the comma is the decimal one, so
        // this is rejected and not read as 1 or 1000.
        addRejected("1.000", ',');
        addRejected("1,2,3", ',');
    }

    void levelFromText() {
        QFETCH(QString, text);
        QFETCH(char, separator);
        QFETCH(bool, valid);
        QFETCH(int, level);

        const std::string typed = text.toStdString();
        if (valid) {
            QCOMPARE(int{LevelFromText(typed, separator)}, level);
            return;
        }
        try {
            const int accepted = LevelFromText(typed, separator);
            QFAIL(qPrintable(QString("accepted as level %1").arg(accepted)));
        } catch (const PlatformError& error) {
            // The message quotes the text as typed, so the row of three blanks must keep its
            // blanks between the quotes.
            QCOMPARE(std::string(error.what()),
                     "'" + typed + "' is not a valid floating point value");
        }
    }
};

QTEST_APPLESS_MAIN(LevelEntryTest)
#include "LevelEntryTest.moc"
