// The Background portal a sandboxed app asks before it runs without a window
// or starts at login, against a stand-in portal on a private session bus.

#include "peers/StandInPeer.h"
#include "platform/desktop/BackgroundPortal.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

namespace {

// Every request in this file sends these two words as the command line, and the checks below
// expect the portal's record of each call to hold them unchanged.
const QStringList commandLine{QStringLiteral("korvalo"), QStringLiteral("--background")};

// Sends one request and waits up to 10 s for its callback. It then waits 50 ms more so that a
// second call of the callback would be counted too. It returns the answer only if the callback ran
// exactly once, so a timeout and a doubled answer both give nullopt and make the caller's QVERIFY
// fail.
std::optional<BackgroundPortal::Answer> ask(BackgroundPortal &portal, bool autostart)
{
    std::optional<BackgroundPortal::Answer> answer;
    int answers = 0;
    portal.requestBackground(QStringLiteral("Трекинг продолжается в фоне"), autostart, commandLine,
                             [&](const BackgroundPortal::Answer &a) {
                                 answer = a;
                                 ++answers;
                             });
    QDeadlineTimer deadline(10000);
    while (!answer && !deadline.hasExpired())
        QTest::qWait(10);
    // Without this pause a duplicate answer arriving just after the first would go unnoticed.
    QTest::qWait(50);
    if (answers != 1)
        qWarning("answered %d times", answers);
    return answers == 1 ? answer : std::nullopt;
}

// The stand-in portal, behaving as the option (one of its flags, or "") says.
bool startPortal(StandInPeer &stub, const QString &option)
{
    // An empty option starts the portal with no arguments; the rows that expect everything allowed
    // rely on that.
    return stub.start(QStringLiteral("background_portal.py"), option.isEmpty() ? QStringList() : QStringList{option});
}

} // namespace

class TestBackgroundPortal : public QObject
{
    Q_OBJECT

private slots:
    // Every case talks over the session bus, so without a connection each would fail for an
    // unrelated reason; the message names what is missing.
    void initTestCase() { QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run on a private session bus"); }

    // Each row gives the portal's flag, whether autostart is asked, and then the expected
    // background answer, autostart answer and error text. For example, "--no-autostart" with
    // autostart asked gives background true but startsAtLogin false, and "--cancel" gives both
    // false plus the cancellation text.
    void answers_data()
    {
        QTest::addColumn<QString>("portalOption");
        QTest::addColumn<bool>("autostart");
        QTest::addColumn<bool>("background");
        QTest::addColumn<bool>("startsAtLogin");
        QTest::addColumn<QString>("error");
        QTest::newRow("allowed, with autostart") << QString() << true << true << true << QString();
        QTest::newRow("allowed, autostart off") << QString() << false << true << false << QString();
        // Even when the portal answers on its own request handle, the answer must still reach the
        // callback, with the same results as the plain allowed row.
        QTest::newRow("an older portal's own handle") << "--other-handle" << true << true << true << QString();
        QTest::newRow("background allowed, autostart not") << "--no-autostart" << true << true << false << QString();
        QTest::newRow("refused") << "--deny" << true << false << false << QString();
        QTest::newRow("cancelled by the user")
            << "--cancel" << true << false << false << QStringLiteral("the request was cancelled");
    }

    void answers()
    {
        QFETCH(QString, portalOption);
        QFETCH(bool, autostart);
        QFETCH(bool, background);
        QFETCH(bool, startsAtLogin);
        QFETCH(QString, error);

        StandInPeer stub;
        QVERIFY2(startPortal(stub, portalOption), qPrintable(stub.error()));
        BackgroundPortal portal;
        const std::optional<BackgroundPortal::Answer> answer = ask(portal, autostart);
        QVERIFY(answer);
        QCOMPARE(answer->error, error);
        QCOMPARE(answer->background, background);
        QCOMPARE(answer->autostart, startsAtLogin);

        // What went over the bus: exactly one RequestBackground with signature "sa{sv}" (a string
        // and an options dictionary), carrying the reason, the asked autostart flag, the command
        // line and a non-empty handle token.
        const QList<QJsonObject> calls = stub.records(QStringLiteral("RequestBackground"));
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0][QStringLiteral("signature")].toString(), QStringLiteral("sa{sv}"));
        QCOMPARE(calls[0][QStringLiteral("reason")].toString(), QStringLiteral("Трекинг продолжается в фоне"));
        QCOMPARE(calls[0][QStringLiteral("autostart")].toBool(), autostart);
        QCOMPARE(calls[0][QStringLiteral("commandline")].toArray().toVariantList(),
                 (QVariantList{QStringLiteral("korvalo"), QStringLiteral("--background")}));
        QVERIFY(!calls[0][QStringLiteral("handle_token")].toString().isEmpty());
    }

    // Two questions at once each get their own answer.
    void questionsDoNotCross()
    {
        // This portal refuses autostart, yet both requests still expect background true, whether
        // autostart was asked or not.
        StandInPeer stub;
        QVERIFY2(stub.start(QStringLiteral("background_portal.py"), {QStringLiteral("--no-autostart")}),
                 qPrintable(stub.error()));
        BackgroundPortal portal;
        QList<bool> answers;
        // Both requests are sent before either is answered, so each callback must receive the
        // answer to its own request, and the portal must record two calls.
        portal.requestBackground(QStringLiteral("a"), true, commandLine,
                                 [&](const BackgroundPortal::Answer &a) { answers << a.background; });
        portal.requestBackground(QStringLiteral("b"), false, commandLine,
                                 [&](const BackgroundPortal::Answer &a) { answers << a.background; });
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 2, 10000);
        QCOMPARE(answers, (QList<bool>{true, true}));
        QCOMPARE(stub.records(QStringLiteral("RequestBackground")).size(), 2);
    }

    void withoutAPortalTheAnswerSaysSo()
    {
        // No portal is started here, so nothing answers on its bus name. The answer must still
        // come exactly once, with background false and an error naming
        // org.freedesktop.portal.Desktop.
        BackgroundPortal portal;
        const std::optional<BackgroundPortal::Answer> answer = ask(portal, true);
        QVERIFY(answer);
        QVERIFY(!answer->background);
        QVERIFY2(answer->error.contains(QStringLiteral("org.freedesktop.portal.Desktop")), qPrintable(answer->error));
    }

    // An empty expected error means success. Switching off also goes through the portal, with
    // autostart false.
    void startAtLoginThroughThePortal_data()
    {
        QTest::addColumn<QString>("portalOption");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("error");
        QTest::newRow("switched on") << QString() << true << QString();
        QTest::newRow("switched off") << QString() << false << QString();
        QTest::newRow("autostart refused")
            << "--no-autostart" << true << QStringLiteral("the background portal refused to start the app at login");
        QTest::newRow("cancelled") << "--cancel" << true
                                   << QStringLiteral("the background portal did not answer: the request was cancelled");
    }

    void startAtLoginThroughThePortal()
    {
        QFETCH(QString, portalOption);
        QFETCH(bool, enabled);
        QFETCH(QString, error);
        StandInPeer stub;
        QVERIFY2(startPortal(stub, portalOption), qPrintable(stub.error()));
        BackgroundPortal portal;
        // PortalLoginAutostart sends its requests through the given portal with the fixed command
        // line, and reports back only an error string.
        PortalLoginAutostart login(portal, commandLine);
        std::optional<QString> answer;
        login.setStartAtLogin(enabled, [&](const QString &e) { answer = e; });
        QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 10000);
        QCOMPARE(*answer, error);
        // value(0) yields an empty object if nothing was recorded. This checks that the first
        // request carried the asked setting as its autostart flag.
        QCOMPARE(stub.records(QStringLiteral("RequestBackground")).value(0)[QStringLiteral("autostart")].toBool(),
                 enabled);
    }

    // The result follows whether the info file exists: before the file is created it is false, and
    // an empty file is enough to make it true.
    void sandboxIsToldByItsInfoFile()
    {
        QTemporaryDir dir;
        const QString info = dir.filePath(QStringLiteral(".flatpak-info"));
        QVERIFY(!BackgroundPortal::isSandboxed(info));
        QFile file(info);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(BackgroundPortal::isSandboxed(info));
    }
};

QTEST_GUILESS_MAIN(TestBackgroundPortal)
#include "test_background_portal.moc"
