// Another instance of the app for the settings tests, so two can write one file
// at once:
//
//   ini_settings_writer grow <file> <key> <n>    saves n texts of growing length under key

#include "platform/desktop/IniSettingsStore.h"
#include "platform/desktop/StderrLog.h"
#include "platform/desktop/SystemClock.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    StderrLog log;
    SystemClock clock;

    if (args.size() == 5 && args.at(1) == QStringLiteral("grow")) {
        IniSettingsStore store(args.at(2), args.at(2) + QStringLiteral(".kept"), clock, log);
        const int count = args.at(4).toInt();
        for (int n = 1; n <= count; ++n) {
            if (!store.setString(args.at(3), QString(n, QLatin1Char('x'))))
                return 2;
        }
        return 0;
    }
    std::fputs("usage: ini_settings_writer grow <file> <key> <count>\n", stderr);
    return 1;
}
