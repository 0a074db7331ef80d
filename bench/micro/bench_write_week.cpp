// Writes a full week into a settings file the way the app stores it:
//   bench_write_week FILE ITEMS_PER_DAY
#include "BenchWeek.h"

#include "model/ScheduleJson.h"
#include "model/ScheduleStore.h"
#include "platform/desktop/IniSettingsStore.h"
#include "platform/desktop/StderrLog.h"
#include "platform/desktop/SystemClock.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_write_week FILE ITEMS_PER_DAY\n");
        return 2;
    }
    const ScheduleJson::EncodeResult encoded = ScheduleJson::encodeWeek(benchWeek(std::atoi(argv[2])));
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
