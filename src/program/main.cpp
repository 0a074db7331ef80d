// The composition root: reads the command line, builds every service, store
// and screen object once, wires them together and loads the QML that draws
// them. How this run differs (demo, screenshot, hidden at login) is decided by
// StartUpMode.
#include "AccessibleStates.h"
#include "AnswerWithoutWindow.h"
#include "AppFonts.h"
#include "AppearanceMonitor.h"
#include "CommandLine.h"
#include "IconImageProvider.h"
#include "LocalOnlyNetworkAccess.h"
#include "QuitOnSignals.h"
#include "ScreenObjects.h"
#include "SingleInstance.h"
#include "StartUpMode.h"
#include "StatusOnBus.h"
#include "VolatileLoginAutostart.h"
#include "WindowCloseGuard.h"

#include "app/AppPalette.h"
#include "app/AutoStartScheduler.h"
#include "app/BackgroundLife.h"
#include "app/ContentView.h"
#include "app/ItemDraft.h"
#include "app/SchoolLifeController.h"
#include "app/SheetFlags.h"
#include "app/TrackerFollowsSchoolLife.h"
#include "app/WeekEditHistory.h"
#include "app/WeekSharing.h"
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
#include "platform/desktop/LazyCalendarWriter.h"
#include "platform/desktop/LogindSleepInhibitor.h"
#include "platform/desktop/RealTimeAlarm.h"
#include "platform/desktop/StderrLog.h"
#include "platform/desktop/SystemClock.h"
#include "platform/desktop/XdgAutostartEntry.h"
#include "tracking/LiveTracker.h"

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

// Without a portal answer: the platform palette says whether the desktop is dark.
QString paletteColorScheme()
{
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128 ? AppearanceMonitor::dark
                                                                                : AppearanceMonitor::light;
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

    const StartUpMode mode(commandLine);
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
    if (mode.isSessionApp()) {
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
    const std::unique_ptr<SettingsStore> settings
        = mode.makeSettings(IniSettingsStore::defaultFilePath(), unreadableCopies, clock, log);
    EventLoopTickSource ticks;
    FreedesktopLiveStatusCenter liveStatus;
    DesktopNotificationCenter notifications(log);
    LogindSleepInhibitor sleepInhibitor;
    LazyAudioService audio;
    AudioLoopKeepAlive keepAlive(audio);
    FeedbackdHaptics haptics(appId);

    // The week, the school life beside it and the one tracker of the app.
    ScheduleStore store(*settings, log, clock, unreadableCopies);
    SchoolLifeStore schoolLifeStore(*settings, log, clock, unreadableCopies);
    LiveTracker tracker(TrackerServices{clock, ticks, liveStatus, notifications, sleepInhibitor, keepAlive, log});
    trackerFollowsSchoolLife(tracker, schoolLifeStore);

    // The root screen: its palette, its open sheets, the item being composed
    // and the day editor working on them.
    AppPalette palette(*settings, haptics);
    SheetFlags sheets;
    ItemDraft draft(haptics);
    WeekEditHistory weekEdits(store);
    ContentView contentView(
        ContentViewServices{store, weekEdits, schoolLifeStore, tracker, sheets, draft, clock, haptics, *settings});

    // The week (and the school life beside it) changed by another program (an instance without a session bus, a
    // sync tool, a hand edit) reaches the store, and through it the screens.
    std::unique_ptr<FileChangeWatcher> settingsWatcher;
    if (mode.usesSettingsFile()) {
        settingsWatcher = std::make_unique<FileChangeWatcher>(IniSettingsStore::defaultFilePath());
        QObject::connect(settingsWatcher.get(), &FileChangeWatcher::changed, &store,
                         &ScheduleStore::reloadIfChangedOutside);
        QObject::connect(settingsWatcher.get(), &FileChangeWatcher::changed, &schoolLifeStore,
                         &SchoolLifeStore::reloadIfChangedOutside);
    }

    AppearanceMonitor appearance(QDBusConnection::sessionBus(), paletteColorScheme);
    bool appearanceSettled = true;
    if (const std::optional<QString> forced = commandLine.appearance()) {
        palette.setColorSchemeText(*forced);
    } else {
        palette.setColorSchemeText(appearance.colorScheme());
        QObject::connect(&appearance, &AppearanceMonitor::colorSchemeChanged, &palette,
                         &AppPalette::setColorSchemeText);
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
    LoginAutostart &loginAutostart = mode.loginAutostart(sandboxed ? static_cast<LoginAutostart &>(portalAutostart)
                                                                   : static_cast<LoginAutostart &>(xdgAutostart),
                                                         demoAutostart);
    RealTimeAlarm wakeUp;
    AutoStartScheduler autoStart(AutoStartServices{*settings, clock, wakeUp, loginAutostart, log}, store, tracker,
                                 [&contentView](qint64 day) { contentView.startTrackingDay(int(day)); });

    // The real bell, today's change, the days off and the reminder. Its own
    // wake-up: the day turns at midnight and "Отменить" ends a few seconds on.
    RealTimeAlarm schoolLifeWakeUp;
    SchoolLifeController schoolLife(schoolLifeStore, store, tracker, clock, schoolLifeWakeUp);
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
    BackgroundLife life(tracker, notifications, clock, *settings, log, askPortal);

    // The status a panel shows, on the session bus beside the app's name. It
    // follows its own ten-second look, not the tracker's tick: a panel is not
    // woken every second while a day is tracked.
    StatusOnBus statusOnBus(QDBusConnection::sessionBus(), store, schoolLifeStore, clock);
    if (mode.isSessionApp())
        statusOnBus.publish();

    // A shared week, and the calendar export, from the Настройки sheet or `korvalo FILE`.
    // Either way the Настройки sheet opens: on the question, or on why the
    // file was refused (the console has the reason too).
    // libical comes into the process only when a calendar file is made.
    LazyCalendarWriter calendarWriter;
    WeekSharing weekSharing(weekEdits, schoolLifeStore, clock, log, calendarWriter, unreadableCopies);
    if (weekFile) {
        weekSharing.openWeekFile(*weekFile);
        sheets.setShowingSettingsSheet(true);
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
    ScreenObjects::provide(engine,
                           {.contentView = &contentView,
                            .palette = &palette,
                            .sheets = &sheets,
                            .draft = &draft,
                            .weekSharing = &weekSharing,
                            .autoStart = &autoStart,
                            .schoolLife = &schoolLife,
                            .fonts = &fonts});

    // The first text is laid out while the window is built.
    for (const QString &face : missingFacesLater.get())
        std::fprintf(stderr, "korvalo: could not load the font %s\n", qPrintable(face));
    AppFonts::applyApplicationDefault();

    if (mode.startsHidden())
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
                     [&weekSharing, &sheets](const QList<QUrl> &files) {
                         weekSharing.openWeek(files.constFirst());
                         sheets.setShowingSettingsSheet(true);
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
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &tracker, [&tracker, &liveStatus, &autoStart] {
        autoStart.appEnding();
        if (tracker.isTrackingActive())
            tracker.stopTracking();
        liveStatus.closeAllBeforeQuit(std::chrono::seconds(1));
    });

    if (const std::optional<int> exitCode
        = mode.begin(window, StartUpParts{contentView, autoStart, life, appearance, appearanceSettled}))
        return *exitCode;
    return app.exec();
}
