/*
 * Builds the app's screen objects over recording fakes that share one event log, one in-memory
 * settings store and one fake clock, and wires them together as the app would. attach hands them
 * to a QML engine before any QML loads, and the invokable methods let a screen test seed the store
 * and settings, move the clock, drive the tracker and read back what was recorded. reset returns
 * every object and stored key to its starting state, so cases can run one after another on one
 * fixture.
 */
#include "UiFixture.h"

#include "IconImageProvider.h"
#include "ScreenObjects.h"
#include "app/ColorContrast.h"
#include "app/TrackerFollowsSchoolLife.h"
#include "model/ScheduleStore.h"
#include "model/SchoolLifeStore.h"
#include "model/SharedWeek.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimeZone>

namespace {

// Every time a test names falls on one fixed Monday in UTC; the seconds are added after the
// whole-minute conversion, so mondayAt(7, 0, 1.5) is that day's 07:00 plus one and a half seconds.
Instant mondayAt(int hour, int minute, double seconds = 0)
{
    const QDateTime at(QDate(2026, 12, 14), QTime(hour, minute), QTimeZone::utc());
    return Instant::fromUnixSeconds(double(at.toSecsSinceEpoch()) + seconds);
}

} // namespace

UiFixture::UiFixture(QObject *parent)
    : QObject(parent)
    , m_clock(mondayAt(7, 0))
{
    trackerFollowsSchoolLife(m_tracker, m_schoolLifeStore);
    // Members are built in declaration order, so the palette, sheet flags and draft made by their
    // initializers already exist when they are dereferenced here.
    m_view = std::make_unique<ContentView>(ContentViewServices{m_store, m_edits, m_schoolLifeStore, m_tracker,
                                                               *m_sheets, *m_draft, m_clock, m_haptics, m_settings});
    m_palette->setColorScheme(ColorScheme::Light);
    // The callback narrows the scheduler's day to int and starts tracking that day through the
    // view.
    m_autoStart = std::make_unique<AutoStartScheduler>(AutoStartServices{m_settings, m_clock, m_wakeUp, m_login, m_log},
                                                       m_store, m_tracker,
                                                       [this](qint64 day) { m_view->startTrackingDay(int(day)); });
    m_schoolLife
        = std::make_unique<SchoolLifeController>(m_schoolLifeStore, m_store, m_tracker, m_clock, m_schoolLifeWakeUp);
    connect(m_schoolLife.get(), &SchoolLifeController::todayChanged, m_view.get(), &ContentView::refreshDayTimes);
    // Copies of replaced weeks go to the "kept" folder inside the temporary directory, which
    // keptWeeks lists.
    m_sharing = std::make_unique<WeekSharing>(m_edits, m_schoolLifeStore, m_clock, m_log, m_calendarWriter,
                                              m_files.filePath(QStringLiteral("kept")));
    // Drops whatever building the objects logged, so a test's transcript starts empty.
    m_events.clear();
}

UiFixture::~UiFixture()
{
    // The tracker's services must outlive it: stop it before they go.
    if (m_tracker.isTrackingActive())
        m_tracker.stopTracking();
}

void UiFixture::attach(QQmlEngine *engine)
{
    // A check of where things end up need not wait for them to get there;
    // the cases that test an animation turn motion back on themselves.
    qputenv("KORVALO_STILL_MOTION", "1");
    ScreenObjects::provide(*engine,
                           {.contentView = m_view.get(),
                            .palette = m_palette.get(),
                            .sheets = m_sheets.get(),
                            .draft = m_draft.get(),
                            .weekSharing = m_sharing.get(),
                            .autoStart = m_autoStart.get(),
                            .schoolLife = m_schoolLife.get()});
    // QML reaches the invokable controls below through the name "fixture".
    engine->rootContext()->setContextProperty(QStringLiteral("fixture"), this);
    // The engine takes ownership of the provider.
    engine->addImageProvider(QStringLiteral("icon"), new IconImageProvider);
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
}

void UiFixture::setDay(int dayIndex, int hour, int minute, const QVariantList &items)
{
    DaySchedule day;
    day.dayOfWeek = dayIndex;
    // The first bell always carries the fixed Monday's date, whatever dayIndex is; only its time
    // matters.
    day.firstBellTime = mondayAt(hour, minute);
    for (const QVariant &entry : items) {
        const QVariantMap map = entry.toMap();
        const bool lesson = map.value(QStringLiteral("lesson"), true).toBool();
        std::optional<QString> room;
        // An absent "room" key leaves the item without a room, while {room: ""} gives it an empty
        // one.
        if (map.contains(QStringLiteral("room")))
            room = map.value(QStringLiteral("room")).toString();
        day.items.append(ScheduleItem::create(
            lesson ? ScheduleType::Lesson : ScheduleType::Break, map.value(QStringLiteral("title")).toString(), room,
            map.value(QStringLiteral("minutes"), 45).toLongLong(),
            map.value(QStringLiteral("icon"), QStringLiteral("book.fill")).toString()));
    }
    m_store.updateSchedule(dayIndex, day);
}

void UiFixture::fillDay(int dayIndex, int count)
{
    DaySchedule day;
    day.dayOfWeek = dayIndex;
    day.firstBellTime = mondayAt(8, 30);
    day.items.reserve(count);
    // Even indices are 45-minute lessons and odd ones 10-minute breaks, numbered from 1: count 3
    // gives lesson 1, break 2, lesson 3, each lesson's room being its number.
    for (int i = 0; i < count; ++i) {
        const QString number = QString::number(i + 1);
        if (i % 2 == 0)
            day.items.append(ScheduleItem::create(ScheduleType::Lesson, QStringLiteral("Урок ") + number, number, 45,
                                                  QStringLiteral("book.fill")));
        else
            day.items.append(ScheduleItem::create(ScheduleType::Break, QStringLiteral("Перемена ") + number,
                                                  std::nullopt, 10, QStringLiteral("cup.and.saucer.fill")));
    }
    m_store.updateSchedule(dayIndex, day);
}

QVariantList UiFixture::storedItems(int dayIndex) const
{
    QVariantList result;
    // Only the first stored day with this index is read; an index with no stored day gives an
    // empty list.
    for (const DaySchedule &day : m_store.schedules()) {
        if (day.dayOfWeek != dayIndex)
            continue;
        for (const ScheduleItem &item : day.items) {
            result.append(QVariantMap{
                {QStringLiteral("id"), canonicalUuidText(item.id)},
                {QStringLiteral("title"), item.title},
                {QStringLiteral("lesson"), item.type == ScheduleType::Lesson},
                {QStringLiteral("hasRoom"), item.room.has_value()},
                {QStringLiteral("room"), item.room.value_or(QString())},
                {QStringLiteral("minutes"), item.durationMinutes},
                {QStringLiteral("icon"), item.iconName},
            });
        }
        break;
    }
    return result;
}

void UiFixture::storeThemeText(const QString &text)
{
    m_settings.setString(QStringLiteral("app_theme_color"), text);
    // Re-announces everything that follows the stored theme.
    m_palette->notifyThemeChanged();
}

QString UiFixture::storedThemeText() const
{
    return m_settings.string(QStringLiteral("app_theme_color")).value_or(QString());
}

QVariant UiFixture::storedSetting(const QString &key) const
{
    const std::optional<QString> text = m_settings.string(key);
    return text ? QVariant(*text) : QVariant();
}

void UiFixture::storeDaysOff(const QString &json)
{
    m_settings.setData(SchoolLifeStore::daysOffKey, json.toUtf8());
    // The settings were written behind the store's back, so it is asked to read them again.
    m_schoolLifeStore.reloadIfChangedOutside();
}

void UiFixture::storeManyDaysOff(int count, int firstNameLength)
{
    // Written out here rather than through the encoder: a test of a long list
    // should spend its time on the list, not on making it.
    QByteArray json("[");
    // Each entry is a plain ISO date string, except the first when firstNameLength is above 0:
    // that one is an object whose start and end are its day and whose name is that many copies of
    // one letter. A count of 0 stores "[]".
    const QDate first(2027, 1, 1);
    for (int i = 0; i < count; ++i) {
        const QByteArray day = first.addDays(i).toString(Qt::ISODate).toLatin1();
        if (i > 0)
            json += ',';
        if (i == 0 && firstNameLength > 0) {
            json += R"({"end":")" + day + R"(","name":")" + QString(firstNameLength, QChar(0x042F)).toUtf8()
                + R"(","start":")" + day + R"("})";
        } else {
            json += '"' + day + '"';
        }
    }
    json += ']';
    m_settings.setData(SchoolLifeStore::daysOffKey, json);
    m_schoolLifeStore.reloadIfChangedOutside();
}

double UiFixture::residentMiB() const
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The VmRSS figure is in kB, so a line "VmRSS:   20480 kB" gives 20.0; -1 when the file cannot
    // be opened or has no such line.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').constFirst().toDouble() / 1024.0;
    }
    return -1;
}

QVariantList UiFixture::loginSwitches() const
{
    QVariantList switches;
    for (const bool on : m_login.switches)
        switches.append(on);
    return switches;
}

void UiFixture::setNow(int hour, int minute, double seconds)
{
    m_clock.set(mondayAt(hour, minute, seconds));
}

void UiFixture::evaluate()
{
    m_tracker.updateState();
}

QStringList UiFixture::haptics() const
{
    QStringList result;
    for (const QString &event : m_events.events()) {
        // Drops the eight-character "haptic: " prefix, keeping only the kind.
        if (event.startsWith(u"haptic: "))
            result.append(event.mid(8));
    }
    return result;
}

QUrl UiFixture::writeSharedWeek(const QVariantList &mondayItems)
{
    // Monday is put into the store only long enough to serialize the week, then the previous week
    // is put back, so the store ends as it began whatever happens to the file.
    const Week before = m_store.schedules();
    setDay(0, 9, 0, mondayItems);
    const std::optional<QByteArray> bytes = SharedWeek::write(m_store.schedules());
    m_store.replaceWeek(before);
    const QString path = m_files.filePath(QStringLiteral("classmate.korvalo-week.json"));
    QFile file(path);
    // An empty URL when serializing fails, the file cannot be opened or the write is short.
    if (!bytes || !file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size())
        return QUrl();
    return QUrl::fromLocalFile(path);
}

QStringList UiFixture::keptWeeks() const
{
    // Lists files only; a folder that was never made gives an empty list.
    return QDir(m_files.filePath(QStringLiteral("kept"))).entryList(QDir::Files);
}

void UiFixture::reset()
{
    // A replacement left pending by a test is dropped before anything else changes the week.
    m_sharing->cancelReplace();
    // The automatic start off first, so nothing below starts a day by itself.
    m_login.failure.clear();
    m_login.answerLater = false;
    // Every login request still waiting is answered, so none arrives after the automatic start is
    // off.
    while (!m_login.waiting.isEmpty())
        m_login.answer();
    m_autoStart->setEnabled(false);

    if (m_tracker.isTrackingActive())
        m_tracker.stopTracking();
    m_sheets->setShowingAddLessonSheet(false);
    m_sheets->setShowingAddBreakSheet(false);
    m_sheets->setShowingInfoSheet(false);
    m_sheets->setShowingSettingsSheet(false);
    m_sheets->setShowingTodaySheet(false);
    m_sheets->setShowingCopyDaySheet(false);
    m_palette->setColorScheme(ColorScheme::Light);
    storeThemeText(QStringLiteral("blue"));
    // Days 0 to 4 are emptied with the first bell at 08:30.
    for (int day = 0; day < 5; ++day)
        setDay(day, 8, 30, {});
    m_view->selectDay(0);
    m_edits.clear();
    // Starting each kind of draft in turn resets the new-item values of both.
    m_draft->startLesson();
    m_draft->startBreak();
    m_clock.set(mondayAt(7, 0));
    // A switch that works clears an error line (the week is empty now, so on
    // starts nothing); then nothing the automatic start keeps is left stored.
    if (!m_autoStart->loginEntryError().isEmpty()) {
        m_autoStart->setEnabled(true);
        m_autoStart->setEnabled(false);
    }
    // The lead time is set back through the scheduler before its keys are removed, so its value is
    // the default and nothing of it stays stored.
    m_autoStart->setLeadMinutes(AutoStartSettings::defaultLeadMinutes);
    for (const QString &key :
         {AutoStartScheduler::enabledKey, AutoStartScheduler::leadKey, AutoStartScheduler::stoppedOnKey})
        m_settings.remove(key);
    m_login.switches.clear();
    // The entry is marked as the app's own again and checked, so no missing-entry state carries
    // into the next case.
    m_login.held = LoginAutostart::EntryState::Ours;
    m_autoStart->checkLoginEntry();
    m_view->setShowsCardTimes(true);
    // The setter may have stored the value; removing the key leaves the default with nothing
    // stored.
    m_settings.remove(ContentView::cardTimesKey);
    SchoolLifeStore &schoolLife = m_schoolLifeStore;
    schoolLife.setBellOffsetSeconds(0);
    schoolLife.setLessonReminderMinutes(0);
    schoolLife.setTodayOverride(std::nullopt);
    schoolLife.setDaysOff({});
    if (m_schoolLife->canUndoCalibration())
        m_schoolLife->undoCalibration();
    for (const QString &key : {SchoolLifeStore::bellOffsetKey, SchoolLifeStore::reminderKey,
                               SchoolLifeStore::todayOverrideKey, SchoolLifeStore::daysOffKey})
        m_settings.remove(key);
    // Days off a test stored with unreadable entries (no copy can be kept
    // here, so they are not written over) go with their key.
    schoolLife.reloadIfChangedOutside();
    // Cleared last, so the settings writes made by this reset do not show in the next case's
    // transcript.
    m_events.clear();
}

bool UiFixture::wakeSchoolLife()
{
    const std::optional<Instant> at = m_schoolLifeWakeUp.armedFor();
    if (!at)
        return false;
    // The clock moves first, so whatever the wake-up triggers sees its armed time as now.
    m_clock.set(*at);
    m_schoolLifeWakeUp.fire();
    return true;
}

bool UiFixture::grabWindowOf(QQuickItem *item)
{
    if (!item || !item->window())
        return false;
    // RGB32 gives one QRgb per pixel, which drawnContrast reads straight from the scan lines.
    m_picture = item->window()->grabWindow().convertToFormat(QImage::Format_RGB32);
    return !m_picture.isNull();
}

QVariantMap UiFixture::drawnContrast(const QRectF &rect) const
{
    const qreal ratio = m_picture.isNull() ? 1 : m_picture.devicePixelRatio();
    // Window coordinates are scaled to picture pixels, widened to whole pixels and clipped to the
    // picture: at ratio 2, rect (10, 10, 20×5) covers pixels (20, 20, 40×10). A null picture or a
    // rectangle outside it leaves nothing to count.
    const QRect pixels = QRectF(rect.topLeft() * ratio, rect.size() * ratio).toAlignedRect() & m_picture.rect();
    const auto srgb = [](QRgb pixel) {
        return SrgbColor{qRed(pixel) / 255.0, qGreen(pixel) / 255.0, qBlue(pixel) / 255.0};
    };
    QHash<QRgb, int> counts;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(m_picture.constScanLine(y));
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            ++counts[line[x] | 0xff000000];
    }
    QRgb background = 0xff000000;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // A strict comparison keeps the first colour met, in hash order, among equally common
        // ones; with no pixels the background stays opaque black.
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    QRgb foreground = background;
    // Starting at 1 means a single-colour area reports ratio 1 with the foreground equal to the
    // background.
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double contrast = contrastRatio(srgb(it.key()), srgb(background));
        if (contrast > best) {
            best = contrast;
            foreground = it.key();
        }
    }
    return {{QStringLiteral("ratio"), best},
            {QStringLiteral("background"), srgb(background).hexText()},
            {QStringLiteral("foreground"), srgb(foreground).hexText()}};
}
