// A second process for the settings tests: writes through IniSettingsStore until
// it is killed or done, so tests can kill it mid-write or run two at once.
//
//   ini_settings_writer weeks <file>             saves ever different weeks forever;
//                                                prints "ready" after the first save
//   ini_settings_writer grow <file> <key> <n>    saves n texts of growing length under key

#include "model/ScheduleJson.h"
#include "platform/desktop/IniSettingsStore.h"
#include "platform/desktop/StderrLog.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

// Week number n: 1 + n % 5 days with n % 4 items each, so size and content vary.
Week weekNumber(qint64 n)
{
    Week week;
    for (qint64 day = 0; day <= n % 5; ++day) {
        DaySchedule schedule{day, Instant{double(n) * 0.25 - 62135565000.0}, {}};
        for (qint64 i = 0; i < n % 4; ++i) {
            schedule.items.append(ScheduleItem::create(ScheduleType::Lesson,
                                                       QStringLiteral("Урок %1.%2").arg(n).arg(i),
                                                       QStringLiteral("каб. %1").arg(i), n, QStringLiteral("book.fill")));
        }
        week.append(schedule);
    }
    return week;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    StderrLog log;

    if (args.size() == 3 && args.at(1) == QStringLiteral("weeks")) {
        IniSettingsStore store(args.at(2), log);
        for (qint64 n = 1;; ++n) {
            if (!store.setData(QStringLiteral("weekly_schedule_v1"), *ScheduleJson::encodeWeek(weekNumber(n)).bytes))
                return 2;
            if (n == 1) {
                std::puts("ready");
                std::fflush(stdout);
            }
        }
    }
    if (args.size() == 5 && args.at(1) == QStringLiteral("grow")) {
        IniSettingsStore store(args.at(2), log);
        const int count = args.at(4).toInt();
        for (int n = 1; n <= count; ++n) {
            if (!store.setString(args.at(3), QString(n, QLatin1Char('x'))))
                return 2;
        }
        return 0;
    }
    std::fputs("usage: ini_settings_writer weeks <file> | grow <file> <key> <count>\n", stderr);
    return 1;
}
