#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QTimer>

class Clock;
class ScheduleStore;
class SchoolLifeStore;

// While the app runs, the same status as `korvalo --status` on the session
// bus, for a panel applet that follows it without polling: the properties of
// io.github.korvalo.Korvalo.Status at /io/github/korvalo/Korvalo/Status on
// the app's name, announced with org.freedesktop.DBus.Properties.
// PropertiesChanged whenever one of them changes.
class StatusOnBus : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.korvalo.Korvalo.Status")
    Q_PROPERTY(QString Text READ text)
    Q_PROPERTY(QString Kind READ kind)
    Q_PROPERTY(QString Json READ json)
    Q_PROPERTY(QString Waybar READ waybar)

public:
    static inline const QString interfaceName = QStringLiteral("io.github.korvalo.Korvalo.Status");
    static inline const QString objectPath = QStringLiteral("/io/github/korvalo/Korvalo/Status");

    StatusOnBus(QDBusConnection bus, const ScheduleStore &store, const SchoolLifeStore &schoolLife, const Clock &clock,
                QObject *parent = nullptr);
    ~StatusOnBus() override;

    // Puts the object on the bus and starts following the clock; false when
    // the bus refuses it (the app runs on without).
    bool publish();

    QString text() const { return m_text; }
    QString kind() const { return m_kind; }
    QString json() const { return m_json; }
    QString waybar() const { return m_waybar; }

public Q_SLOTS:
    // Works the status out anew (a tick, a changed week) and announces what changed.
    void refresh();

private:
    QDBusConnection m_bus;
    const ScheduleStore &m_store;
    const SchoolLifeStore &m_schoolLife;
    const Clock &m_clock;
    QTimer m_timer;
    bool m_registered = false;
    QString m_text;
    QString m_kind;
    QString m_json;
    QString m_waybar;
};
