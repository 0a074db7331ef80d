// Another program that writes the settings file while a test's store watches
// it, as a second instance of the app or a sync tool would:
//
//   week_writer <settings file>          stores the bytes read from stdin as the week
//   week_writer --in-place <file>        writes stdin over the file itself, not by rename

#include "model/ScheduleStore.h"
#include "platform/desktop/IniSettingsStore.h"
#include "platform/desktop/StderrLog.h"
#include "platform/desktop/SystemClock.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return 2;
    const QByteArray bytes = input.readAll();

    if (args.size() == 2) {
        StderrLog log;
        SystemClock clock;
        IniSettingsStore settings(args.at(1), args.at(1) + QStringLiteral(".kept"), clock, log);
        return settings.setData(ScheduleStore::saveKey, bytes) ? 0 : 3;
    }
    if (args.size() == 3 && args.at(1) == QStringLiteral("--in-place")) {
        QFile file(args.at(2));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            return 3;
        return file.flush() ? 0 : 3;
    }
    std::fputs("usage: week_writer <settings file> | week_writer --in-place <file>  (bytes on stdin)\n", stderr);
    return 1;
}
