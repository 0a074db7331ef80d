// The writer of files the user names (the calendar export, the shared week):
// over every kind of thing a path may name, it writes only a regular file,
// keeps the mode of the file it replaces, follows links as the kernel's
// protected-symlinks rule does, and a refusal leaves everything as it was,
// with no temporary file behind.

#include "platform/WholeFileWrite.h"

#include "support/FileTargets.h"
#include "support/ObeyFileModes.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using FileTargets::Kind;

namespace {

const QByteArray newBytes = "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n";

} // namespace

class TestWholeFileWrite : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ::umask(022); }
    void writesOnlyARegularFile_data();
    void writesOnlyARegularFile();
    void systemRefusalLeavesTheFileAsItWas();
};

void TestWholeFileWrite::writesOnlyARegularFile_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("reason"); // in the English line; "" when written
    QTest::addColumn<QString>("russianReason");

    QTest::newRow("absent") << Kind::Absent << QString() << QString();
    QTest::newRow("regular 0644") << Kind::Regular << QString() << QString();
    QTest::newRow("private 0600 stays private") << Kind::Private << QString() << QString();
    QTest::newRow("write-protected 0444") << Kind::WriteProtected << "the file is write-protected"
                                          << "нет прав на запись: файл защищён от записи";
    QTest::newRow("/dev/null") << Kind::DevNull << "it is a device, not a file"
                               << "это устройство, а не файл";
    QTest::newRow("/dev/full") << Kind::DevFull << "it is a device, not a file"
                               << "это устройство, а не файл";
    QTest::newRow("pipe") << Kind::Pipe << "it is a pipe, not a file"
                          << "это канал, а не файл";
    QTest::newRow("socket") << Kind::Socket << "it is a socket, not a file"
                            << "это сокет, а не файл";
    QTest::newRow("folder") << Kind::Folder << "it is a folder, not a file"
                            << "это папка, а не файл";
    QTest::newRow("own link to a file in another folder") << Kind::OwnLinkToFileElsewhere << QString() << QString();
    QTest::newRow("own link to a device") << Kind::OwnLinkToDevice << "it is a device, not a file"
                                          << "это устройство, а не файл";
    QTest::newRow("own link to a file not there yet") << Kind::DanglingOwnLink << QString() << QString();
    QTest::newRow("nobody's link in a sticky shared folder")
        << Kind::ForeignLinkInSharedFolder << "it is a link of another user in a shared folder"
        << "это ссылка другого пользователя в общей папке";
    QTest::newRow("nobody's link in a private folder") << Kind::ForeignLinkInPrivateFolder << QString() << QString();
    QTest::newRow("link to itself") << Kind::LinkLoop << "Too many levels of symbolic links"
                                    << "слишком много ссылок подряд";
}

void TestWholeFileWrite::writesOnlyARegularFile()
{
    QFETCH(Kind, kind);
    QFETCH(QString, reason);
    QFETCH(QString, russianReason);
    QTemporaryDir dir;
    const FileTargets::Placed target = FileTargets::place(kind, dir.path(), QStringLiteral("week.ics"));
    if (!target.skip.isEmpty())
        QSKIP(qPrintable(target.skip));
    QCOMPARE(target.landsAt.isEmpty(), !reason.isEmpty()); // the table and the fixture agree

    const QString folder = QFileInfo(target.path).absolutePath();
    const QStringList namesBefore = FileTargets::namesIn(folder);
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    const QStringList elsewhereBefore = FileTargets::namesIn(elsewhere);
    const FileTargets::Entry before = FileTargets::entryAt(target.path);

    const WriteFailure failure = writeWholeFile(target.path, newBytes);

    if (reason.isEmpty()) {
        QVERIFY2(!failure.failed(), qPrintable(failure.text));
        QCOMPARE(FileTargets::entryAt(target.landsAt).bytes, newBytes);
        QCOMPARE(FileTargets::modeOf(target.landsAt), target.landedMode);
        // A link stays a link; only its target changed.
        if (!before.linkText.isEmpty())
            QCOMPARE(FileTargets::entryAt(target.path).linkText, before.linkText);
    } else {
        QVERIFY(failure.failed());
        QVERIFY2(failure.text.startsWith(QStringLiteral("cannot write ") + target.path), qPrintable(failure.text));
        QVERIFY2(failure.text.endsWith(reason), qPrintable(failure.text));
        QVERIFY2(failure.russianText.startsWith(QStringLiteral("«") + target.path), qPrintable(failure.russianText));
        QVERIFY2(failure.russianText.endsWith(russianReason), qPrintable(failure.russianText));
        QVERIFY(!failure.text.contains(QLatin1Char('\n')));
        QCOMPARE(FileTargets::entryAt(target.path), before);
        if (kind == Kind::ForeignLinkInSharedFolder)
            QCOMPARE(FileTargets::entryAt(elsewhere + QStringLiteral("/victim")).bytes, FileTargets::oldBytes);
    }
    // Nothing beside it: the new file took the old one's name or was removed.
    QCOMPARE(FileTargets::addedNames(folder, namesBefore, QFileInfo(target.landsAt).fileName()), QStringList());
    QCOMPARE(FileTargets::addedNames(elsewhere, elsewhereBefore, QFileInfo(target.landsAt).fileName()), QStringList());
}

// A folder the system does not let us write in: the system's reason in both
// languages, the old file as it was, no temporary file.
void TestWholeFileWrite::systemRefusalLeavesTheFileAsItWas()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("week.ics"));
    QVERIFY(FileTargets::writeFile(path, FileTargets::oldBytes, 0644));
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    WriteFailure failure;
    {
        const ObeyFileModes obey;
        QVERIFY(obey.active());
        failure = writeWholeFile(path, newBytes);
    }
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QCOMPARE(failure.text, QStringLiteral("cannot write %1: Permission denied").arg(path));
    QCOMPARE(failure.russianText, QStringLiteral("«%1»: нет прав на запись").arg(path));
    QCOMPARE(FileTargets::entryAt(path).bytes, FileTargets::oldBytes);
    QCOMPARE(FileTargets::namesIn(dir.path()), QStringList{QStringLiteral("week.ics")});
}

QTEST_GUILESS_MAIN(TestWholeFileWrite)
#include "test_whole_file_write.moc"
