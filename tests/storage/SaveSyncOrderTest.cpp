// SPDX-License-Identifier: GPL-3.0-or-later
// A save survives a power cut: the new document is written in full and
// synced before it is renamed over the file, and the folder is synced after
// the rename, so the rename itself is on disk. This test stands in between
// the save and the system: it defines fsync and rename itself, records each
// call and passes it on to the C library.

#include "RatingText.h"
#include "SaveRating.h"
#include "ScratchFolder.h"

#include <QFileInfo>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace plimtok;
using namespace plimtok::test;

namespace {

struct Call {
    QString what; // "fsync file", "fsync folder" or "rename"
    QString path; // what was synced, or the name renamed
    QString to;   // the name a rename gave it
    qint64 size = 0;
};

std::vector<Call>* recording = nullptr;
bool refuseFolderSync = false;

QString PathOf(int fd) {
    return QFileInfo(QString("/proc/self/fd/%1").arg(fd)).symLinkTarget();
}

template <typename Function> Function Real(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fsync(int fd) {
    static const auto real = Real<int (*)(int)>("fsync");
    struct stat info {};
    if (recording && ::fstat(fd, &info) == 0) {
        const bool folder = S_ISDIR(info.st_mode);
        recording->push_back({folder ? "fsync folder" : "fsync file",
                              PathOf(fd),
                              {},
                              static_cast<qint64>(info.st_size)});
        if (folder && refuseFolderSync) {
            errno = EINVAL; // as file systems that cannot sync a folder answer
            return -1;
        }
    }
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    static const auto real = Real<int (*)(const char*, const char*)>("rename");
    if (recording)
        recording->push_back(
            {"rename", QFileInfo(from).absoluteFilePath(), QFileInfo(to).absoluteFilePath(), 0});
    return real(from, to);
}

class SaveSyncOrderTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() {
        recording = nullptr;
        refuseFolderSync = false;
    }

    void theDocumentIsSyncedBeforeTheRenameAndTheFolderAfterIt_data() {
        QTest::addColumn<bool>("folderRefusesSync");
        QTest::newRow("a folder that syncs") << false;
        QTest::newRow("a folder that cannot be synced") << true;
    }
    void theDocumentIsSyncedBeforeTheRenameAndTheFolderAfterIt() {
        QFETCH(bool, folderRefusesSync);
        ScratchFolder folder;
        QVERIFY(folder.isValid());
        WriteBytes("Rating.dat", WriteRatingLines({"old"}));
        const QString file = QFileInfo("Rating.dat").canonicalFilePath();
        const QString folderPath = QFileInfo(".").canonicalFilePath();

        std::vector<Call> calls;
        recording = &calls;
        refuseFolderSync = folderRefusesSync;
        SaveRating("Rating.dat", "new"); // no error, even where the folder refuses
        recording = nullptr;

        const std::string saved = ReadBytes("Rating.dat");
        QCOMPARE(ReadRatingLines(saved), (std::vector<std::string>{"old", "new"}));
        QCOMPARE(calls.size(), std::size_t{3});
        // The copy beside the file, whole...
        QCOMPARE(calls[0].what, "fsync file");
        QVERIFY2(calls[0].path.startsWith(file + "."), qPrintable(calls[0].path));
        QCOMPARE(calls[0].size, static_cast<qint64>(saved.size()));
        // ...renamed over the file...
        QCOMPARE(calls[1].what, "rename");
        QCOMPARE(calls[1].path, calls[0].path);
        QCOMPARE(calls[1].to, file);
        // ...and the folder that holds the rename.
        QCOMPARE(calls[2].what, "fsync folder");
        QCOMPARE(calls[2].path, folderPath);
    }
};

QTEST_GUILESS_MAIN(SaveSyncOrderTest)
#include "SaveSyncOrderTest.moc"
