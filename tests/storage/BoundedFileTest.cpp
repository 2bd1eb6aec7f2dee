// SPDX-License-Identifier: GPL-3.0-or-later
// The one reader every program reads a file through: a file that grows while
// it is read is read to its end, but never past the limit, and the refusals
// say why.

#include "BoundedFile.h"
#include "ScratchFolder.h"

#include <QDir>
#include <QTest>

#include <fstream>
#include <optional>
#include <unistd.h>

using namespace plimtok;
using namespace plimtok::test;

// Tries BoundedFile at its two points of refusal, the constructor and readToEnd(), with a limit of
// 200 bytes throughout. One table lets a file grow between the two calls; the other names things
// the constructor itself must turn down. Both check the reason and the message. The types are
// declared to Qt's meta-type system because the test tables carry them as columns.
Q_DECLARE_METATYPE(std::optional<ReadRefusal>)
Q_DECLARE_METATYPE(ReadRefusal)

class BoundedFileTest : public QObject {
    Q_OBJECT

  private slots:
    // The file holds 100 bytes when it is opened and `grownBy` more when it
    // is read, against a limit of 200.
    void aFileThatGrowsIsReadToItsEndWithinTheLimit_data() {
        QTest::addColumn<int>("grownBy");
        // An empty refusal means the read must succeed.
        QTest::addColumn<std::optional<ReadRefusal>>("refusal");
        QTest::newRow("not grown") << 0 << std::optional<ReadRefusal>();
        // The limit is inclusive: 100 + 100 = 200 bytes are still read, while 100 + 101 = 201 are
        // refused.
        QTest::newRow("grown to the limit") << 100 << std::optional<ReadRefusal>();
        QTest::newRow("grown a byte past it") << 101 << std::optional(ReadRefusal::OverLimit);
        QTest::newRow("grown far past it") << 1'000'000 << std::optional(ReadRefusal::OverLimit);
    }

    void aFileThatGrowsIsReadToItsEndWithinTheLimit() {
        QFETCH(int, grownBy);
        QFETCH(std::optional<ReadRefusal>, refusal);
        ScratchFolder folder;
        writeBytes("file", std::string(100, 'a'));
        // Must be opened before the append: the file is then within the limit, so only readToEnd()
        // can notice the growth. It stands outside the try block, so a refusal already here fails
        // the test.
        BoundedFile file("file", 200);
        // The stream is a temporary, closed at the end of this statement, so its bytes are in the
        // file before the read.
        std::ofstream("file", std::ios::binary | std::ios::app)
            << std::string(static_cast<std::size_t>(grownBy), 'b');
        try {
            const std::string bytes = file.readToEnd();
            // Reached only when the read succeeded, which is a failure for the rows that expect a
            // refusal.
            QVERIFY(!refusal);
            QCOMPARE(bytes,
                     std::string(100, 'a') + std::string(static_cast<std::size_t>(grownBy), 'b'));
        } catch (const FileReadRefused& refused) {
            // Comes before the comparison because that dereferences the optional; on failure the
            // macro returns from the test.
            QVERIFY2(refusal, refused.what());
            QCOMPARE(refused.why(), *refusal);
            QCOMPARE(QString(refused.what()), QStringLiteral("Failed to Load Stream"));
        }
    }

    void whatCannotBeOpenedSaysWhy_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<ReadRefusal>("refusal");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "missing" << ReadRefusal::Missing << "Cannot open file missing";
        QTest::newRow("larger than the limit")
            << "large" << ReadRefusal::OverLimit << "Failed to Load Stream";
        QTest::newRow("a folder") << "folder" << ReadRefusal::NotARegularFile
                                  << "Cannot open file folder";
        QTest::newRow("a link to a folder")
            << "linkToFolder" << ReadRefusal::NotARegularFile << "Cannot open file linkToFolder";
    }

    void whatCannotBeOpenedSaysWhy() {
        QFETCH(QString, name);
        QFETCH(ReadRefusal, refusal);
        QFETCH(QString, message);
        ScratchFolder folder;
        // One byte over the limit, the smallest size that must be refused.
        writeBytes("large", std::string(201, 'a'));
        QVERIFY(QDir().mkdir("folder"));
        QVERIFY(::symlink("folder", "linkToFolder") == 0);
        try {
            // The constructor alone must throw; nothing is read here.
            BoundedFile file(name.toStdString(), 200);
            QFAIL("opened");
        } catch (const FileReadRefused& refused) {
            QCOMPARE(refused.why(), refusal);
            QCOMPARE(QString(refused.what()), message);
        }
    }

    // The player's own link is followed, to the file it names.
    void aLinkOfThePlayersOwnIsFollowed() {
        ScratchFolder folder;
        writeBytes("target", "lines\n");
        QVERIFY(::symlink("target", "link") == 0);
        BoundedFile file("link", 200);
        QCOMPARE(file.readToEnd(), std::string("lines\n"));
    }
};

// Runs without a GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(BoundedFileTest)
#include "BoundedFileTest.moc"
