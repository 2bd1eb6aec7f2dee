// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureFile.h"
#include "BmpDecoder.h"
#include "BmpFixture.h"
#include "PlatformError.h"
#include "ScratchFolder.h"

#include <QTest>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace plimtok;
using namespace plimtok::test;

Q_DECLARE_METATYPE(plimtok::PictureKind)

namespace {

const QRgb Colour = qRgb(12, 34, 56);

// The read calls and bytes this thread has made, as the kernel counts them.
struct ReadCount {
    long long calls = 0;
    long long bytes = 0;
};

ReadCount readsSoFar() {
    ReadCount count;
    const int fd = ::open("/proc/thread-self/io", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return count;
    char text[1024] = {};
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (got <= 0)
        return count;
    if (const char* at = std::strstr(text, "rchar:"))
        count.bytes = std::strtoll(at + 6, nullptr, 10);
    if (const char* at = std::strstr(text, "syscr:"))
        count.calls = std::strtoll(at + 6, nullptr, 10);
    return count;
}

// The reads `action` makes, less the one each count itself costs.
ReadCount readsBy(const std::function<void()>& action) {
    const ReadCount first = readsSoFar();
    const ReadCount second = readsSoFar();
    action();
    const ReadCount third = readsSoFar();
    const long long ownCalls = second.calls - first.calls;
    return {third.calls - second.calls - ownCalls, third.bytes - second.bytes};
}

// The message ReadPictureFile refuses `fileName` with, or "" when it reads it.
std::string refusalOf(const std::string& fileName, PictureKind kind) {
    std::vector<std::uint8_t> bytes;
    try {
        ReadPictureFile(fileName, bytes, kind);
    } catch (const PlatformError& error) {
        return error.what();
    }
    return "";
}

} // namespace

// A picture file is checked by its type and size before it is read: only a
// plain file no larger than the largest valid picture of its kind is read.
class PictureFileTest : public QObject {
    Q_OBJECT

    static void kinds() {
        QTest::addColumn<PictureKind>("kind");
        QTest::newRow("cell") << PictureKind::Cell;
        QTest::newRow("title") << PictureKind::Title;
        QTest::newRow("explosion") << PictureKind::Explosion;
    }

  private slots:
    void theLargestOfEachKindHoldsAPictureAtItsWidestFormat() {
        // 14 + 124 header bytes, 256 colours, 4 bytes a pixel.
        QCOMPARE(LargestPictureFileBytes(30, 30), std::size_t{14 + 124 + 1024 + 3600});
        QCOMPARE(LargestPictureFileBytes(PictureKind::Cell), LargestPictureFileBytes(900, 600));
        QCOMPARE(LargestPictureFileBytes(PictureKind::Title), LargestPictureFileBytes(900, 600));
        QCOMPARE(LargestPictureFileBytes(PictureKind::Explosion),
                 LargestPictureFileBytes(990, 685));
    }

    void aFileOfTheLargestSizeIsStillReadWhole_data() { kinds(); }
    void aFileOfTheLargestSizeIsStillReadWhole() {
        QFETCH(PictureKind, kind);
        ScratchFolder folder;
        // A real picture with bytes after its pixels, up to the very limit.
        std::vector<std::uint8_t> file = solidBmp(30, 30, Colour);
        const std::size_t largest = LargestPictureFileBytes(kind);
        file.resize(largest, 0x5a);
        writeFile("picture.bmp", file);

        std::vector<std::uint8_t> bytes;
        const ReadCount reads = readsBy([&] { ReadPictureFile("picture.bmp", bytes, kind); });
        QVERIFY(bytes == file);
        QVERIFY2(reads.bytes >= static_cast<long long>(largest),
                 "the read counter missed the read");
        QCOMPARE(BmpDecoder::decode(bytes.data(), bytes.size()).pixel(15, 15), Colour);
    }

    void aSparseFileJustOverTheLargestIsRefusedUnread_data() { kinds(); }
    void aSparseFileJustOverTheLargestIsRefusedUnread() {
        QFETCH(PictureKind, kind);
        ScratchFolder folder;
        const std::vector<std::uint8_t> picture = solidBmp(30, 30, Colour);
        writeFile("picture.bmp", picture);
        const auto over = static_cast<off_t>(LargestPictureFileBytes(kind) + 1);
        QCOMPARE(::truncate("picture.bmp", over), 0);

        std::string refusal;
        const ReadCount reads = readsBy([&] { refusal = refusalOf("picture.bmp", kind); });
        QCOMPARE(refusal, std::string(BmpDecoder::InvalidBitmapMessage));
        QCOMPARE(reads.calls, 0LL);
    }

    void aDeviceInAPicturesPlaceIsRefusedUnread_data() {
        QTest::addColumn<QString>("device");
        QTest::newRow("/dev/zero") << "/dev/zero";
        QTest::newRow("/dev/urandom") << "/dev/urandom";
        QTest::newRow("/dev/null") << "/dev/null";
    }
    void aDeviceInAPicturesPlaceIsRefusedUnread() {
        QFETCH(QString, device);
        ScratchFolder folder;
        QCOMPARE(::symlink(device.toLocal8Bit().constData(), "nebo.bmp"), 0);

        std::string refusal;
        const ReadCount reads =
            readsBy([&] { refusal = refusalOf("nebo.bmp", PictureKind::Cell); });
        QCOMPARE(refusal, std::string(BmpDecoder::InvalidBitmapMessage));
        QCOMPARE(reads.calls, 0LL);
    }

    // Nobody writes into the pipe: a reader that waited for it would hang.
    void aPipeWithNoWriterIsRefusedAtOnce() {
        ScratchFolder folder;
        QCOMPARE(::mkfifo("begin.bmp", 0600), 0);
        std::string refusal;
        const ReadCount reads =
            readsBy([&] { refusal = refusalOf("begin.bmp", PictureKind::Title); });
        QCOMPARE(refusal, std::string(BmpDecoder::InvalidBitmapMessage));
        QCOMPARE(reads.calls, 0LL);
    }

    // A pipe holding a whole valid picture is refused too, and every byte of
    // the picture is still in the pipe afterwards.
    void aPipeHoldingAPictureIsRefusedAndKeepsItsBytes() {
        ScratchFolder folder;
        QCOMPARE(::mkfifo("boom.bmp", 0600), 0);
        const int pipe = ::open("boom.bmp", O_RDWR | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(pipe >= 0);
        const std::vector<std::uint8_t> picture = solidBmp(30, 30, Colour);
        QCOMPARE(::write(pipe, picture.data(), picture.size()),
                 static_cast<ssize_t>(picture.size()));

        QCOMPARE(refusalOf("boom.bmp", PictureKind::Explosion),
                 std::string(BmpDecoder::InvalidBitmapMessage));

        std::vector<std::uint8_t> left(picture.size() + 1);
        const ssize_t got = ::read(pipe, left.data(), left.size());
        ::close(pipe);
        QCOMPARE(got, static_cast<ssize_t>(picture.size()));
        left.resize(picture.size());
        QVERIFY(left == picture);
    }

    void aMissingFileCannotBeOpened() {
        ScratchFolder folder;
        QCOMPARE(refusalOf("vr.bmp", PictureKind::Cell), std::string("Cannot open file vr.bmp"));
    }
};

QTEST_APPLESS_MAIN(PictureFileTest)
#include "PictureFileTest.moc"
