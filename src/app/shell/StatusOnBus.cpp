/*
 * Keeps four string properties that mirror the `--status` output in the text, json and waybar
 * formats, plus the json's kind. refresh works them out anew on a coarse ten-second timer, on each
 * schedule or school-life change, and once in the constructor. Because the constructor fills the
 * fields before publish registers the object, a reader gets current values from its first read.
 * publish also starts the timer. refresh announces only the properties whose value differs, and
 * only once the object is registered.
 */
#include "StatusOnBus.h"

#include "StatusCommand.h"
#include "model/ScheduleStore.h"
#include "model/SchoolLifeStore.h"
#include "platform/Clock.h"

#include <QDBusMessage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>

namespace {

// The time left is shown in whole minutes, in the last one in steps of ten
// seconds: a look every ten seconds keeps up with it, coarse enough for the
// system to batch with other wake-ups.
constexpr int refreshMs = 10000;

// Drops the newline that ends each line from statusOutput, so a property holds the bare line.
QString line(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes).trimmed();
}

} // namespace

StatusOnBus::StatusOnBus(QDBusConnection bus, const ScheduleStore &store, const SchoolLifeStore &schoolLife,
                         const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
    , m_store(store)
    , m_schoolLife(schoolLife)
    , m_clock(clock)
{
    m_timer.setInterval(refreshMs);
    m_timer.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &StatusOnBus::refresh);
    connect(&store, &ScheduleStore::schedulesChanged, this, &StatusOnBus::refresh);
    connect(&schoolLife, &SchoolLifeStore::changed, this, &StatusOnBus::refresh);
    // Runs before publish, so the fields already hold values; no signal goes out, since
    // m_registered is still false.
    refresh();
}

StatusOnBus::~StatusOnBus()
{
    // Removes only an object this instance itself registered.
    if (m_registered)
        m_bus.unregisterObject(objectPath);
}

bool StatusOnBus::publish()
{
    // On a disconnected bus nothing is registered and the timer is never started, so the fields
    // then change only on store signals.
    if (!m_bus.isConnected())
        return false;
    m_registered = m_bus.registerObject(objectPath, this, QDBusConnection::ExportAllProperties);
    if (m_registered)
        m_timer.start();
    return m_registered;
}

void StatusOnBus::refresh()
{
    const Instant now = m_clock.now();
    const std::optional<DaySchedule> day = statusDay(m_store.schedules(), now);
    const SchoolLife::Settings &schoolLife = m_schoolLife.settings();
    // Kind is read back out of the json line, so Kind and Json always agree; a json line that does
    // not parse gives an empty Kind.
    const QString json = line(statusOutput(day, schoolLife, now, StatusFormat::Json));
    const QVariantMap values{
        {QStringLiteral("Text"), line(statusOutput(day, schoolLife, now, StatusFormat::Text))},
        {QStringLiteral("Kind"),
         QJsonDocument::fromJson(json.toUtf8()).object().value(QStringLiteral("kind")).toString()},
        {QStringLiteral("Json"), json},
        {QStringLiteral("Waybar"), line(statusOutput(day, schoolLife, now, StatusFormat::Waybar))},
    };
    QVariantMap changed;
    // A field is copied and recorded only when it differs: if a tick changes only Text and Waybar,
    // the signal carries just those two.
    const auto update = [&](QString &field, const QString &name) {
        const QString value = values.value(name).toString();
        if (field != value) {
            field = value;
            changed.insert(name, value);
        }
    };
    update(m_text, QStringLiteral("Text"));
    update(m_kind, QStringLiteral("Kind"));
    update(m_json, QStringLiteral("Json"));
    update(m_waybar, QStringLiteral("Waybar"));
    // The fields are updated even when unregistered, so the getters serve current values once
    // published.
    if (changed.isEmpty() || !m_registered)
        return;
    QDBusMessage signal = QDBusMessage::createSignal(objectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The arguments follow PropertiesChanged: the interface name, the map of changed values, and
    // an empty list of invalidated names.
    signal << interfaceName << changed << QStringList();
    m_bus.send(signal);
}
