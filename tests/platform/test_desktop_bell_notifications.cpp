// Bell notifications: the in-app scheduler of one-shot alerts and their
// posting to a stand-in notification server on a private session bus.
#include "peers/StandInPeer.h"
#include "platform/desktop/DesktopNotificationCenter.h"
#include "platform/desktop/SystemClock.h"
#include "support/RecordingLog.h"
#include "tracking/NotificationPlan.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <ctime>
#include <limits>
#include <thread>

namespace {

// The id the server must receive both as the icon and as the desktop-entry hint.
const QString appId = QStringLiteral("io.github.korvalo.Korvalo");

// Builds a request due at `at`. The default body serves the cases that look only at titles.
NotificationRequest alert(const QString &identifier, const QString &title, Instant at,
                          const QString &body = QStringLiteral("Время отдыхать: 10 мин."))
{
    return NotificationRequest{identifier, title, body, at};
}

// Titles of every Notify the server recorded, in the order received. The cases compare this list
// to tell which alerts were posted and in what order.
QStringList summaries(const StandInPeer &server)
{
    QStringList titles;
    for (const auto &notify : server.records(QStringLiteral("Notify")))
        titles.append(notify.value(QStringLiteral("summary")).toString());
    return titles;
}

// What the permission answer said, and on which thread.
struct PermissionAnswer
{
    // Atomic so that the polling loop on the main thread sees the flag whichever thread runs the
    // callback; the thread field then tells which thread that was.
    std::atomic<bool> answered = false;
    bool granted = false;
    std::optional<QString> error;
    QThread *thread = nullptr;

    // Returns a callback that writes into this struct, so the struct must stay alive until the
    // answer has come. Each case keeps it on its own stack until it has checked answered.
    auto receiver()
    {
        return [this](bool g, const std::optional<QString> &e) {
            granted = g;
            error = e;
            thread = QThread::currentThread();
            // Stored last, so anyone who sees answered as true also sees the fields written before
            // it.
            answered = true;
        };
    }
};

// CPU time the calling thread used, in seconds.
double threadCpuSeconds()
{
    // CLOCK_THREAD_CPUTIME_ID counts only the calling thread, so work on other threads does not
    // show up. For example, 1 s and 500000000 ns give 1.5.
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// The main thread's CPU time while its event loop runs for a short while: a
// timer that keeps firing at once shows up as most of the window.
double cpuSecondsWhileIdling(int milliseconds)
{
    // Runs a nested event loop for the given time, ended by a single-shot timer. An idle loop uses
    // almost no CPU, so the cases below allow under 0.05 s of a 0.3 s window.
    const double before = threadCpuSeconds();
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    return threadCpuSeconds() - before;
}

// INT64_MAX as a double, about 9.22e18. Multiplied by 60, it is used below for intervals of
// INT64_MAX minutes.
constexpr double int64Max = double(std::numeric_limits<qint64>::max());
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// A fresh id is needed so that the plan's "start_" identifiers can be told apart and renamed. Room
// and icon stay default.
ScheduleItem lessonItem(const QString &title, qint64 minutes)
{
    ScheduleItem item;
    item.id = QUuid::createUuid();
    item.type = ScheduleType::Lesson;
    item.title = title;
    item.durationMinutes = minutes;
    return item;
}

} // namespace

class TestDesktopBellNotifications : public QObject
{
    Q_OBJECT

private:
    // Due times are placed a few hundredths of a second ahead on this clock, because the centre's
    // kernel timer follows real time.
    SystemClock m_realClock;
    // Shared by every case, so the cases that count dropped-alert lines clear it first.
    RecordingLog m_log;

    // Starts a new notification server for each case. Its capabilities are a comma list such as
    // "body,body-markup,sound". Each case holds the pointer for its whole body so that Notify
    // calls land in that server's records.
    std::unique_ptr<StandInPeer> startServer(const QString &capabilities = QStringLiteral("body"))
    {
        return StandInPeer::notificationServer(capabilities);
    }

    // The instant `seconds` from now on the real clock, which the kernel timer follows.
    Instant in(double seconds) const { return m_realClock.now().addingTimeInterval(seconds); }

private Q_SLOTS:
    void initTestCase()
    {
        // The wrapper script provides the private buses and sets this variable; without it the
        // check stops with a hint naming the script.
        QVERIFY2(qEnvironmentVariableIsSet("KORVALO_PEERS_DIR"),
                 "run this test through tests/platform/peers/with_private_buses.py");
        QVERIFY(QDBusConnection::sessionBus().isConnected());
    }

    void dueAlertsArePostedInTimeWithExactTextsAndSound()
    {
        const auto server = startServer();
        DesktopNotificationCenter center(m_log);

        QElapsedTimer sinceAdd;
        // Measures that the first alert was not posted early. It is added 50 ms ahead and must
        // arrive at least 45 ms later, which leaves 5 ms of slack.
        sinceAdd.start();
        const NotificationRequest endOfDay
            = alert(QStringLiteral("end_all"), QStringLiteral("Расписание завершено!"), in(3600),
                    QStringLiteral("Все уроки и перемены на сегодня закончились. Ура!"));
        center.add(endOfDay);
        center.add(alert(QStringLiteral("start_A"), QStringLiteral("Начался урок: Алгебра"), in(0.05),
                         QStringLiteral("Кабинет: 204 (Длительность: 45 мин.)")));
        // Pending identifiers are in due order: start_A (50 ms away) comes before end_all (an hour
        // away), even though end_all was added first.
        QCOMPARE(center.pendingIdentifiers(), (QStringList{QStringLiteral("start_A"), QStringLiteral("end_all")}));

        QTRY_COMPARE(server->records(QStringLiteral("Notify")).size(), 1);
        QVERIFY2(sinceAdd.elapsed() >= 45, qPrintable(QString::number(sinceAdd.elapsed())));
        // Once posted, an alert leaves the pending list.
        QCOMPARE(center.pendingIdentifiers(), QStringList{QStringLiteral("end_all")});
        // The day's end brought near only now: two bells due together would
        // leave only the later one (see aStoppedProcessWakesToTheLatestBellOnly).
        NotificationRequest soonEnd = endOfDay;
        // Adding it again under the same identifier moves the day's end from an hour away to 100
        // ms away.
        soonEnd.at = in(0.1);
        center.add(soonEnd);
        QTRY_COMPARE(server->records(QStringLiteral("Notify")).size(), 2);
        QVERIFY(center.pendingIdentifiers().isEmpty());

        const auto notifies = server->records(QStringLiteral("Notify"));
        const QJsonObject hints{
            {QStringLiteral("urgency"), QJsonArray{QStringLiteral("y"), 1}},
            {QStringLiteral("sound-name"), QJsonArray{QStringLiteral("s"), QStringLiteral("message-new-instant")}},
            {QStringLiteral("desktop-entry"), QJsonArray{QStringLiteral("s"), appId}},
        };
        // The full first call: id 1 returned by the server, replacesId 0 for a new notification, a
        // default action, and expireTimeout -1, which leaves the display time to the server.
        const QJsonObject expectedFirst{
            {QStringLiteral("method"), QStringLiteral("Notify")},
            {QStringLiteral("id"), 1},
            {QStringLiteral("appName"), QStringLiteral("Vantik")},
            {QStringLiteral("replacesId"), 0},
            {QStringLiteral("appIcon"), appId},
            {QStringLiteral("summary"), QStringLiteral("Начался урок: Алгебра")},
            {QStringLiteral("body"), QStringLiteral("Кабинет: 204 (Длительность: 45 мин.)")},
            {QStringLiteral("actions"), QJsonArray{QStringLiteral("default"), QStringLiteral("Открыть")}},
            {QStringLiteral("hints"), hints},
            {QStringLiteral("expireTimeout"), -1},
        };
        QCOMPARE(notifies[0], expectedFirst);
        QCOMPARE(notifies[1].value(QStringLiteral("summary")).toString(), QStringLiteral("Расписание завершено!"));
        QCOMPARE(notifies[1].value(QStringLiteral("body")).toString(),
                 QStringLiteral("Все уроки и перемены на сегодня закончились. Ура!"));
        // The day's end carries the same hints as a lesson's start.
        QCOMPARE(notifies[1].value(QStringLiteral("hints")).toObject(), hints);
    }

    void addingAPendingIdentifierReplacesIt()
    {
        const auto server = startServer();
        DesktopNotificationCenter center(m_log);
        center.add(alert(QStringLiteral("start_A"), QStringLiteral("старое"), in(0.05)));
        // The second add replaces both the title and the time of the first. Only "новое" is
        // posted, so the old entry never fired; the marker 200 ms out shows that nothing else is
        // still due.
        center.add(alert(QStringLiteral("start_A"), QStringLiteral("новое"), in(0.1)));
        center.add(alert(QStringLiteral("marker"), QStringLiteral("метка"), in(0.2)));
        QCOMPARE(center.pendingIdentifiers(), (QStringList{QStringLiteral("start_A"), QStringLiteral("marker")}));
        QTRY_COMPARE(summaries(*server).size(), 2);
        QCOMPARE(summaries(*server), (QStringList{QStringLiteral("новое"), QStringLiteral("метка")}));
    }

    void removeAllCancelsEveryPendingAlert()
    {
        const auto server = startServer();
        DesktopNotificationCenter center(m_log);
        center.add(alert(QStringLiteral("start_A"), QStringLiteral("первое"), in(0.05)));
        center.add(alert(QStringLiteral("end_all"), QStringLiteral("второе"), in(0.1)));
        // Both alerts are cancelled before either is due.
        center.removeAllPendingNotificationRequests();
        QVERIFY(center.pendingIdentifiers().isEmpty());
        // A later alert proves the cancelled ones, due earlier, never came.
        center.add(alert(QStringLiteral("marker"), QStringLiteral("метка"), in(0.2)));
        QTRY_COMPARE(summaries(*server).size(), 1);
        QCOMPARE(summaries(*server), QStringList{QStringLiteral("метка")});
    }

    // An instant already past when the alert is added (the plan was made a
    // moment before, or the machine slept in between) is due at once and
    // judged as any late alert: shown while fresh, else dropped with a line.
    void anAlertWhoseMomentPassedIsJudgedAtOnce_data()
    {
        // The kind is kept as an int in the data and cast back to AlertKind in the case.
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("secondsAgo");
        QTest::addColumn<bool>("shown");
        const int bell = int(AlertKind::Bell);
        const int reminder = int(AlertKind::Reminder);
        // Bells are shown 5 s late and dropped 120 s late. Reminders are shown 5 s late but
        // already dropped 30 s late. A notice is shown even an hour late.
        QTest::newRow("bell a few seconds past: shown") << bell << 5.0 << true;
        QTest::newRow("bell a hair past: shown") << bell << 0.001 << true;
        QTest::newRow("bell two minutes past: dropped") << bell << 120.0 << false;
        QTest::newRow("reminder a few seconds past: shown") << reminder << 5.0 << true;
        QTest::newRow("reminder half a minute past: dropped") << reminder << 30.0 << false;
        QTest::newRow("notice an hour past: shown") << int(AlertKind::Notice) << 3600.0 << true;
    }
    void anAlertWhoseMomentPassedIsJudgedAtOnce()
    {
        QFETCH(int, kind);
        QFETCH(double, secondsAgo);
        QFETCH(bool, shown);
        const auto server = startServer();
        DesktopNotificationCenter center(m_log);
        // Cleared so that the line count covers only this case.
        m_log.clear();
        // A negative interval puts the due moment in the past.
        NotificationRequest past = alert(QStringLiteral("start_A"), QStringLiteral("просрочено"), in(-secondsAgo));
        past.kind = AlertKind(kind);
        center.add(past);
        // A later alert shows when the past one has been judged.
        center.add(alert(QStringLiteral("marker"), QStringLiteral("метка"), in(0.2)));
        QTRY_VERIFY(summaries(*server).contains(QStringLiteral("метка")));
        QCOMPARE(summaries(*server),
                 shown ? (QStringList{QStringLiteral("просрочено"), QStringLiteral("метка")})
                       : QStringList{QStringLiteral("метка")});
        // A dropped alert writes exactly one log line, starting with its identifier and "(due "; a
        // shown one writes none.
        QCOMPARE(m_log.lines().size(), shown ? 0 : 1);
        if (!shown)
            QVERIFY2(m_log.lines()[0].startsWith(QStringLiteral("Dropped a late notification: start_A (due ")),
                     qPrintable(m_log.lines()[0]));
    }

    void aStoppedProcessWakesToTheLatestBellOnly()
    {
        // Added 200 s ago as a day with a reminder, then nothing ran until now
        // (the process was stopped): two breaks began 150 s and 40 s ago, the
        // reminder for the next lesson was due 40 s ago.
        const auto server = startServer();
        // The alerts are added with due times already 150 s and 40 s in the past, which is what a
        // process finds when it wakes after being stopped.
        DesktopNotificationCenter center(m_log);
        m_log.clear();
        NotificationRequest reminder = alert(QStringLiteral("soon_C"), QStringLiteral("Через 1 мин: Урок3"), in(-40));
        reminder.kind = AlertKind::Reminder;
        center.add(alert(QStringLiteral("start_A"), QStringLiteral("Началась перемена!"), in(-150)));
        center.add(reminder);
        center.add(alert(QStringLiteral("start_B"), QStringLiteral("Началась перемена!"), in(-40),
                         QStringLiteral("последняя")));
        // Only one of the three overdue alerts is posted: start_B, recognised by its body
        // "последняя". The marker then shows that no more posts follow.
        QTRY_COMPARE(summaries(*server).size(), 1);
        center.add(alert(QStringLiteral("marker"), QStringLiteral("метка"), in(0.1)));
        QTRY_COMPARE(summaries(*server).size(), 2);
        const auto notifies = server->records(QStringLiteral("Notify"));
        QCOMPARE(notifies[0].value(QStringLiteral("body")).toString(), QStringLiteral("последняя"));
        QCOMPARE(summaries(*server), (QStringList{QStringLiteral("Началась перемена!"), QStringLiteral("метка")}));
        // Both of the others are logged as dropped, start_A first and then soon_C.
        QCOMPARE(m_log.lines().size(), 2);
        QVERIFY2(m_log.lines()[0].startsWith(QStringLiteral("Dropped a late notification: start_A (due 15")),
                 qPrintable(m_log.lines()[0]));
        QVERIFY2(m_log.lines()[1].startsWith(QStringLiteral("Dropped a late notification: soon_C (due 4")),
                 qPrintable(m_log.lines()[1]));
    }

    void alertsAddedFromAnotherThreadArePosted()
    {
        // Scheduling is safe from any thread; posting stays on the centre's own.
        const auto server = startServer();
        DesktopNotificationCenter center(m_log);
        // Both calls run on a worker thread that has finished before the event loop runs again.
        // The post must still arrive, and only once.
        std::thread worker([&] {
            center.removeAllPendingNotificationRequests();
            center.add(alert(QStringLiteral("start_A"), QStringLiteral("из потока"), in(0.05)));
        });
        worker.join();
        QTRY_COMPARE(summaries(*server), QStringList{QStringLiteral("из потока")});
    }

    // An alert the kernel timer cannot hold (after 2262, or no number at all)
    // is not scheduled: arming for it used to overflow time_t, fire at once
    // and re-arm, keeping a core busy for as long as tracking ran.
    void alertsBeyondTheTimerAreNeverArmed_data()
    {
        QTest::addColumn<double>("interval");
        // Intervals in seconds from now.
        QTest::newRow("INT64_MAX minutes") << int64Max * 60;
        QTest::newRow("INT64_MAX seconds") << int64Max;
        // INT64_MAX nanoseconds is 9223372036.85 s after the Unix epoch. Subtracting now gives an
        // interval that lands on the whole second just after it.
        QTest::newRow("just past the timer's last second") << 9223372037.0 - m_realClock.now().unixSeconds();
        QTest::newRow("1e300 seconds") << 1e300;
        QTest::newRow("largest double") << std::numeric_limits<double>::max();
        QTest::newRow("infinity") << inf;
        QTest::newRow("not a number") << notANumber;
    }
    void alertsBeyondTheTimerAreNeverArmed()
    {
        QFETCH(double, interval);
        DesktopNotificationCenter center(m_log);
        center.add(alert(QStringLiteral("end_all"), QStringLiteral("никогда"), in(interval)));
        // Such an alert is not even listed as pending, and a nullopt from armedUnixSeconds means
        // no timer was set for it.
        QCOMPARE(center.pendingIdentifiers(), QStringList());
        QCOMPARE(center.armedUnixSeconds(), std::nullopt);
        // A timer armed at an overflowed time would fire again and again; 300 ms of idling must
        // use under 50 ms of CPU.
        const double cpu = cpuSecondsWhileIdling(300);
        QVERIFY2(cpu < 0.05, qPrintable(QString::number(cpu)));
    }

    // A day whose items reach past every timer: the bells that can come are
    // armed for the earliest of them, the others are left out, and the event
    // loop stays idle.
    void aDayReachingPastTheTimerArmsOnlyWhatCanCome_data()
    {
        // The start of the second lesson in seconds from now, its length in seconds, and the
        // identifiers expected to stay pending.
        QTest::addColumn<double>("secondsToLongStart");
        QTest::addColumn<double>("longEndOffset");
        QTest::addColumn<QStringList>("pending");
        // The second lesson starts in an hour and lasts INT64_MAX minutes.
        QTest::newRow("endless lesson") << 3600.0 << int64Max * 60
                                        << QStringList{QStringLiteral("start_1"), QStringLiteral("start_2")};
        QTest::newRow("start far in the future, still armable")
            << 5e9 - m_realClock.now().unixSeconds() << 60.0
            << QStringList{QStringLiteral("start_1"), QStringLiteral("start_2"), QStringLiteral("end_all")};
        // From this start on, neither start_2 nor the end of the day that follows it can be armed;
        // only the first lesson's start stays.
        QTest::newRow("start beyond the timer") << 1e12 << 60.0 << QStringList{QStringLiteral("start_1")};
        QTest::newRow("start at infinity") << inf << 60.0 << QStringList{QStringLiteral("start_1")};
        QTest::newRow("start not a number") << notANumber << 60.0 << QStringList{QStringLiteral("start_1")};
    }
    void aDayReachingPastTheTimerArmsOnlyWhatCanCome()
    {
        QFETCH(double, secondsToLongStart);
        QFETCH(double, longEndOffset);
        QFETCH(QStringList, pending);
        const Instant now = m_realClock.now();
        DesktopNotificationCenter center(m_log);

        // The first lesson runs from 1800 s to 4500 s from now, so its start, 30 min ahead, is the
        // earliest bell.
        ScheduleItem first = lessonItem(QStringLiteral("Алгебра"), 45);
        ScheduleItem endless = lessonItem(QStringLiteral("Бесконечность"), std::numeric_limits<qint64>::max());
        const Instant longStart = now.addingTimeInterval(secondsToLongStart);
        const QList<TimeRangeItem> timeline{
            TimeRangeItem{first, now.addingTimeInterval(1800), now.addingTimeInterval(4500)},
            TimeRangeItem{endless, longStart, longStart.addingTimeInterval(longEndOffset)},
        };
        for (const NotificationRequest &request : notificationPlan(timeline, now)) {
            NotificationRequest renamed = request;
            // The plan names starts as "start_" plus the item's canonical id. Renaming them to
            // start_1 and start_2 lets the expected lists avoid the random ids; other identifiers
            // such as end_all pass through unchanged.
            renamed.identifier = request.identifier == QStringLiteral("start_") + canonicalUuidText(first.id)
                ? QStringLiteral("start_1")
                : request.identifier == QStringLiteral("start_") + canonicalUuidText(endless.id)
                ? QStringLiteral("start_2")
                : request.identifier;
            center.add(renamed);
        }
        QCOMPARE(center.pendingIdentifiers(), pending);
        const std::optional<double> armed = center.armedUnixSeconds();
        QVERIFY(armed.has_value());
        // The timer is armed at the first lesson's start, to within 5 s.
        QVERIFY2(std::abs(*armed - now.addingTimeInterval(1800).unixSeconds()) < 5,
                 qPrintable(QString::number(*armed)));
        const double cpu = cpuSecondsWhileIdling(300);
        QVERIFY2(cpu < 0.05, qPrintable(QString::number(cpu)));
    }

    // A lesson's bell from the plan to the server: the user's title and room
    // lose their NULs (which would end the D-Bus string and the duration with
    // it), are cut when very long and set apart in isolates from our words.
    void hostileTextsArriveWholeAndIsolated_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("body");
        // FSI (U+2068) and PDI (U+2069) are the isolate marks put around user text. RLO (U+202E)
        // and LRI (U+2066) appear only in the hostile inputs.
        const QString fsi = QStringLiteral("\u2068");
        const QString pdi = QStringLiteral("\u2069");
        const QString rlo = QStringLiteral("\u202E");
        const QString lri = QStringLiteral("\u2066");
        const QString duration = QStringLiteral(" (Длительность: 45 мин.)");
        const QString started = QStringLiteral("Начался урок: ");

        QTest::newRow("plain texts") << QStringLiteral("Химия") << QStringLiteral("3-12")
                                     << started + fsi + QStringLiteral("Химия") + pdi
                                     << QStringLiteral("Кабинет: ") + fsi + QStringLiteral("3-12") + pdi + duration;
        // NULs are removed and the text around them joined, so "Хи\0мия" gives "Химия" and "3\0
        // 12" gives "312". The duration after the room survives.
        QTest::newRow("NULs in title and room")
            << QStringLiteral("Хи") + QChar(u'\0') + QStringLiteral("мия")
            << QStringLiteral("3") + QChar(u'\0') + QStringLiteral("12")
            << started + fsi + QStringLiteral("Химия") + pdi
            << QStringLiteral("Кабинет: ") + fsi + QStringLiteral("312") + pdi + duration;
        // A room made only of a NUL becomes an empty isolate.
        QTest::newRow("room that is only a NUL")
            << QStringLiteral("Химия") << QString(QChar(u'\0')) << started + fsi + QStringLiteral("Химия") + pdi
            << QStringLiteral("Кабинет: ") + fsi + pdi + duration;
        // The override is kept, but it is closed by the added PDI, so it cannot reach the duration
        // text that follows.
        QTest::newRow("unclosed right-to-left override in the room")
            << QStringLiteral("Химия") << rlo + QStringLiteral("204") << started + fsi + QStringLiteral("Химия") + pdi
            << QStringLiteral("Кабинет: ") + fsi + rlo + QStringLiteral("204") + pdi + duration;
        // The stray PDI is removed so that it cannot close the added isolate early; the override
        // after it stays inside.
        QTest::newRow("stray isolate closer before an override")
            << QStringLiteral("Химия") << QStringLiteral("204") + pdi + rlo
            << started + fsi + QStringLiteral("Химия") + pdi
            << QStringLiteral("Кабинет: ") + fsi + QStringLiteral("204") + rlo + pdi + duration;
        // An isolate left open in the title gets its own PDI before the closing one, which gives
        // two PDIs in a row.
        QTest::newRow("isolate opened in the title and never closed")
            << QStringLiteral("Хим") + lri + QStringLiteral("ия") << QStringLiteral("1")
            << started + fsi + QStringLiteral("Хим") + lri + QStringLiteral("ия") + pdi + pdi
            << QStringLiteral("Кабинет: ") + fsi + QStringLiteral("1") + pdi + duration;
        QTest::newRow("Hebrew title") << QStringLiteral("כימיה") << QStringLiteral("204")
                                      << started + fsi + QStringLiteral("כימיה") + pdi
                                      << QStringLiteral("Кабинет: ") + fsi + QStringLiteral("204") + pdi + duration;
        // 100 characters pass whole. Longer texts are cut to 99 plus "…": 5000 'я' and 150 '7'
        // both become 99 plus the ellipsis.
        QTest::newRow("title of exactly the longest length")
            << QString(100, u'я') << QStringLiteral("204") << started + fsi + QString(100, u'я') + pdi
            << QStringLiteral("Кабинет: ") + fsi + QStringLiteral("204") + pdi + duration;
        QTest::newRow("very long title and room cut")
            << QString(5000, u'я') << QString(150, u'7') << started + fsi + QString(99, u'я') + u'…' + pdi
            << QStringLiteral("Кабинет: ") + fsi + QString(99, u'7') + u'…' + pdi + duration;
        // Each letter keeps its combining accent: 150 pairs of е and U+0301 become 99 pairs plus
        // "…".
        QTest::newRow("long title of accented letters cut between letters")
            << QStringLiteral("е\u0301").repeated(150) << QStringLiteral("204")
            << started + fsi + QStringLiteral("е\u0301").repeated(99) + u'…' + pdi
            << QStringLiteral("Кабинет: ") + fsi + QStringLiteral("204") + pdi + duration;
        // Each emoji is a surrogate pair. 101 of them become 99 whole pictures plus "…", with no
        // half pair left behind.
        QTest::newRow("long title of emoji cut between pictures")
            << QStringLiteral("😀").repeated(101) << QStringLiteral("204")
            << started + fsi + QStringLiteral("😀").repeated(99) + u'…' + pdi
            << QStringLiteral("Кабинет: ") + fsi + QStringLiteral("204") + pdi + duration;
    }
    void hostileTextsArriveWholeAndIsolated()
    {
        QFETCH(QString, title);
        QFETCH(QString, room);
        QFETCH(QString, summary);
        QFETCH(QString, body);
        const auto server = startServer();
        const Instant now = m_realClock.now();
        DesktopNotificationCenter center(m_log);
        const ScheduleItem lesson
            = ScheduleItem::create(ScheduleType::Lesson, title, room, 45, QStringLiteral("book.fill"));
        const QList<TimeRangeItem> timeline{
            TimeRangeItem{lesson, now.addingTimeInterval(0.05), now.addingTimeInterval(0.05 + 45 * 60)}};
        // A lesson 50 ms away, so its start bell falls due almost at once.
        const QList<NotificationRequest> plan = notificationPlan(timeline, now);
        QVERIFY(!plan.isEmpty());
        center.add(plan.constFirst()); // the lesson's start
        QTRY_COMPARE(server->records(QStringLiteral("Notify")).size(), 1);
        const auto notify = server->records(QStringLiteral("Notify"))[0];
        QCOMPARE(notify.value(QStringLiteral("summary")).toString(), summary);
        QCOMPARE(notify.value(QStringLiteral("body")).toString(), body);
    }

    void bodyEscapedOnlyForMarkupServers_data()
    {
        QTest::addColumn<QString>("capabilities");
        QTest::addColumn<QString>("body");
        // A server listing only "body" receives the text as given. One that also lists body-markup
        // receives &, <, >, " and ' as entities. The summary is unescaped for both.
        QTest::newRow("plain text server")
            << QStringLiteral("body") << QStringLiteral("<b>Алгебра</b> & <a href=\"x\">'Каб'</a>");
        QTest::newRow("markup server")
            << QStringLiteral("body,body-markup,sound")
            << QStringLiteral("&lt;b&gt;Алгебра&lt;/b&gt; &amp; &lt;a href=&quot;x&quot;&gt;&apos;Каб&apos;&lt;/a&gt;");
    }
    void bodyEscapedOnlyForMarkupServers()
    {
        QFETCH(QString, capabilities);
        QFETCH(QString, body);
        const auto server = startServer(capabilities);
        DesktopNotificationCenter center(m_log);
        center.add(alert(QStringLiteral("start_A"), QStringLiteral("Начался урок: <b>Алгебра</b>"), in(0.05),
                         QStringLiteral("<b>Алгебра</b> & <a href=\"x\">'Каб'</a>")));
        QTRY_COMPARE(server->records(QStringLiteral("Notify")).size(), 1);
        const auto notify = server->records(QStringLiteral("Notify"))[0];
        QCOMPARE(notify.value(QStringLiteral("body")).toString(), body);
        QCOMPARE(notify.value(QStringLiteral("summary")).toString(), QStringLiteral("Начался урок: <b>Алгебра</b>"));
    }

    void permissionGrantedWhenAServerAnswers()
    {
        const auto server = startServer();
        DesktopNotificationCenter center(m_log);
        PermissionAnswer answer;
        center.requestAuthorization(answer.receiver());
        QVERIFY(!answer.answered); // never inside the call
        QTRY_VERIFY(answer.answered);
        QVERIFY(answer.granted);
        QCOMPARE(answer.error, std::nullopt);
        // The callback runs on the application's main thread even though the answer comes off the
        // bus.
        QCOMPARE(answer.thread, QCoreApplication::instance()->thread());
        // The grant comes from one GetServerInformation call to the server.
        QCOMPARE(server->records(QStringLiteral("GetServerInformation")).size(), 1);
    }

    // Making the centre asks the bus nothing about the server (who owns its
    // name, who can be started), so the program's start does not wait on the
    // bus; the first question about permission does ask.
    void theBusIsAskedOnlyOnFirstUse()
    {
        const auto server = startServer();
        QProcess monitor;
        monitor.start(
            QStringLiteral("dbus-monitor"),
            {QStringLiteral("--session"), QStringLiteral("type='method_call',interface='org.freedesktop.DBus'")});
        QVERIFY2(monitor.waitForStarted(), "dbus-monitor is needed for this case");
        const auto stopMonitor = qScopeGuard([&monitor] {
            monitor.kill();
            monitor.waitForFinished();
        });
        QByteArray seen;
        // Names only this test asks about mark the stretches of the monitor's output.
        const auto askAndSee = [&](const QString &marker) {
            // Asking about a name that only this case uses puts that name in the monitor's output.
            // Once the name is seen, every message before it has been read.
            QDBusConnection::sessionBus().interface()->isServiceRegistered(marker);
            seen += monitor.readAllStandardOutput();
            return seen.contains(marker.toUtf8());
        };
        QTRY_VERIFY(askAndSee(QStringLiteral("io.github.korvalo.Before")));
        // The output from this point on covers only the making of the centre.
        const qsizetype before = seen.size();

        auto center = std::make_unique<DesktopNotificationCenter>(m_log);
        // Lets any work the constructor queued run before the next marker closes the stretch.
        QCoreApplication::processEvents();
        QTRY_VERIFY(askAndSee(QStringLiteral("io.github.korvalo.Made")));
        const QByteArray whileMaking = seen.mid(before);
        QVERIFY2(!whileMaking.contains("member=ListActivatableNames"), whileMaking.constData());
        // Who owns the server's name (NameHasOwner's one argument).
        QVERIFY2(!whileMaking.contains("string \"org.freedesktop.Notifications\""), whileMaking.constData());

        PermissionAnswer answer;
        center->requestAuthorization(answer.receiver());
        QTRY_VERIFY(answer.answered);
        QTRY_VERIFY(askAndSee(QStringLiteral("io.github.korvalo.Used")));
        // After the first permission request, both the list of activatable names and a query
        // naming org.freedesktop.Notifications appear in the output.
        QVERIFY2(seen.contains("member=ListActivatableNames"), seen.constData());
        QVERIFY2(seen.contains("string \"org.freedesktop.Notifications\""), seen.constData());
    }

    void permissionRefusedWithAnErrorWithoutServer_data()
    {
        QTest::addColumn<bool>("busConnected");
        QTest::newRow("bus without server") << true;
        QTest::newRow("no session bus") << false;
    }
    void permissionRefusedWithAnErrorWithoutServer()
    {
        QFETCH(bool, busConnected);
        // The bus path does not exist, so the connection made under the name "korvalo-no-bus" is
        // not connected. That name is disconnected again at the end of the case.
        const QDBusConnection bus = busConnected
            ? QDBusConnection::sessionBus()
            : QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/korvalo-bus"),
                                            QStringLiteral("korvalo-no-bus"));
        QCOMPARE(bus.isConnected(), busConnected);
        // Here the centre is given the bus explicitly instead of the session bus.
        DesktopNotificationCenter center(m_log, bus);
        PermissionAnswer answer;
        center.requestAuthorization(answer.receiver());
        QVERIFY(!answer.answered); // never inside the call, not even a refusal known at once
        QTRY_VERIFY(answer.answered);
        QVERIFY(!answer.granted);
        QVERIFY(answer.error.has_value());
        QVERIFY(!answer.error->isEmpty());
        // Even a refusal is delivered later and on the main thread.
        QCOMPARE(answer.thread, QCoreApplication::instance()->thread());
        if (!busConnected)
            QDBusConnection::disconnectFromBus(QStringLiteral("korvalo-no-bus"));
    }
};

QTEST_GUILESS_MAIN(TestDesktopBellNotifications)
#include "test_desktop_bell_notifications.moc"
