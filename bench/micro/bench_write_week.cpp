// Writes a full week into a settings file the way the app stores it:
//   bench_write_week FILE ITEMS_PER_DAY [MONDAY_ITEMS [FIRST_TITLE_LENGTH]]
// MONDAY_ITEMS gives Monday (the day shown at start) a length of its own;
// FIRST_TITLE_LENGTH replaces the title of Monday's first item by that many
// letters.
#include "BenchWeek.h"

#include "model/ScheduleJson.h"
#include "model/ScheduleStore.h"
#include "platform/desktop/IniSettingsStore.h"
#include "platform/desktop/StderrLog.h"
#include "platform/desktop/SystemClock.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: bench_write_week FILE ITEMS_PER_DAY [MONDAY_ITEMS [FIRST_TITLE_LENGTH]]\n");
        return 2;
    }
    Week week = benchWeek(std::atoi(argv[2]));
    if (argc >= 4)
        week.first() = benchDay(0, std::atoi(argv[3]));
    if (argc >= 5 && !week.first().items.isEmpty())
        week.first().items.first().title = QString(qsizetype(std::atoll(argv[4])), u'я');
    const ScheduleJson::EncodeResult encoded = ScheduleJson::encodeWeek(week);
    if (!encoded.bytes) {
        std::fprintf(stderr, "bench_write_week: %s\n", qPrintable(encoded.error));
        return 1;
    }
    StderrLog log;
    SystemClock clock;
    const QString file = QString::fromLocal8Bit(argv[1]);
    IniSettingsStore settings(file, file + QStringLiteral(".kept"), clock, log);
    return settings.setData(ScheduleStore::saveKey, *encoded.bytes) ? 0 : 1;
}
