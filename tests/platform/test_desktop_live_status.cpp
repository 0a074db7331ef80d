// The live status as a resident freedesktop notification, against a stand-in
// notification server on a private session bus.
#include "peers/StandInPeer.h"
#include "platform/desktop/FreedesktopLiveStatusCenter.h"
#include "support/FakeClock.h"
#include "tracking/LiveStatusWords.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString appId = QStringLiteral("io.github.korvalo.Korvalo");
const Instant now0{800000000.0};

// The words the tracker hands over for a lesson that started ten minutes
// before now0 and has secondsLeft left then, read at `now`.
LiveStatusContent lessonAt(Instant now, const QString &title, double secondsLeft, double progress,
                           std::optional<QString> room = QStringLiteral("204"))
{
    // The lesson starts ten minutes before now0 and ends secondsLeft after it. With secondsLeft
    // 1500 it spans 2100 seconds, 600 of them past at now0. The end stays tied to now0, so a later
    // `now` only shortens the time left.
    VantikAttributes::ContentState content;
    content.title = title;
    content.room = std::move(room);
    content.type = QStringLiteral("УРОК");
    content.startTime = now0.addingTimeInterval(-600);
    content.endTime = now0.addingTimeInterval(secondsLeft);
    content.progress = progress;
    // Reading the same content at a later `now` is what turns "ещё 25 мин" into "ещё 24 мин" in
    // the expected bodies below.
    return LiveStatusWords::shown(content, std::nullopt, now);
}

LiveStatusContent lesson(const QString &title, double secondsLeft, double progress,
                         std::optional<QString> room = QStringLiteral("204"))
{
    // Read at now0 itself, so lesson(…, 1500, …) shows 25 minutes left and lesson(…, 600, …) shows
    // 10.
    return lessonAt(now0, title, secondsLeft, progress, std::move(room));
}

// "Урок до HH:MM" for a lesson(…, secondsLeft) of now0, in the local zone.
QString lessonUntil(double secondsLeft)
{
    // The lesson's end is cut to whole seconds since the epoch and formatted as hours and minutes
    // in the local zone, so the expected text does not need a fixed zone on the test machine.
    return QStringLiteral("Урок до ")
        + QDateTime::fromSecsSinceEpoch(qint64(now0.addingTimeInterval(secondsLeft).unixSeconds()))
              .toString(QStringLiteral("HH:mm"));
}

QJsonArray typed(const char *code, const QJsonValue &value)
{
    return QJsonArray{QString::fromLatin1(code), value};
}

// Records what one completion callback was told, and when.
struct Completions
{
    // One entry per callback, in the order they ran. A start is stored as "name:error", so a start
    // that succeeded reads "start:".
    QStringList events;
    // The returned callbacks capture this, so a Completions must outlive every callback it handed
    // out.
    std::function<void(const QString &)> started(const QString &name)
    {
        return [this, name](const QString &error) { events.append(name + u':' + error); };
    }
    // For updates and ends, which report no error; only the name is appended.
    std::function<void()> finished(const QString &name)
    {
        return [this, name] { events.append(name); };
    }
};

} // namespace

// Qt Test runs each private slot as a case, initTestCase first; a slot with a _data twin runs once
// per row that twin adds.
class TestDesktopLiveStatus : public QObject
{
    Q_OBJECT

private:
    // Capabilities are a comma list, e.g. "body,body-markup". The default "body" gives a server
    // without markup.
    std::unique_ptr<StandInPeer> startServer(const QString &capabilities = QStringLiteral("body"))
    {
        return StandInPeer::notificationServer(capabilities);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(qEnvironmentVariableIsSet("KORVALO_PEERS_DIR"),
                 "run this test through tests/platform/peers/with_private_buses.py");
        QVERIFY(QDBusConnection::sessionBus().isConnected());
    }

    void startUpdateEndOneResidentNotification()
    {
        // One lesson through its whole life: the first Notify creates id 1, the update replaces
        // it, and the end closes it.
        const auto server = startServer();
        FakeClock clock(now0);
        FreedesktopLiveStatusCenter center;
        QVERIFY(center.areActivitiesEnabled());
        Completions completions;

        auto first = lesson(QStringLiteral("Алгебра"), 1500, 0.404);
        first.dayName = QStringLiteral("Пн"); // not shown on the desktop
        const auto activity = center.request(first, completions.started(QStringLiteral("start")));
        QCOMPARE(activity->id(), QString()); // not known before the server answered
        // The started callback marks the point where the id has arrived; QTRY keeps the event loop
        // running until the server's answer is handled.
        QTRY_COMPARE(completions.events, QStringList{QStringLiteral("start:")});
        QCOMPARE(activity->id(), QStringLiteral("1"));
        QCOMPARE(activity->content(), first);

        // Sixty seconds on, 1440 seconds are left of the same lesson, so the body drops from 25 to
        // 24 minutes.
        clock.advance(60);
        const auto second = lessonAt(clock.now(), QStringLiteral("Алгебра"), 1500, 0.5);
        center.update(activity, second, completions.finished(QStringLiteral("update")));
        QTRY_COMPARE(completions.events.size(), 2);
        QCOMPARE(activity->content(), second);
        QCOMPARE(activity->id(), QStringLiteral("1"));

        // Ends with the same content as the last update. The count of two Notify records below
        // shows the end closes instead of sending another Notify.
        center.end(activity, second, completions.finished(QStringLiteral("end")));
        QTRY_COMPARE(completions.events.size(), 3);
        QCOMPARE(completions.events,
                 (QStringList{QStringLiteral("start:"), QStringLiteral("update"), QStringLiteral("end")}));

        const auto notifies = server->records(QStringLiteral("Notify"));
        QCOMPARE(notifies.size(), 2);
        // Hints carried by both Notify calls: resident and not transient so the notification
        // stays, urgency 0 (low), no sound, and the app's desktop entry. Only the value hint
        // differs between the two.
        const QJsonObject expectedHints{
            {QStringLiteral("urgency"), typed("y", 0)},       {QStringLiteral("resident"), typed("b", true)},
            {QStringLiteral("transient"), typed("b", false)}, {QStringLiteral("suppress-sound"), typed("b", true)},
            {QStringLiteral("value"), typed("i", 29)},        {QStringLiteral("desktop-entry"), typed("s", appId)},
        };
        const QJsonObject expectedFirst{
            {QStringLiteral("method"), QStringLiteral("Notify")},
            {QStringLiteral("id"), 1},
            {QStringLiteral("appName"), QStringLiteral("Vantik")},
            {QStringLiteral("replacesId"), 0},
            {QStringLiteral("appIcon"), appId},
            {QStringLiteral("summary"), QStringLiteral("Алгебра")},
            {QStringLiteral("body"), lessonUntil(1500) + QStringLiteral(" · ещё 25 мин · \u2068204\u2069")},
            {QStringLiteral("actions"),
             QJsonArray{QStringLiteral("default"), QStringLiteral("Открыть"), QStringLiteral("stop-tracking"),
                        QStringLiteral("Выключить трекинг"), QStringLiteral("bell-rang"),
                        QStringLiteral("Звонок прозвенел")}},
            {QStringLiteral("hints"), expectedHints},
            {QStringLiteral("expireTimeout"), 0},
        };
        QCOMPARE(notifies[0], expectedFirst);

        // The update replaces id 1 and differs only in the minutes left and the value hint.
        QJsonObject expectedSecond = expectedFirst;
        expectedSecond[QStringLiteral("replacesId")] = 1;
        expectedSecond[QStringLiteral("body")] = lessonUntil(1500) + QStringLiteral(" · ещё 24 мин · \u2068204\u2069");
        QJsonObject secondHints = expectedHints;
        secondHints[QStringLiteral("value")] = typed("i", 31);
        expectedSecond[QStringLiteral("hints")] = secondHints;
        QCOMPARE(notifies[1], expectedSecond);

        // A single close, of the id the start received.
        const auto closes = server->records(QStringLiteral("CloseNotification"));
        QCOMPARE(closes.size(), 1);
        QCOMPARE(closes[0].value(QStringLiteral("id")).toInt(), 1);
    }

    // The live status's click shows the app and its action stops tracking;
    // actions on notifications of other programs, or on a status already
    // closed, are not the app's.
    void actionsOfTheLiveStatus()
    {
        // Each signal is counted from the first click on; QTRY waits for each emission before the
        // next click is made.
        const auto server = startServer();
        FreedesktopLiveStatusCenter center;
        QSignalSpy opened(&center, &FreedesktopLiveStatusCenter::openRequested);
        QSignalSpy stopped(&center, &FreedesktopLiveStatusCenter::stopRequested);
        QSignalSpy bellRang(&center, &FreedesktopLiveStatusCenter::bellRangRequested);
        Completions completions;
        const auto activity = center.request(lesson(QStringLiteral("Алгебра"), 1500, 0.4),
                                             completions.started(QStringLiteral("start")));
        QTRY_COMPARE(completions.events.size(), 1);
        // The server's id, known once the start completed; clicks are addressed by it.
        const uint id = activity->id().toUInt();

        const auto click = [](uint nid, const QString &key) {
            QDBusMessage call = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
                QStringLiteral("io.github.korvalo.Tests"), QStringLiteral("Click"));
            call << nid << key;
            QDBusConnection::sessionBus().call(call);
        };
        click(id, QStringLiteral("default"));
        QTRY_COMPARE(opened.count(), 1);
        click(id, QStringLiteral("stop-tracking"));
        QTRY_COMPARE(stopped.count(), 1);
        // bell-rang has its own signal and must not count as stop-tracking, which the unchanged
        // stopped count checks.
        click(id, QStringLiteral("bell-rang"));
        QTRY_COMPARE(bellRang.count(), 1);
        QCOMPARE(stopped.count(), 1);

        click(id + 100, QStringLiteral("stop-tracking")); // another program's notification
        center.end(activity, activity->content(), completions.finished(QStringLiteral("end")));
        QTRY_COMPARE(completions.events.size(), 2);
        click(id, QStringLiteral("stop-tracking")); // closed: no longer the app's
        QTRY_COMPARE(server->records(QStringLiteral("Click")).size(), 5);
        QTest::qWait(100);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(stopped.count(), 1);
        QCOMPARE(bellRang.count(), 1);
    }

    void updateBeforeTheStartAnswerIsSentOnceTheIdIsKnown()
    {
        const auto server = startServer();
        FreedesktopLiveStatusCenter center;
        Completions completions;

        // Both updates are made before the start is answered, so nothing has an id yet, and all
        // three must complete later in call order.
        const auto activity
            = center.request(lesson(QStringLiteral("Алгебра"), 600, 0.1), completions.started(QStringLiteral("start")));
        center.update(activity, lesson(QStringLiteral("Геометрия"), 500, 0.2),
                      completions.finished(QStringLiteral("update 1")));
        center.update(activity, lesson(QStringLiteral("Физика"), 400, 0.3),
                      completions.finished(QStringLiteral("update 2")));
        QCOMPARE(completions.events, QStringList()); // all of it completes later
        QTRY_COMPARE(completions.events.size(), 3);
        QCOMPARE(completions.events,
                 (QStringList{QStringLiteral("start:"), QStringLiteral("update 1"), QStringLiteral("update 2")}));

        // Three Notify calls: the start with replacesId 0, then each queued update replacing id 1
        // once that id is known.
        const auto notifies = server->records(QStringLiteral("Notify"));
        QCOMPARE(notifies.size(), 3);
        QStringList summaries;
        QList<int> replaced;
        for (const auto &notify : notifies) {
            summaries.append(notify.value(QStringLiteral("summary")).toString());
            replaced.append(notify.value(QStringLiteral("replacesId")).toInt());
        }
        QCOMPARE(summaries,
                 (QStringList{QStringLiteral("Алгебра"), QStringLiteral("Геометрия"), QStringLiteral("Физика")}));
        QCOMPARE(replaced, (QList<int>{0, 1, 1}));
    }

    // The tracker updates every second; the notification is replaced only
    // when what it says changes, and every update still completes.
    void updatesThatShowTheSameAreNotSent()
    {
        // Sixty updates a second apart move the time left from 1500 to 1440 seconds. The minutes
        // shown change once, so only one more Notify is expected even though progress changes
        // every time.
        const auto server = startServer();
        FakeClock clock(now0);
        FreedesktopLiveStatusCenter center;
        Completions completions;
        const auto activity = center.request(lesson(QStringLiteral("Алгебра"), 1500, 0.1),
                                             completions.started(QStringLiteral("start")));
        QTRY_COMPARE(completions.events.size(), 1);

        for (int second = 1; second <= 60; ++second) {
            clock.advance(1);
            center.update(activity, lessonAt(clock.now(), QStringLiteral("Алгебра"), 1500, 0.1 + second / 2100.0),
                          completions.finished(QStringLiteral("update")));
        }
        // Every update completes whether it was sent or not: one start plus sixty updates.
        QTRY_COMPARE(completions.events.size(), 61);
        QTRY_COMPARE(server->records(QStringLiteral("Notify")).size(), 2);
        const auto notifies = server->records(QStringLiteral("Notify"));
        QCOMPARE(notifies[0].value(QStringLiteral("body")).toString(),
                 lessonUntil(1500) + QStringLiteral(" · ещё 25 мин · \u2068204\u2069"));
        QCOMPARE(notifies[1].value(QStringLiteral("body")).toString(),
                 lessonUntil(1500) + QStringLiteral(" · ещё 24 мин · \u2068204\u2069"));

        // Another title is new text at once.
        center.update(activity, lesson(QStringLiteral("Геометрия"), 1500, 0.2),
                      completions.finished(QStringLiteral("update")));
        // A third Notify: the start, the single change of minutes, and now the new title.
        QTRY_COMPARE(server->records(QStringLiteral("Notify")).size(), 3);
    }

    void endBeforeTheStartAnswerClosesOnceTheIdIsKnown()
    {
        const auto server = startServer();
        FreedesktopLiveStatusCenter center;
        Completions completions;

        const auto content = lesson(QStringLiteral("Алгебра"), 600, 0.1);
        // The update and the end are both made before the start is answered, so all three wait for
        // the id.
        const auto activity = center.request(content, completions.started(QStringLiteral("start")));
        center.update(activity, content, completions.finished(QStringLiteral("update")));
        center.end(activity, content, completions.finished(QStringLiteral("end")));
        QTRY_COMPARE(completions.events.size(), 3);
        QCOMPARE(completions.events.first(), QStringLiteral("start:"));
        QVERIFY(completions.events.contains(QStringLiteral("update")));
        QCOMPARE(completions.events.last(), QStringLiteral("end"));

        QStringList calls;
        for (const auto &record : server->records())
            calls.append(record.value(QStringLiteral("method")).toString());
        // The update was overtaken by the end: showing it only to close it would flash.
        QCOMPARE(calls,
                 (QStringList{QStringLiteral("GetCapabilities"), QStringLiteral("Notify"),
                              QStringLiteral("CloseNotification")}));
        // The close uses the id the start was answered with.
        QCOMPARE(server->records(QStringLiteral("CloseNotification"))[0].value(QStringLiteral("id")).toInt(), 1);
    }

    void updateAfterEndDoesNotBringTheNotificationBack()
    {
        // The tracker keeps updating until the end has completed; a replace of
        // a closed notification would show a new one that is never closed.
        const auto server = startServer();
        FreedesktopLiveStatusCenter center;
        Completions completions;

        const auto content = lesson(QStringLiteral("Алгебра"), 600, 0.1);
        const auto activity = center.request(content, completions.started(QStringLiteral("start")));
        QTRY_COMPARE(completions.events.size(), 1);
        center.end(activity, content, completions.finished(QStringLiteral("end")));
        center.update(activity, content, completions.finished(QStringLiteral("update")));
        QTRY_COMPARE(completions.events.size(), 3);
        QVERIFY(completions.events.contains(QStringLiteral("update")));
        QVERIFY(completions.events.contains(QStringLiteral("end")));
        QCOMPARE(server->records(QStringLiteral("Notify")).size(), 1);
        QCOMPARE(server->records(QStringLiteral("CloseNotification")).size(), 1);
    }

    // The user dismissed the status; the next replaces make new ones. Only the
    // newest becomes the status's id; one answered to an update a newer update
    // has overtaken is closed, so nothing stays behind after the end.
    void newIdsAnsweredToOvertakenUpdatesAreClosed()
    {
        const auto server = startServer();
        FreedesktopLiveStatusCenter center;
        Completions completions;
        const auto activity
            = center.request(lesson(QStringLiteral("Алгебра"), 600, 0.1), completions.started(QStringLiteral("start")));
        QTRY_COMPARE(completions.events.size(), 1);
        QCOMPARE(activity->id(), QStringLiteral("1"));

        // Closes id 1 straight at the server from the test's own connection, the way a dismissal
        // by the user leaves the centre holding an id that is gone.
        QDBusMessage dismiss = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("CloseNotification"));
        dismiss << 1u;
        QCOMPARE(QDBusConnection::sessionBus().call(dismiss).type(), QDBusMessage::ReplyMessage);

        // Two updates in a row after the dismissal. Their replaces of the closed id each make a
        // new notification, here ids 2 and 3.
        center.update(activity, lesson(QStringLiteral("Геометрия"), 500, 0.2),
                      completions.finished(QStringLiteral("update 1")));
        center.update(activity, lesson(QStringLiteral("Физика"), 400, 0.3),
                      completions.finished(QStringLiteral("update 2")));
        QTRY_COMPARE(completions.events.size(), 3);
        QCOMPARE(activity->id(), QStringLiteral("3")); // the newest update's
        // Id 2, answered to the overtaken first update, has been closed, leaving only the newest
        // open.
        QTRY_COMPARE(server->openNotifications(), QList<int>{3});

        center.end(activity, activity->content(), completions.finished(QStringLiteral("end")));
        QTRY_COMPARE(completions.events.size(), 4);
        // Ending closes id 3, so no notification of this lesson is left open.
        QTRY_VERIFY(server->openNotifications().isEmpty());
    }

    void bodyEscapedOnlyForMarkupServers_data()
    {
        // One row per server kind. The room carries markup characters, and only a server with
        // body-markup receives them escaped as entities.
        QTest::addColumn<QString>("capabilities");
        QTest::addColumn<QString>("body");
        QTest::newRow("plain text server")
            << QStringLiteral("body")
            << lessonUntil(600) + QStringLiteral(" · ещё 10 мин · \u2068<b>2</b> & \"A\"\u2069");
        QTest::newRow("markup server") << QStringLiteral("body,body-markup")
                                       << lessonUntil(600)
                + QStringLiteral(" · ещё 10 мин · \u2068&lt;b&gt;2&lt;/b&gt; &amp; &quot;A&quot;\u2069");
    }
    void bodyEscapedOnlyForMarkupServers()
    {
        QFETCH(QString, capabilities);
        QFETCH(QString, body);
        const auto server = startServer(capabilities);
        FreedesktopLiveStatusCenter center;
        QString error = QStringLiteral("not answered");
        // Title and room both hold markup-like text. error stays "not answered" until the started
        // callback sets it.
        center.request(lesson(QStringLiteral("<i>Алгебра</i>"), 600, 0.1, QStringLiteral("<b>2</b> & \"A\"")),
                       [&](const QString &e) { error = e; });
        QTRY_VERIFY(error.isEmpty());
        const auto notify = server->records(QStringLiteral("Notify")).value(0);
        QCOMPARE(notify.value(QStringLiteral("body")).toString(), body);
        // The summary is never escaped, on either kind of server.
        QCOMPARE(notify.value(QStringLiteral("summary")).toString(), QStringLiteral("<i>Алгебра</i>"));
    }

    // The summary is the title alone: NULs removed and cut when very long, but
    // not isolated (nothing of ours is around it). The room in the body is
    // composed with our words and set apart in isolates.
    void hostileTextsArriveWholeAndIsolated_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("body");
        // U+2068 is first strong isolate and U+2069 pop directional isolate, which enclose the
        // room; U+202E is right-to-left override.
        const QString fsi = QStringLiteral("\u2068");
        const QString pdi = QStringLiteral("\u2069");
        const QString rlo = QStringLiteral("\u202E");
        const QString lessonPart = lessonUntil(600) + QStringLiteral(" · ещё 10 мин · ");

        QTest::newRow("plain texts") << QStringLiteral("Алгебра") << QStringLiteral("204") << QStringLiteral("Алгебра")
                                     << lessonPart + fsi + QStringLiteral("204") + pdi;
        QTest::newRow("NULs in title and room")
            << QStringLiteral("Алг") + QChar(u'\0') + QStringLiteral("ебра") << QChar(u'\0') + QStringLiteral("204")
            << QStringLiteral("Алгебра") << lessonPart + fsi + QStringLiteral("204") + pdi;
        QTest::newRow("override in the title stays, unwrapped")
            << rlo + QStringLiteral("Алгебра") << QStringLiteral("204") << rlo + QStringLiteral("Алгебра")
            << lessonPart + fsi + QStringLiteral("204") + pdi;
        // The override is left open inside the room. The closing isolate after it ends its effect,
        // so it cannot reach text outside the room.
        QTest::newRow("unclosed override in the room")
            << QStringLiteral("Алгебра") << QStringLiteral("20") + rlo + QStringLiteral("4")
            << QStringLiteral("Алгебра") << lessonPart + fsi + QStringLiteral("20") + rlo + QStringLiteral("4") + pdi;
        // A 300-character title becomes 99 of those characters plus an ellipsis, 100 in all.
        QTest::newRow("very long title cut") << QString(300, u'ж') << QStringLiteral("204") << QString(99, u'ж') + u'…'
                                             << lessonPart + fsi + QStringLiteral("204") + pdi;
    }
    void hostileTextsArriveWholeAndIsolated()
    {
        QFETCH(QString, title);
        QFETCH(QString, room);
        QFETCH(QString, summary);
        QFETCH(QString, body);
        const auto server = startServer();
        FreedesktopLiveStatusCenter center;
        QString error = QStringLiteral("not answered");
        center.request(lesson(title, 600, 0.1, room), [&](const QString &e) { error = e; });
        QTRY_COMPARE(error, QString());
        const auto notify = server->records(QStringLiteral("Notify")).value(0);
        QCOMPARE(notify.value(QStringLiteral("summary")).toString(), summary);
        QCOMPARE(notify.value(QStringLiteral("body")).toString(), body);
    }

    // Made at start-up, the centre leaves the bus alone until it is first
    // used: the bus daemon holds no match rule of its connection (the server's
    // signals, its name's owner) before areActivitiesEnabled() is asked.
    void theBusIsAskedOnlyOnFirstUse()
    {
        const auto server = startServer();
        const QString connectionName = QStringLiteral("korvalo-first-use-bus");
        {
            // A connection of its own, so the match rules counted belong to this centre alone.
            const QDBusConnection bus
                = QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), connectionName);
            QVERIFY(bus.isConnected());
            // Asked on the bus's own connection: its answer comes after
            // everything the centre's connection sent before it.
            const auto matchRules = [&bus] {
                QDBusMessage call = QDBusMessage::createMethodCall(
                    QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                    QStringLiteral("org.freedesktop.DBus.Debug.Stats"), QStringLiteral("GetConnectionStats"));
                // Stats are asked for this connection's unique name.
                call << bus.baseService();
                const QDBusMessage reply = bus.call(call);
                // Gives -1 when the daemon does not answer the stats call or has no MatchRules
                // entry; the check on `before` turns that into a failure.
                if (reply.type() != QDBusMessage::ReplyMessage)
                    return -1;
                return qdbus_cast<QVariantMap>(reply.arguments().value(0))
                    .value(QStringLiteral("MatchRules"), -1)
                    .toInt();
            };
            const int before = matchRules();
            QVERIFY(before >= 0);

            FreedesktopLiveStatusCenter center(bus);
            // Lets any queued work of the constructor reach the bus before counting again.
            QCoreApplication::processEvents();
            QCOMPARE(matchRules(), before);

            // The first question adds match rules, so the count grows.
            QVERIFY(center.areActivitiesEnabled());
            QVERIFY(matchRules() > before);
        }
        // Dropped only after the inner scope has destroyed the centre and its copy of the
        // connection.
        QDBusConnection::disconnectFromBus(connectionName);
    }

    void followsTheServerComingAndGoing()
    {
        // Built before any server runs, so it starts disabled and must notice the server's name
        // appearing and going away on the bus.
        FreedesktopLiveStatusCenter center;
        QVERIFY(!center.areActivitiesEnabled());
        auto server = startServer();
        QTRY_VERIFY(center.areActivitiesEnabled());
        server->stop();
        QTRY_VERIFY(!center.areActivitiesEnabled());
    }

    void anActivatableServerCountsAndIsStartedByTheStart()
    {
        // A bus of its own whose only service is the stand-in, started on demand.
        QTemporaryDir dir;
        const QString peers = qEnvironmentVariable("KORVALO_PEERS_DIR");
        const QString record = dir.filePath(QStringLiteral("record.jsonl"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("services")));
        QFile service(dir.filePath(QStringLiteral("services/org.freedesktop.Notifications.service")));
        QVERIFY(service.open(QIODevice::WriteOnly));
        service.write(QStringLiteral("[D-BUS Service]\nName=org.freedesktop.Notifications\n"
                                     "Exec=/usr/bin/python3 %1/notification_server.py %2\n")
                          .arg(peers, record)
                          .toUtf8());
        service.close();
        QFile baseConfig(peers + QStringLiteral("/private-bus.conf"));
        QVERIFY(baseConfig.open(QIODevice::ReadOnly));
        QString config = QString::fromUtf8(baseConfig.readAll());
        // The private bus config gets the services directory added just before its closing tag.
        config.replace(QStringLiteral("</busconfig>"),
                       QStringLiteral("  <servicedir>%1</servicedir>\n</busconfig>")
                           .arg(dir.filePath(QStringLiteral("services"))));
        QFile configFile(dir.filePath(QStringLiteral("bus.conf")));
        QVERIFY(configFile.open(QIODevice::WriteOnly));
        configFile.write(config.toUtf8());
        configFile.close();

        QProcess daemon;
        // --print-address=1 writes the new bus's address to standard output, read as the first
        // line below; --nofork keeps the daemon as this QProcess's child.
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--config-file=") + configFile.fileName(), QStringLiteral("--nofork"),
                      QStringLiteral("--print-address=1")});
        QVERIFY(daemon.waitForReadyRead(5000));
        const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
        const QString connectionName = QStringLiteral("korvalo-activation-bus");
        {
            const QDBusConnection bus = QDBusConnection::connectToBus(address, connectionName);
            QVERIFY(bus.isConnected());
            FreedesktopLiveStatusCenter center(bus);
            // An activatable name counts as a server even though none runs yet.
            QVERIFY(center.areActivitiesEnabled());
            QVERIFY(!QFile::exists(record)); // nothing started just by asking

            std::optional<QString> error;
            center.request(lesson(QStringLiteral("Алгебра"), 600, 0.1), [&](const QString &e) { error = e; });
            QTRY_VERIFY_WITH_TIMEOUT(error.has_value(), 10000);
            QCOMPARE(*error, QString());
            QVERIFY(QFile::exists(record));
        }
        QDBusConnection::disconnectFromBus(connectionName);
        daemon.terminate(); // the activated stand-in leaves with its bus
        QVERIFY(daemon.waitForFinished(5000));
    }

    void withoutServerTheStartFailsWithAnError()
    {
        // No notification server is on the session bus here, so the centre starts disabled.
        FreedesktopLiveStatusCenter center;
        QVERIFY(!center.areActivitiesEnabled());
        std::optional<QString> error;
        const auto activity
            = center.request(lesson(QStringLiteral("Алгебра"), 600, 0.1), [&](const QString &e) { error = e; });
        QTRY_VERIFY(error.has_value());
        QVERIFY(!error->isEmpty());
        // A failed start leaves no id, yet end must still complete.
        QCOMPARE(activity->id(), QString());
        bool ended = false;
        center.end(activity, activity->content(), [&] { ended = true; });
        QTRY_VERIFY(ended);
    }

    void withoutSessionBusNothingIsEnabled()
    {
        // The path does not exist, so the connection never connects.
        const QDBusConnection noBus = QDBusConnection::connectToBus(
            QStringLiteral("unix:path=/nonexistent/korvalo-bus"), QStringLiteral("korvalo-no-bus"));
        QVERIFY(!noBus.isConnected());
        FreedesktopLiveStatusCenter center(noBus);
        QElapsedTimer elapsed;
        elapsed.start();
        QVERIFY(!center.areActivitiesEnabled());
        std::optional<QString> error;
        center.request(lesson(QStringLiteral("Алгебра"), 600, 0.1), [&](const QString &e) { error = e; });
        QVERIFY(!error.has_value()); // never answered from inside the call
        QTRY_VERIFY(error.has_value());
        QVERIFY(!error->isEmpty());
        // The failure has to come within half a second, without waiting out any bus timeout.
        QVERIFY(elapsed.elapsed() < 500);
        QDBusConnection::disconnectFromBus(QStringLiteral("korvalo-no-bus"));
    }
};

// Runs the cases without a GUI application; the bus calls need only the core event loop.
QTEST_GUILESS_MAIN(TestDesktopLiveStatus)
#include "test_desktop_live_status.moc"
