// The composition root: reads the command line, builds every service once,
// the one ContentView on top of them, and loads the QML that draws it.
#include "AccessibleStates.h"
#include "AppFonts.h"
#include "AppearanceMonitor.h"
#include "CalendarExportCommand.h"
#include "CommandLine.h"
#include "DemoWeek.h"
#include "IconImageProvider.h"
#include "LocalOnlyNetworkAccess.h"
#include "QuitOnSignals.h"
#include "ScreenObjects.h"
#include "SettingsFileCheck.h"
#include "SingleInstance.h"
#include "StatusCommand.h"
#include "StatusOnBus.h"
#include "VolatileSettingsStore.h"
#include "WhenTrue.h"

#include "VolatileLoginAutostart.h"
#include "WindowCloseGuard.h"

#include "app/AutoStartScheduler.h"
#include "app/BackgroundLife.h"
#include "app/ContentView.h"
#include "app/SchoolLifeController.h"
#include "app/WeekSharing.h"
#include "model/ScheduleJson.h"
#include "model/ScheduleStore.h"
#include "model/SchoolLifeStore.h"
#include "platform/AudioLoopKeepAlive.h"
#include "platform/desktop/BackgroundPortal.h"
#include "platform/desktop/DesktopNotificationCenter.h"
#include "platform/desktop/EventLoopTickSource.h"
#include "platform/desktop/FeedbackdHaptics.h"
#include "platform/desktop/FileChangeWatcher.h"
#include "platform/desktop/FreedesktopLiveStatusCenter.h"
#include "platform/desktop/IniSettingsStore.h"
#include "platform/desktop/LazyAudioService.h"
#include "platform/desktop/LogindSleepInhibitor.h"
#include "platform/desktop/RealTimeAlarm.h"
#include "platform/desktop/StderrLog.h"
#include "platform/desktop/SystemClock.h"
#include "platform/desktop/XdgAutostartEntry.h"

#include <QDBusConnection>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickWindow>
#include <QShortcut>
#include <QStandardPaths>

#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <memory>

Q_IMPORT_QML_PLUGIN(KorvaloPlugin)

namespace {

const QString appId = QStringLiteral("io.github.korvalo.Korvalo");

void setApplicationIdentity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("korvalo"));
    QCoreApplication::setApplicationName(QStringLiteral("korvalo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KORVALO_VERSION));
}

// Qt's full help names the options of a QGuiApplication, which only exists
// on a platform: the offscreen one needs no display. The application object
// is there only to name its options, so whatever Qt says while making it
// (no XDG_RUNTIME_DIR, …) stays out of the help.
int printHelpAll(CommandLine &commandLine, char *program)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    char platformOption[] = "-platform";
    char offscreen[] = "offscreen";
    char *guiArgv[] = {program, platformOption, offscreen, nullptr};
    int guiArgc = 3;
    const QGuiApplication app(guiArgc, guiArgv);
    commandLine.printHelpAll(app);
    return 0;
}

// --help, --help-all, --version, the calendar export and command-line
// mistakes are answered without a display.
int answerWithoutWindow(CommandLine &commandLine, int argc, char *argv[])
{
    if (commandLine.action() == CommandLine::Action::ShowHelpAll)
        return printHelpAll(commandLine, argv[0]);
    QCoreApplication app(argc, argv); // names the program in the usage line
    switch (commandLine.action()) {
    case CommandLine::Action::ShowHelp: std::fputs(qPrintable(commandLine.helpText()), stdout); return 0;
    case CommandLine::Action::ShowVersion:
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
                    qPrintable(QCoreApplication::applicationVersion()));
        return 0;
    case CommandLine::Action::Fail:
        std::fprintf(stderr, "korvalo: %s\nTry 'korvalo --help' for the options.\n",
                     qPrintable(commandLine.errorText()));
        return 1;
    case CommandLine::Action::ExportCalendar: {
        SystemClock clock;
        StderrLog log;
        // Only read: the folder for kept copies is never used.
        const IniSettingsStore settings(IniSettingsStore::defaultFilePath(), QString(), clock, log);
        const QString problem = exportCalendarFile(commandLine.calendarExport(), settings, clock.now(), log);
        if (problem.isEmpty())
            return 0;
        std::fprintf(stderr, "korvalo: %s\n", qPrintable(problem));
        return 1;
    }
    case CommandLine::Action::ShowStatus: {
        // QCoreApplication only: no platform, no bus connection.
        SystemClock clock;
        StderrLog log;
        // Settings that cannot be read at all are not "no lessons today".
        const QString path = IniSettingsStore::defaultFilePath();
        QString problem = settingsLocationProblem();
        if (problem.isEmpty())
            problem = settingsFileProblem(path);
        QByteArray line;
        QStringList ignored;
        if (problem.isEmpty()) {
            const IniSettingsStore settings(path, QString(), clock, log);
            problem = statusFromSettings(settings, commandLine.statusNow().value_or(clock.now()),
                                         commandLine.statusFormat(), line, &ignored);
        }
        if (!problem.isEmpty()) {
            std::fprintf(stderr, "korvalo: %s\n", qPrintable(problem));
            return 1;
        }
        for (const QString &value : std::as_const(ignored))
            std::fprintf(stderr, "korvalo: %s\n", qPrintable(value));
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        return 0;
    }
    case CommandLine::Action::ShowHelpAll:
    case CommandLine::Action::Run: break;
    }
    return 0;
}

// Without a portal answer: the platform palette says whether the desktop is dark.
QString paletteColorScheme()
{
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128 ? AppearanceMonitor::dark
                                                                                : AppearanceMonitor::light;
}

// The demo's sample week, written into memory as the stored form so the store
// loads it exactly as it would load the user's week.
std::unique_ptr<SettingsStore> demoSettings(const Clock &clock, ConsoleLog &log)
{
    auto settings = std::make_unique<VolatileSettingsStore>();
    const ScheduleJson::EncodeResult encoded = ScheduleJson::encodeWeek(demoWeek(clock.now()));
    if (encoded.bytes)
        settings->setData(ScheduleStore::saveKey, *encoded.bytes);
    else
        log.line(QStringLiteral("Failed to encode schedules: ") + encoded.error);
    return settings;
}

// Runs `action` once the tracking overlay has slid fully in over the editor:
// the window builds it just after the first frame, and it slides in when
// tracking starts. At once when no overlay is on its way.
void whenOverlayInPlace(QQuickWindow *window, const std::function<void()> &action)
{
    const bool watching = WhenTrue::run(window, "overlayReady", [window, action] {
        QObject *overlay = window->findChild<QObject *>(QStringLiteral("trackingOverlay"));
        if (!overlay || !overlay->property("shown").toBool() || !WhenTrue::run(overlay, "covering", action))
            action();
    });
    if (!watching)
        action();
}

// The week file named on the command line as the bytes it was given in: a name
// that is not UTF-8 (a CP1251 name from an archive) does not survive the trip
// through text, so the argument that reads as `decoded` is taken as it is.
QByteArray argumentBytes(int argc, char *argv[], const QString &decoded)
{
    for (int i = argc - 1; i > 0; --i) {
        if (QString::fromLocal8Bit(argv[i]) == decoded)
            return QByteArray(argv[i]);
    }
    return QFile::encodeName(decoded);
}

void bringToFront(QQuickWindow *window)
{
    window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->requestActivate();
}

} // namespace

int main(int argc, char *argv[])
{
    setApplicationIdentity();

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    CommandLine commandLine;
    commandLine.parse(arguments);
    if (commandLine.action() != CommandLine::Action::Run)
        return answerWithoutWindow(commandLine, argc, argv);

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Vantik"));
    QGuiApplication::setDesktopFileName(appId);
    const QuitOnSignals quitOnSignals;

    const bool isScreenshot = commandLine.screenshotPath().has_value();
    const bool isDemo = commandLine.demo();
    const bool inBackground = commandLine.background();
    // A hidden window is not the last one closed: the app ends when it decides to.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    // Registering the faces (with fontconfig's first reading of its setup)
    // takes several milliseconds and needs nothing that is done before the
    // window is built: it runs beside the bus claim and the services, on a
    // thread of its own (the font database may be used from any thread).
    std::future<QStringList> missingFacesLater = std::async(std::launch::async, AppFonts::registerAll);

    // One tracker per session. A screenshot or a demo never tracks the user's
    // week, so it may run beside the real app.
    SingleInstance singleInstance(QDBusConnection::sessionBus());
    const std::optional<QByteArray> weekFile = commandLine.weekFile()
        ? std::optional<QByteArray>(argumentBytes(argc, argv, *commandLine.weekFile()))
        : std::nullopt;
    if (weekFile)
        singleInstance.setFilesToOpen({*weekFile});
    if (!isScreenshot && !isDemo) {
        if (singleInstance.claim() == SingleInstance::Role::Secondary) {
            if (singleInstance.activationError().isEmpty())
                return 0;
            std::fprintf(stderr, "korvalo: already running, but the running instance did not answer: %s\n",
                         qPrintable(singleInstance.activationError()));
            return 1;
        }
    }

    StderrLog log;
    SystemClock clock;
    const QString unreadableCopies
        = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/unreadable-weeks");
    std::unique_ptr<SettingsStore> settings;
    if (isDemo)
        settings = demoSettings(clock, log);
    else
        settings
            = std::make_unique<IniSettingsStore>(IniSettingsStore::defaultFilePath(), unreadableCopies, clock, log);
    EventLoopTickSource ticks;
    FreedesktopLiveStatusCenter liveStatus;
    DesktopNotificationCenter notifications(log);
    LogindSleepInhibitor sleepInhibitor;
    LazyAudioService audio;
    AudioLoopKeepAlive keepAlive(audio);
    FeedbackdHaptics haptics(appId);

    ContentView contentView(ContentViewServices{
        *settings,
        log,
        clock,
        TrackerServices{clock, ticks, liveStatus, notifications, sleepInhibitor, keepAlive, log},
        haptics,
        unreadableCopies,
    });

    // The week (and the school life beside it) changed by another program (an instance without a session bus, a
    // sync tool, a hand edit) reaches the store, and through it the screens.
    std::unique_ptr<FileChangeWatcher> settingsWatcher;
    if (!isDemo) {
        settingsWatcher = std::make_unique<FileChangeWatcher>(IniSettingsStore::defaultFilePath());
        QObject::connect(settingsWatcher.get(), &FileChangeWatcher::changed, &contentView.store(),
                         &ScheduleStore::reloadIfChangedOutside);
        QObject::connect(settingsWatcher.get(), &FileChangeWatcher::changed, &contentView.schoolLife(),
                         &SchoolLifeStore::reloadIfChangedOutside);
    }

    AppearanceMonitor appearance(QDBusConnection::sessionBus(), paletteColorScheme);
    bool appearanceSettled = true;
    if (const std::optional<QString> forced = commandLine.appearance()) {
        contentView.setColorScheme(*forced);
    } else {
        contentView.setColorScheme(appearance.colorScheme());
        QObject::connect(&appearance, &AppearanceMonitor::colorSchemeChanged, &contentView,
                         &ContentView::setColorScheme);
        appearanceSettled = !appearance.start();
    }

    // Starting the school day by itself, and the session starting the app at
    // login for it: through the XDG autostart folder, or the Background portal
    // in a sandbox. The demo keeps the switch in memory, like its week.
    const bool sandboxed = BackgroundPortal::isSandboxed();
    BackgroundPortal backgroundPortal;
    XdgAutostartEntry xdgAutostart(QCoreApplication::applicationFilePath(), XdgAutostartEntry::defaultEntryPath(),
                                   unreadableCopies, clock);
    PortalLoginAutostart portalAutostart(backgroundPortal, {QStringLiteral("korvalo"), QStringLiteral("--background")});
    VolatileLoginAutostart demoAutostart;
    LoginAutostart &loginAutostart = isDemo || isScreenshot ? static_cast<LoginAutostart &>(demoAutostart)
        : sandboxed                                         ? static_cast<LoginAutostart &>(portalAutostart)
                                                            : static_cast<LoginAutostart &>(xdgAutostart);
    RealTimeAlarm wakeUp;
    AutoStartScheduler autoStart(AutoStartServices{*settings, clock, wakeUp, loginAutostart, log}, contentView.store(),
                                 contentView.tracker(),
                                 [&contentView](qint64 day) { contentView.startTrackingDay(int(day)); });

    // The real bell, today's change, the days off and the reminder. Its own
    // wake-up: the day turns at midnight and "Отменить" ends a few seconds on.
    RealTimeAlarm schoolLifeWakeUp;
    SchoolLifeController schoolLife(contentView.schoolLife(), contentView.store(), contentView.tracker(), clock,
                                    schoolLifeWakeUp);
    QObject::connect(&schoolLife, &SchoolLifeController::todayChanged, &contentView, &ContentView::refreshDayTimes);
    // "Звонок прозвенел" on the live status, as on the overlay.
    QObject::connect(&liveStatus, &FreedesktopLiveStatusCenter::bellRangRequested, &schoolLife,
                     &SchoolLifeController::bellRang);

    // The app outlives its window while a day is tracked.
    BackgroundLife::AskToRunInBackground askPortal;
    if (sandboxed) {
        askPortal = [&backgroundPortal, &autoStart](std::function<void(bool, const QString &)> answer) {
            backgroundPortal.requestBackground(
                QStringLiteral("Трекинг продолжается в фоне"), autoStart.enabled(),
                {QStringLiteral("korvalo"), QStringLiteral("--background")},
                [answer = std::move(answer)](const BackgroundPortal::Answer &a) { answer(a.background, a.error); });
        };
    }
    BackgroundLife life(contentView.tracker(), notifications, clock, *settings, log, askPortal);

    // The status a panel shows, on the session bus beside the app's name. It
    // follows its own ten-second look, not the tracker's tick: a panel is not
    // woken every second while a day is tracked.
    StatusOnBus statusOnBus(QDBusConnection::sessionBus(), contentView.store(), contentView.schoolLife(), clock);
    if (!isScreenshot && !isDemo)
        statusOnBus.publish();

    // A shared week, and the calendar export, from the Настройки sheet or `korvalo FILE`.
    // Either way the Настройки sheet opens: on the question, or on why the
    // file was refused (the console has the reason too).
    WeekSharing weekSharing(contentView.store(), contentView.schoolLife(), clock, log, unreadableCopies);
    if (weekFile) {
        weekSharing.openWeekFile(*weekFile);
        contentView.setShowingSettingsSheet(true);
    }

    AppFonts fonts;

    LocalOnlyNetworkAccessFactory localOnlyNetwork; // outlives the engine
    QQmlApplicationEngine engine;
    // Nothing the app draws comes from the network: no request ever leaves the machine.
    engine.setNetworkAccessManagerFactory(&localOnlyNetwork);
    // Qt 6.4 does not yet look for modules embedded under this prefix by itself.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.addImageProvider(QStringLiteral("icon"), new IconImageProvider);
    AccessibleStates::install(engine);
    ScreenObjects::provide(engine, {&contentView, &weekSharing, &autoStart, &schoolLife, &fonts});

    // The first text is laid out while the window is built.
    for (const QString &face : missingFacesLater.get())
        std::fprintf(stderr, "korvalo: could not load the font %s\n", qPrintable(face));
    AppFonts::applyApplicationDefault();

    if (inBackground)
        engine.setInitialProperties({{QStringLiteral("visible"), false}});
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Korvalo/qml/Main.qml")));
    auto *window
        = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window) {
        std::fprintf(stderr, "korvalo: the main window could not be created\n");
        return 1;
    }

    // Starting the app again, or clicking the live status or a bell, brings the window back.
    const auto showWindow = [window, &life] {
        bringToFront(window);
        life.windowShown();
    };
    QObject::connect(&singleInstance, &SingleInstance::activationRequested, window, showWindow);
    // A shared week double-clicked while the app runs: asked about in
    // Настройки, where a refused file says why.
    QObject::connect(&singleInstance, &SingleInstance::openRequested, window,
                     [&weekSharing, &contentView](const QList<QUrl> &files) {
                         weekSharing.openWeek(files.constFirst());
                         contentView.setShowingSettingsSheet(true);
                     });
    QObject::connect(&liveStatus, &FreedesktopLiveStatusCenter::openRequested, window, showWindow);
    QObject::connect(&notifications, &DesktopNotificationCenter::openRequested, window, showWindow);
    // The live status's "Выключить трекинг" stops tracking as the overlay's button does.
    QObject::connect(&liveStatus, &FreedesktopLiveStatusCenter::stopRequested, &contentView, [&contentView] {
        if (contentView.isTrackingActive())
            contentView.stopDayTracking();
    });

    // Closing the window while a day is tracked hides it; otherwise the app ends.
    auto *closeGuard = new WindowCloseGuard(window, [&life] {
        if (!life.closeRequested())
            return false;
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return true;
    });
    const auto quitApp = [closeGuard] {
        closeGuard->stopGuarding();
        QCoreApplication::quit();
    };
    QObject::connect(&quitOnSignals, &QuitOnSignals::quitRequested, closeGuard, &WindowCloseGuard::stopGuarding);
    QObject::connect(&life, &BackgroundLife::hideWindow, window, &QWindow::hide);
    QObject::connect(&life, &BackgroundLife::quitRequested, &app, quitApp, Qt::QueuedConnection);
    // Ctrl+Q ends the app from the window; quitting stops tracking first (below).
    auto *quitShortcut = new QShortcut(QKeySequence::Quit, window);
    QObject::connect(quitShortcut, &QShortcut::activated, &app, quitApp);

    // Quitting (window closed, session ending, SIGTERM) ends tracking, so no
    // live status is left behind on the desktop; the closes (and a start still
    // unanswered) get up to a second to go out. It is not the pupil's stop: a
    // day that started by itself resumes at the next login within it.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &contentView, [&contentView, &liveStatus, &autoStart] {
        autoStart.appEnding();
        if (contentView.tracker().isTrackingActive())
            contentView.tracker().stopTracking();
        liveStatus.closeAllBeforeQuit(std::chrono::seconds(1));
    });

    if (inBackground) {
        life.startedWithoutWindow();
        if (!autoStart.enabled()) {
            std::fprintf(stderr,
                         "korvalo: nothing to do in the background: the school day does not start by "
                         "itself (switch it on in Настройки)\n");
            return 0;
        }
    }
    // Today's day may be due already (a login after the first bell).
    if (!isDemo && !isScreenshot)
        autoStart.decide();

    if (isDemo) {
        // The window builds the overlay just after its first frame; the demo's
        // day starts once it is there, so it slides in as when the user starts.
        if (!WhenTrue::run(window, "overlayReady", [&contentView] { contentView.startDayTracking(); }))
            contentView.startDayTracking();
    }

    if (const std::optional<QString> path = commandLine.screenshotPath()) {
        auto grab = [window, path = *path] {
            const bool saved = window->grabWindow().save(path, "PNG");
            if (!saved)
                std::fprintf(stderr, "korvalo: could not write the screenshot to %s\n", qPrintable(path));
            QCoreApplication::exit(saved ? 0 : 1);
        };
        auto grabNextFrame = [window, grab] {
            QObject::connect(window, &QQuickWindow::frameSwapped, qApp, grab, Qt::SingleShotConnection);
            window->update();
        };
        // The picture shows what the user sees once the window has settled:
        // in the demo the tracking overlay, which arrives after the first
        // frame, slid fully in; otherwise the first frame.
        auto grabSettled = [window, isDemo, grabNextFrame] {
            if (isDemo)
                whenOverlayInPlace(window, grabNextFrame);
            else
                grabNextFrame();
        };
        // Drawn once the desktop's appearance is known (or the portal gave
        // up), so the picture shows the colours the user would see.
        if (appearanceSettled)
            grabSettled();
        else
            QObject::connect(&appearance, &AppearanceMonitor::settled, window, grabSettled, Qt::SingleShotConnection);
    }
    return app.exec();
}
