// Renders every screen offscreen into PNG files: the editor (empty, and with a
// day of lessons and breaks), each sheet (settings also with its error line)
// and the tracking overlay in each state, in the light and dark appearance
// with the blue and the white theme, the school-life screens as well (also in
// a wide window); then the
// editor and the overlay with unusual texts (markup, a very long title, line
// breaks, durations beyond 32 bits). Prints the folder it wrote to.
// Usage: korvalo_gallery [output folder]
#include "UiFixture.h"

#include "AppFonts.h"
#include "app/TrackingOverlayModel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextStream>
#include <QTimer>

#include <functional>

// Makes the statically linked KorvaloPlugin's QML types known to the engine, so the module that
// Main.qml uses is found without a plugin file on disk.
Q_IMPORT_QML_PLUGIN(KorvaloPlugin)

namespace {

// Runs the event loop (which drives animations and rendering) until `done`
// holds or the time is up, then one frame more so the last change is drawn.
bool settle(const std::function<bool()> &done, const char *what = "", int timeoutMs = 4000)
{
    // Polls every 16 ms. Once `done` has held, it is never asked again. The loop quits 48 ms
    // later, about three frames, so the change that made it true is on screen before the grab.
    QEventLoop loop;
    QElapsedTimer timer;
    timer.start();
    bool finished = false;
    qint64 doneAt = -1;
    QTimer poll;
    poll.setInterval(16);
    // The loop is the connection's context object. Every captured local is declared above, so all
    // of them outlive exec(). Example: if `done` first holds at the tick near 80 ms, the loop
    // quits at the first tick at or past 128 ms.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (doneAt < 0 && done())
            doneAt = timer.elapsed();
        if (doneAt >= 0 && timer.elapsed() - doneAt >= 48) {
            finished = true;
            loop.quit();
        } else if (timer.elapsed() > timeoutMs) {
            loop.quit();
        }
    });
    poll.start();
    loop.exec();
    // On timeout the false result is only logged, with `what` as the label. Callers still shoot
    // the window as it stands.
    if (!finished)
        QTextStream(stderr) << what << ": still moving after " << timeoutMs << " ms\n";
    return finished;
}

// Takes one run of screenshots. run() changes the fixture's theme, day and time before each group.
// shoot() grabs the window into m_folder, named with the current m_prefix. A failed write is
// counted and makes the exit code 1, while the other files are still written.
class Gallery
{
public:
    Gallery(QQuickWindow *window, UiFixture &fixture, QString folder)
        : m_window(window)
        , m_fixture(fixture)
        , m_folder(std::move(folder))
    {
    }

    bool shoot(const QString &name)
    {
        // Example: folder /tmp/g, prefix "dark-white-" and name "editor-day" give
        // /tmp/g/dark-white-editor-day.png.
        const QString path = m_folder + QLatin1Char('/') + m_prefix + name + QStringLiteral(".png");
        // grabWindow renders the current scene at once, so callers settle first; this method does
        // not wait.
        const bool saved = m_window->grabWindow().save(path, "PNG");
        if (!saved)
            QTextStream(stderr) << "Could not write " << path << '\n';
        m_written += saved ? 1 : 0;
        // Sticky: one failed write keeps m_failed set for the rest of the run.
        m_failed = m_failed || !saved;
        return saved;
    }

    void run()
    {
        // Four passes: light-blue, light-white, dark-blue, dark-white. Each starts with reset(),
        // so the day, open sheets and school-life settings of one pass don't leak into the next.
        for (const QString &scheme : {QStringLiteral("light"), QStringLiteral("dark")}) {
            for (const QString &theme : {QStringLiteral("blue"), QStringLiteral("white")}) {
                m_prefix = scheme + QLatin1Char('-') + theme + QLatin1Char('-');
                m_fixture.reset();
                m_fixture.palette()->setColorSchemeText(scheme);
                m_fixture.palette()->chooseTheme(theme);
                shootEditorAndSheets();
                // shootOverlay runs before shootSchoolLife and ends with day 0 selected.
                // shootSchoolLife then picks its item by index from that day's list.
                shootOverlay();
                shootSchoolLife();
            }
        }

        // The school-life screens in a wide window, where the content keeps its width.
        m_window->resize(1200, 800);
        for (const QString &scheme : {QStringLiteral("light"), QStringLiteral("dark")}) {
            m_prefix = QStringLiteral("wide-") + scheme + QStringLiteral("-blue-");
            m_fixture.reset();
            m_fixture.palette()->setColorSchemeText(scheme);
            m_fixture.palette()->chooseTheme(QStringLiteral("blue"));
            shootEditorAndSheets();
            shootSchoolLife();
        }
        m_window->resize(390, 844);

        // The narrowest window the screens are made for.
        m_prefix = QStringLiteral("narrow-light-blue-");
        m_fixture.reset();
        // No scheme is set here, so this pass draws in whatever scheme reset() leaves; the prefix
        // names it light.
        m_fixture.palette()->chooseTheme(QStringLiteral("blue"));
        m_window->resize(360, 740);
        shootEditorAndSheets();
        shootOverlay();
        shootSchoolLife();
        m_window->resize(390, 844);

        // Texts as odd as a stored week can hold: drawn as they are, elided.
        m_prefix = QStringLiteral("light-blue-");
        m_fixture.reset();
        m_fixture.palette()->chooseTheme(QStringLiteral("blue"));
        shootUnusualTexts();
    }

    int written() const { return m_written; }
    bool failed() const { return m_failed; }

private:
    ContentView *view() const { return m_fixture.view(); }

    // A missing object is logged and comes back null. sheetSettled then reports not settled, which
    // runs out the timeout; switchSettled returns false, while overlaySettled treats the overlay
    // as settled.
    QObject *find(const char *name) const
    {
        QObject *object = m_window->findChild<QObject *>(QLatin1String(name));
        if (!object)
            QTextStream(stderr) << "No object named " << name << '\n';
        return object;
    }

    bool sheetSettled(const char *name, bool open) const
    {
        QObject *sheet = find(name);
        // qFuzzyCompare cannot match against zero, so both sides are shifted by one: closed
        // compares position+1 with 1, open compares it with 2.
        return sheet && qFuzzyCompare(sheet->property("position").toReal() + 1, open ? 2.0 : 1.0);
    }

    // The switch's knob has slid to where its state puts it.
    bool switchSettled() const
    {
        auto *knob = qobject_cast<QQuickItem *>(find("switchKnob"));
        auto *track = knob ? knob->parentItem() : nullptr;
        if (!track)
            return false;
        // The knob's top offset is taken as its margin on every side. Example: track 52 wide, knob
        // 28, y 2 gives the target x 22 when on and 2 when off.
        const qreal inset = knob->y();
        const bool on = m_fixture.autoStart()->enabled();
        return qAbs(knob->x() - (on ? track->width() - knob->width() - inset : inset)) < 0.01;
    }

    bool overlaySettled() const
    {
        auto *overlay = qobject_cast<QQuickItem *>(find("trackingOverlay"));
        // Without an overlay there is nothing to wait for, so the wait ends at once instead of
        // timing out.
        if (!overlay)
            return true;
        // While tracking, the overlay rests at y 0; otherwise it is moved down by its own height.
        const qreal target = view()->isTrackingActive() ? 0 : overlay->height();
        if (qAbs(overlay->y() - target) > 0.01) {
            // Set GALLERY_DEBUG to see why a slide is still counted as moving.
            if (qEnvironmentVariableIsSet("GALLERY_DEBUG"))
                QTextStream(stderr) << "overlay y " << overlay->y() << " target " << target << " slide "
                                    << overlay->property("slide").toReal() << " shown "
                                    << overlay->property("shown").toBool() << '\n';
            return false;
        }
        // The ring reaches the published progress a second after each change.
        if (QObject *arc = m_window->findChild<QObject *>(QStringLiteral("progressArc"))) {
            const qreal shown = arc->property("progress").toReal();
            const qreal published = view()->overlay()->progress();
            return qAbs(shown - published) < 0.001;
        }
        return true;
    }

    void shootEditorAndSheets()
    {
        // A condition that always holds turns settle into a plain wait of about 48 ms, enough for
        // layout and a frame.
        settle([] { return true; });
        shoot(QStringLiteral("editor-empty"));

        // Day 0 from 08:30: lesson to 09:15, break to 09:25, lesson to 10:10, break to 10:30, then
        // the 120-minute lesson to 12:30. shootOverlay's moments fall inside these spans.
        m_fixture.setDay(0, 8, 30,
                         {
                             QVariantMap{{QStringLiteral("title"), QStringLiteral("Алгебра")},
                                         {QStringLiteral("room"), QStringLiteral("Каб. 204")},
                                         {QStringLiteral("minutes"), 45},
                                         {QStringLiteral("icon"), QStringLiteral("triangle.fill")}},
                             QVariantMap{{QStringLiteral("title"), QStringLiteral("Перемена")},
                                         {QStringLiteral("lesson"), false},
                                         {QStringLiteral("minutes"), 10},
                                         {QStringLiteral("icon"), QStringLiteral("cup.and.saucer.fill")}},
                             QVariantMap{{QStringLiteral("title"), QStringLiteral("Русский язык")},
                                         {QStringLiteral("minutes"), 45},
                                         {QStringLiteral("icon"), QStringLiteral("book.fill")}},
                             QVariantMap{{QStringLiteral("title"), QStringLiteral("Большая перемена")},
                                         {QStringLiteral("lesson"), false},
                                         {QStringLiteral("minutes"), 20},
                                         {QStringLiteral("icon"), QStringLiteral("cup.and.saucer.fill")}},
                             QVariantMap{{QStringLiteral("title"), QStringLiteral("Информатика")},
                                         {QStringLiteral("room"), QStringLiteral("Каб. 400")},
                                         {QStringLiteral("minutes"), 120},
                                         {QStringLiteral("icon"), QStringLiteral("desktopcomputer")}},
                         });
        settle([] { return true; });
        shoot(QStringLiteral("editor-day"));

        // The draft is filled right after opening and before the wait, so the open sheet is shot
        // with its fields already set.
        view()->openAddLessonSheet();
        m_fixture.draft()->setNewLessonTitle(QStringLiteral("Геометрия"));
        m_fixture.draft()->chooseLessonIcon(QStringLiteral("ruler.fill"));
        settle([this] { return sheetSettled("addLessonSheet", true); }, "lesson open");
        shoot(QStringLiteral("sheet-lesson"));
        // Each sheet is waited out to fully closed, so the next shot never shows a half-closed
        // sheet over it.
        m_fixture.sheets()->setShowingAddLessonSheet(false);
        settle([this] { return sheetSettled("addLessonSheet", false); }, "lesson close");

        view()->openAddBreakSheet();
        settle([this] { return sheetSettled("addBreakSheet", true); }, "break open");
        shoot(QStringLiteral("sheet-break"));
        m_fixture.sheets()->setShowingAddBreakSheet(false);
        settle([this] { return sheetSettled("addBreakSheet", false); }, "break close");

        view()->openInfoSheet();
        settle([this] { return sheetSettled("aboutSheet", true); }, "about open");
        shoot(QStringLiteral("sheet-about"));
        m_fixture.sheets()->setShowingInfoSheet(false);
        settle([this] { return sheetSettled("aboutSheet", false); }, "about close");

        // Settings: the automatic start on with its lead choices, then a
        // login entry the session would not write.
        view()->openSettingsSheet();
        // Set before the wait so the settings shot shows the switch on with a 30-minute lead.
        m_fixture.autoStart()->setEnabled(true);
        m_fixture.autoStart()->setLeadMinutes(30);
        settle([this] { return sheetSettled("settingsSheet", true); }, "settings open");
        shoot(QStringLiteral("sheet-settings"));
        // Turned off first so the setEnabled(true) below goes from off to on while
        // failLoginEntry's message is in force.
        m_fixture.autoStart()->setEnabled(false);
        m_fixture.failLoginEntry(QStringLiteral("cannot write the autostart entry: Permission denied"));
        m_fixture.autoStart()->setEnabled(true);
        m_fixture.failLoginEntry(QString());
        // switchSettled follows whatever enabled() reports after the failed attempt, so the shot
        // waits for the knob to match that state.
        settle([this] { return switchSettled(); }, "switch off");
        shoot(QStringLiteral("sheet-settings-error"));
        m_fixture.sheets()->setShowingSettingsSheet(false);
        settle([this] { return sheetSettled("settingsSheet", false); }, "settings close");
    }

    // Run after shootEditorAndSheets, on its day: the school-life settings
    // set, "Только на сегодня…", a lesson cancelled today in the editor, and
    // the overlay of a shortened day just after "Звонок прозвенел".
    void shootSchoolLife()
    {
        SchoolLifeController *life = m_fixture.schoolLife();
        // All school-life values are set before the sheet opens, so its first frame already holds
        // them.
        life->setBellOffsetSeconds(-40);
        life->setLessonReminderMinutes(2);
        life->addDaysOff(QStringLiteral("2026-12-28"), QStringLiteral("2027-01-11"), QStringLiteral("Зимние каникулы"));
        life->addDaysOff(QStringLiteral("2027-03-23"), QStringLiteral("2027-03-23"), QString());
        view()->openSettingsSheet();
        settle([this] { return sheetSettled("settingsSheet", true); }, "settings open");
        // Scrolls to the end: contentY = max(0, contentHeight − height). Example: 1500 and 700
        // give 800, and content shorter than the view gives 0.
        if (QObject *scroller = find("settingsScroller"))
            scroller->setProperty(
                "contentY",
                qMax(0.0, scroller->property("contentHeight").toReal() - scroller->property("height").toReal()));
        // A plain wait lets the view redraw at the new scroll position.
        settle([] { return true; });
        shoot(QStringLiteral("sheet-settings-school-life"));
        m_fixture.sheets()->setShowingSettingsSheet(false);
        settle([this] { return sheetSettled("settingsSheet", false); }, "settings close");

        m_fixture.sheets()->setShowingTodaySheet(true);
        settle([this] { return sheetSettled("todaySheet", true); }, "today open");
        shoot(QStringLiteral("sheet-today"));
        m_fixture.sheets()->setShowingTodaySheet(false);
        settle([this] { return sheetSettled("todaySheet", false); }, "today close");

        // Index 2 of the shown day is the third item set in shootEditorAndSheets, the lesson
        // without a room.
        const QString russian = view()->items()->index(2).data(DayItemsModel::ItemIdRole).toString();
        life->cancelItemToday(russian, false);
        settle([] { return true; });
        shoot(QStringLiteral("editor-today-cancelled"));

        life->setShortenedToday(35, -1);
        m_fixture.setNow(9, 14, 20);
        view()->startDayTracking();
        // The slide in must finish before bellRang, so the shot shows the overlay in place after
        // the bell.
        settle([this] { return overlaySettled(); }, "overlay");
        life->bellRang();
        settle([] { return true; });
        shoot(QStringLiteral("overlay-school-life"));
        view()->stopDayTracking();
        settle([this] { return overlaySettled(); }, "overlay");
        life->undoCalibration();
    }

    void shootUnusualTexts()
    {
        // Repeated 40 times, the title and room are far wider than any card, so both must be
        // elided.
        const QString longTitle = QStringLiteral("Очень длинное название урока, которое не помещается ").repeated(40);
        m_fixture.setDay(
            0, 8, 30,
            {
                QVariantMap{{QStringLiteral("title"), QStringLiteral("<b>Жирный?</b> &amp; <a href=\"x\">ссылка</a>")},
                            {QStringLiteral("room"), QStringLiteral("<i>204</i>")},
                            {QStringLiteral("minutes"), 45}},
                QVariantMap{{QStringLiteral("title"), longTitle},
                            {QStringLiteral("room"), longTitle},
                            {QStringLiteral("minutes"), QStringLiteral("9223372036854775807")}},
                QVariantMap{{QStringLiteral("title"), QStringLiteral("Строка\nвторая\nтретья\nчетвёртая")},
                            {QStringLiteral("lesson"), false},
                            {QStringLiteral("minutes"), QStringLiteral("4294967301")}},
            });
        settle([] { return true; });
        shoot(QStringLiteral("editor-unusual-texts"));

        // Tracked: the markup lesson now, the long title next.
        m_fixture.setDay(
            0, 8, 30,
            {
                QVariantMap{{QStringLiteral("title"), QStringLiteral("<b>Жирный?</b> &amp; <a href=\"x\">ссылка</a>")},
                            {QStringLiteral("room"), QStringLiteral("<i>204</i>")},
                            {QStringLiteral("minutes"), 45}},
                QVariantMap{{QStringLiteral("title"), longTitle},
                            {QStringLiteral("room"), longTitle},
                            {QStringLiteral("minutes"), 45}},
            });
        m_fixture.setNow(8, 52, 30);
        view()->startDayTracking();
        settle([this] { return overlaySettled(); }, "overlay");
        shoot(QStringLiteral("overlay-unusual-texts"));
        view()->stopDayTracking();
        settle([this] { return overlaySettled(); }, "overlay");
    }

    void shootOverlay()
    {
        // A day without items: the tracker finds nothing to follow.
        view()->selectDay(1);
        view()->startDayTracking();
        settle([this] { return overlaySettled(); }, "overlay");
        shoot(QStringLiteral("overlay-empty"));
        view()->stopDayTracking();
        settle([this] { return overlaySettled(); }, "overlay");

        // Monday from 08:30: before, inside a lesson, inside a break, in the
        // last item, and after the day.
        view()->selectDay(0);
        // Half an hour before the first lesson, with a fractional second.
        m_fixture.setNow(7, 58, 12.5);
        view()->startDayTracking();
        settle([this] { return overlaySettled(); }, "overlay");
        shoot(QStringLiteral("overlay-preschool"));

        const struct
        {
            int hour, minute;
            const char *name;
        } moments[] = {
            {8, 52, "overlay-active-lesson"},
            {9, 18, "overlay-active-break"},
            {11, 5, "overlay-active-last"},
            {13, 0, "overlay-completed"},
        };
        for (const auto &moment : moments) {
            // Tracking keeps running across these moments. Each one only moves the clock and calls
            // evaluate(), so the tracker recomputes for the new time without being restarted. With
            // the day above, 08:52 falls in the first lesson, 09:18 in the first break, 11:05 in
            // the last lesson, and 13:00 after its 12:30 end.
            m_fixture.setNow(moment.hour, moment.minute, 30);
            m_fixture.evaluate();
            settle([this] { return overlaySettled(); }, "overlay");
            shoot(QLatin1String(moment.name));
        }
        view()->stopDayTracking();
        settle([this] { return overlaySettled(); }, "overlay");
    }

    QQuickWindow *m_window;
    // A reference: the fixture belongs to main and outlives the gallery.
    UiFixture &m_fixture;
    QString m_folder;
    // Empty until run() sets it before each group of shots.
    QString m_prefix;
    int m_written = 0;
    bool m_failed = false;
};

} // namespace

int main(int argc, char *argv[])
{
    // Drawn without a display unless a platform is already chosen in the environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The fonts are registered before QML loads, so text is measured with them from the first
    // frame.
    AppFonts::registerAll();
    AppFonts::applyApplicationDefault();

    // The folder comes from the first argument, otherwise from KORVALO_GALLERY_DIR. It is made
    // absolute so the printed path works from anywhere.
    const QString folder = QDir(app.arguments().value(1, QStringLiteral(KORVALO_GALLERY_DIR))).absolutePath();
    if (!QDir().mkpath(folder)) {
        QTextStream(stderr) << "Could not create " << folder << '\n';
        return 1;
    }

    UiFixture fixture;
    QQmlApplicationEngine engine;
    // The fixture is attached before load, so whatever it puts into the engine is in place when
    // Main.qml is created.
    fixture.attach(&engine);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Korvalo/qml/Main.qml")));
    // Load errors are reported by the engine itself; the gallery only exits with 1.
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return 1;

    Gallery gallery(window, fixture, folder);
    gallery.run();
    QTextStream(stdout) << "Gallery: " << gallery.written() << " screens in " << folder << '\n';
    // The exit code reflects file writes only; a settle timeout still counts as success.
    return gallery.failed() ? 1 : 0;
}
