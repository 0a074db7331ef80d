// A file someone handed the app, on the real file system: only a regular file
// within the limit is read; a FIFO with no writer, a link to /dev/zero, a
// sparse 2 GB file or a folder is refused before any of it is read, and a
// name that is not UTF-8 opens by its bytes.
#include "platform/HandedFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QByteArray native(const QTemporaryDir &dir, const char *name)
{
    return QFile::encodeName(dir.path()) + '/' + name;
}

// By the path's bytes: QFile would take a name that is not UTF-8 through text.
bool writeFile(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
    return ::close(fd) == 0 && written;
}

// A listening Unix socket at `path`; the descriptor stays open for the test.
int bindSocket(const QByteArray &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (fd < 0 || size_t(path.size()) >= sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 ? fd : -1;
}

// A CP1251 name, as an archive made on Windows leaves it: "Расписание.json".
const QByteArray cp1251Name = QByteArray("\xD0\xE0\xF1\xEF\xE8\xF1\xE0\xED\xE8\xE5.json");

} // namespace

class TestHandedFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusedByKind_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<int>("problem");
        QTest::addColumn<QString>("reason");
        const auto row = [](const char *kind, HandedFile::Problem problem, const QString &reason) {
            QTest::newRow(kind) << QByteArray(kind) << int(problem) << reason;
        };
        row("fifo", HandedFile::Problem::NotRegularFile, QStringLiteral("это канал (FIFO), а не обычный файл"));
        row("link to /dev/zero", HandedFile::Problem::NotRegularFile,
            QStringLiteral("это устройство, а не обычный файл"));
        row("/dev/urandom", HandedFile::Problem::NotRegularFile, QStringLiteral("это устройство, а не обычный файл"));
        row("folder", HandedFile::Problem::NotRegularFile, QStringLiteral("это папка, а не файл"));
        row("socket", HandedFile::Problem::NotRegularFile, QStringLiteral("это сокет, а не обычный файл"));
        row("sparse 2 GB", HandedFile::Problem::TooLarge, QStringLiteral("файл больше 16 МБ"));
        row("one byte over 16 MiB", HandedFile::Problem::TooLarge, QStringLiteral("файл больше 16 МБ"));
        row("missing", HandedFile::Problem::Missing, QStringLiteral("такого файла нет"));
        row("link to nothing", HandedFile::Problem::Missing, QStringLiteral("такого файла нет"));
    }

    void refusedByKind()
    {
        QFETCH(QByteArray, kind);
        QFETCH(int, problem);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QByteArray path = native(dir, "week.korvalo-week.json");
        int socket = -1;
        if (kind == "fifo") {
            QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        } else if (kind == "link to /dev/zero") {
            QCOMPARE(::symlink("/dev/zero", path.constData()), 0);
        } else if (kind == "/dev/urandom") {
            path = "/dev/urandom";
        } else if (kind == "folder") {
            QVERIFY(QDir().mkdir(QFile::decodeName(path)));
        } else if (kind == "socket") {
            socket = bindSocket(path);
            QVERIFY(socket >= 0);
        } else if (kind == "sparse 2 GB" || kind == "one byte over 16 MiB") {
            // No real bytes: the size alone refuses it.
            QFile file(QFile::decodeName(path));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(kind == "sparse 2 GB" ? 2LL * 1024 * 1024 * 1024 : HandedFile::maxBytes + 1));
        } else if (kind == "link to nothing") {
            QCOMPARE(::symlink(native(dir, "gone").constData(), path.constData()), 0);
        }

        const HandedFile::ReadResult read = HandedFile::read(path);
        if (socket >= 0)
            ::close(socket);
        QVERIFY(!read.bytes);
        QCOMPARE(int(read.problem), problem);
        QCOMPARE(read.reason, reason);
        QVERIFY2(read.logReason.contains(QFile::decodeName(path)), qPrintable(read.logReason));
        QVERIFY(!read.logReason.contains(QLatin1Char('\n')));
    }

    void regularFilesAreReadWhole_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("a week") << QByteArray("[{\"dayOfWeek\":0}]") << false;
        QTest::newRow("through a link") << QByteArray("[{\"dayOfWeek\":0}]") << true;
        // Larger than any first guess of a buffer, with bytes of every value.
        QByteArray many(300000, Qt::Uninitialized);
        for (qsizetype i = 0; i < many.size(); ++i)
            many[i] = char(i * 7 % 256);
        QTest::newRow("300 kB of every byte") << many << false;
    }

    void regularFilesAreReadWhole()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, throughLink);
        QTemporaryDir dir;
        const QByteArray target = native(dir, "week.json");
        QVERIFY(writeFile(target, bytes));
        QByteArray path = target;
        if (throughLink) {
            path = native(dir, "link.json");
            QCOMPARE(::symlink(target.constData(), path.constData()), 0);
        }
        const HandedFile::ReadResult read = HandedFile::read(path);
        QVERIFY2(read.bytes, qPrintable(read.logReason));
        QCOMPARE(*read.bytes, bytes);
        QCOMPARE(read.problem, HandedFile::Problem::None);
    }

    // At the limit is read; one byte past it is not, whatever the size said
    // when the file was looked at.
    void theLimitIsExact()
    {
        QTemporaryDir dir;
        const QByteArray path = native(dir, "week.json");
        QVERIFY(writeFile(path, QByteArray(10, 'x')));
        QCOMPARE(HandedFile::read(path, 10).bytes, QByteArray(10, 'x'));
        QVERIFY(writeFile(path, QByteArray(11, 'x')));
        const HandedFile::ReadResult over = HandedFile::read(path, 10);
        QVERIFY(!over.bytes);
        QCOMPARE(over.problem, HandedFile::Problem::TooLarge);
    }

    void unreadableIsRefused()
    {
        if (::geteuid() == 0)
            QSKIP("root reads a file without permission");
        QTemporaryDir dir;
        const QByteArray path = native(dir, "week.json");
        QVERIFY(writeFile(path, "[]"));
        QCOMPARE(::chmod(path.constData(), 0), 0);
        const HandedFile::ReadResult read = HandedFile::read(path);
        QVERIFY(!read.bytes);
        QCOMPARE(read.problem, HandedFile::Problem::CannotRead);
        QCOMPARE(read.reason, QStringLiteral("нет доступа к файлу"));
    }

    // A CP1251 name is no UTF-8: it opens by its bytes, and survives the file
    // URL a later start hands to the running one over D-Bus (as text).
    void nameThatIsNotUtf8()
    {
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.path()) + '/' + cp1251Name;
        QVERIFY(writeFile(path, "[1]"));
        QVERIFY2(::access(path.constData(), F_OK) == 0, "the name was not written by its bytes");
        QCOMPARE(HandedFile::read(path).bytes, QByteArray("[1]"));

        const QString uri = HandedFile::fileUrl(path).toString(QUrl::FullyEncoded);
        QVERIFY2(uri.endsWith(QStringLiteral("/%D0%E0%F1%EF%E8%F1%E0%ED%E8%E5.json")), qPrintable(uri));
        QCOMPARE(HandedFile::nativePath(QUrl(uri)), path);
        QCOMPARE(HandedFile::read(HandedFile::nativePath(QUrl(uri))).bytes, QByteArray("[1]"));
        // A UTF-8 name, as a file dialog gives it, stays UTF-8.
        const QString russian = dir.filePath(QStringLiteral("класс 7Б #1.json"));
        QCOMPARE(HandedFile::nativePath(QUrl::fromLocalFile(russian)), russian.toUtf8());
        // QTemporaryDir, listing by text, cannot remove it.
        QCOMPARE(::unlink(path.constData()), 0);
    }

    void relativePathsBecomeAbsolute()
    {
        QTemporaryDir dir;
        const QByteArray folder = QFile::encodeName(dir.path());
        char previous[4096];
        QVERIFY(::getcwd(previous, sizeof previous));
        QCOMPARE(::chdir(folder.constData()), 0);
        const QUrl url = HandedFile::fileUrl(cp1251Name);
        QCOMPARE(::chdir(previous), 0);
        QCOMPARE(HandedFile::nativePath(url), folder + '/' + cp1251Name);
        QVERIFY(HandedFile::nativePath(QUrl(QStringLiteral("https://example.org/week.json"))).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestHandedFile)
#include "test_handed_file.moc"
