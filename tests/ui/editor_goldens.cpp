// The editor drawn in a few states and compared pixel by pixel with the PNG
// files kept in tests/ui/goldens. It proves that a week drawn without any of
// the later additions switched on (the times on the cards off) looks exactly
// as it did when the files were made.
//
// Usage: korvalo_editor_goldens [--update]
//   --update   writes the drawn screens over the kept files (review the
//              difference in git before committing them).
// A screen that differs is saved beside the failure report with an image of
// the differing pixels (red on a faded copy of the kept screen).
#include "UiFixture.h"

#include "AppFonts.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickWindow>
#include <QTextStream>

#include <functional>

Q_IMPORT_QML_PLUGIN(KorvaloPlugin)

namespace {

QVariantMap lesson(const QString &title, const QString &room, int minutes, const QString &icon)
{
    QVariantMap item{
        {QStringLiteral("title"), title}, {QStringLiteral("minutes"), minutes}, {QStringLiteral("icon"), icon}};
    if (!room.isEmpty())
        item.insert(QStringLiteral("room"), room);
    return item;
}

QVariantMap pause(const QString &title, int minutes)
{
    return {{QStringLiteral("title"), title},
            {QStringLiteral("lesson"), false},
            {QStringLiteral("minutes"), minutes},
            {QStringLiteral("icon"), QStringLiteral("cup.and.saucer.fill")}};
}

// Six lessons and five breaks, one lesson without a room, one with a title a
// narrow card has to cut.
void fillSchoolDay(UiFixture &fixture)
{
    fixture.setDay(
        0, 8, 30,
        {
            lesson(QStringLiteral("Алгебра"), QStringLiteral("Каб. 204"), 45, QStringLiteral("triangle.fill")),
            pause(QStringLiteral("Перемена"), 10),
            lesson(QStringLiteral("Физкультура"), QStringLiteral("Спортзал"), 45, QStringLiteral("figure.run")),
            pause(QStringLiteral("Перемена"), 15),
            lesson(QStringLiteral("Русский язык"), QString(), 45, QStringLiteral("book.fill")),
            pause(QStringLiteral("Большая перемена"), 20),
            lesson(QStringLiteral("Информатика"), QStringLiteral("Каб. 400"), 90, QStringLiteral("desktopcomputer")),
            pause(QStringLiteral("Перемена"), 10),
            lesson(QStringLiteral("История"), QStringLiteral("Каб. 112"), 45,
                   QStringLiteral("globe.europe.africa.fill")),
            pause(QStringLiteral("Перемена"), 10),
            lesson(QStringLiteral("Английский язык"), QStringLiteral("Каб. 310"), 45,
                   QStringLiteral("books.vertical.fill")),
        });
}

struct Screen
{
    QString name;
    int width;
    int height;
    std::function<void(UiFixture &)> arrange;
};

QList<Screen> screens()
{
    return {
        {QStringLiteral("editor-day-360"), 360, 740, fillSchoolDay},
        {QStringLiteral("editor-day-1200"), 1200, 800, fillSchoolDay},
        {QStringLiteral("editor-day-dark-390"), 390, 844,
         [](UiFixture &fixture) {
             fillSchoolDay(fixture);
             fixture.palette()->setColorSchemeText(QStringLiteral("dark"));
         }},
        // Today's tab with a lesson cancelled for today (the note above the cards).
        {QStringLiteral("editor-today-cancelled-390"), 390, 844,
         [](UiFixture &fixture) {
             fillSchoolDay(fixture);
             const QString physics = fixture.view()->items()->index(2).data(DayItemsModel::ItemIdRole).toString();
             fixture.schoolLife()->cancelItemToday(physics, false);
         }},
        {QStringLiteral("editor-tuesday-empty-360"), 360, 740,
         [](UiFixture &fixture) {
             fillSchoolDay(fixture);
             fixture.view()->selectDay(1);
         }},
    };
}

// Draws until two frames in a row are the same: the screens run with motion
// still, so this ends as soon as layout and images have settled. Counted in
// frames, not time, so a loaded machine only makes it slower.
QImage settledFrame(QQuickWindow *window)
{
    QImage previous;
    for (int frame = 0; frame < 200; ++frame) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QImage current = window->grabWindow().convertToFormat(QImage::Format_ARGB32);
        if (!previous.isNull() && current == previous)
            return current;
        previous = std::move(current);
    }
    return previous;
}

// The pixels that differ in red over a faded copy of the kept screen; the
// number of differing pixels and the first of them in `report`.
QImage differences(const QImage &kept, const QImage &drawn, QString &report)
{
    QImage marked(kept.size(), QImage::Format_ARGB32);
    qint64 count = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < kept.height(); ++y) {
        for (int x = 0; x < kept.width(); ++x) {
            const QRgb a = kept.pixel(x, y);
            if (a != drawn.pixel(x, y)) {
                if (count++ == 0)
                    first = QPoint(x, y);
                marked.setPixel(x, y, qRgb(255, 0, 0));
            } else {
                const int grey = 192 + qGray(a) / 4;
                marked.setPixel(x, y, qRgb(grey, grey, grey));
            }
        }
    }
    report = QStringLiteral("%1 pixels differ, the first at (%2, %3): kept #%4, drawn #%5")
                 .arg(count)
                 .arg(first.x())
                 .arg(first.y())
                 .arg(kept.pixel(first), 8, 16, QLatin1Char('0'))
                 .arg(drawn.pixel(first), 8, 16, QLatin1Char('0'));
    return marked;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    AppFonts::registerAll();
    AppFonts::applyApplicationDefault();
    const bool update = app.arguments().contains(QStringLiteral("--update"));
    const QDir kept(QStringLiteral(KORVALO_GOLDEN_DIR));
    const QDir failures(QStringLiteral(KORVALO_GOLDEN_FAILURES_DIR));
    QTextStream err(stderr);

    UiFixture fixture;
    QQmlApplicationEngine engine;
    fixture.attach(&engine);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Korvalo/qml/Main.qml")));
    auto *window
        = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window) {
        err << "The main window could not be created\n";
        return 1;
    }

    int failed = 0;
    for (const Screen &screen : screens()) {
        fixture.reset();
        // The times on the cards came after the kept screens: off, the
        // editor must draw exactly as it did.
        fixture.view()->setShowsCardTimes(false);
        window->resize(screen.width, screen.height);
        screen.arrange(fixture);
        const QImage drawn = settledFrame(window);
        const QString keptPath = kept.filePath(screen.name + QStringLiteral(".png"));
        if (update) {
            if (!drawn.save(keptPath, "PNG")) {
                err << "Could not write " << keptPath << '\n';
                ++failed;
            }
            continue;
        }
        const QImage expected(keptPath);
        QString report;
        if (expected.isNull())
            report = QStringLiteral("no kept screen at ") + keptPath;
        else if (expected.size() != drawn.size())
            report = QStringLiteral("drawn %1×%2, kept %3×%4")
                         .arg(drawn.width())
                         .arg(drawn.height())
                         .arg(expected.width())
                         .arg(expected.height());
        else if (expected.convertToFormat(QImage::Format_ARGB32) == drawn)
            continue;
        QImage marked;
        if (report.isEmpty())
            marked = differences(expected.convertToFormat(QImage::Format_ARGB32), drawn, report);
        QDir().mkpath(failures.path());
        const QString drawnPath = failures.filePath(screen.name + QStringLiteral("-drawn.png"));
        drawn.save(drawnPath, "PNG");
        err << "FAIL " << screen.name << ": " << report << "\n  drawn: " << drawnPath << '\n';
        if (!marked.isNull()) {
            const QString diffPath = failures.filePath(screen.name + QStringLiteral("-diff.png"));
            marked.save(diffPath, "PNG");
            err << "  differences: " << diffPath << '\n';
        }
        ++failed;
    }
    if (failed == 0)
        QTextStream(stdout) << (update ? "Kept screens written to " : "Every screen as kept in ") << kept.path()
                            << '\n';
    else if (!update)
        err << "If the change is meant, run korvalo_editor_goldens --update and review the new files.\n";
    return failed == 0 ? 0 : 1;
}
