#pragma once

#include "EventLog.h"
#include "platform/SettingsStore.h"

#include <QHash>
#include <QVariant>

// Settings held in memory. Records writes ("settings: set <key>") in an optional
// event log and can be told to fail writes, as a full or read-only disk would.
class MemorySettingsStore final : public SettingsStore
{
public:
    explicit MemorySettingsStore(EventLog *events = nullptr)
        : m_events(events)
    {
    }

    std::optional<QByteArray> data(const QString &key) const override;
    std::optional<QString> string(const QString &key) const override;
    bool setData(const QString &key, const QByteArray &value) override;
    bool setString(const QString &key, const QString &value) override;

    void setFailWrites(bool fail) { m_failWrites = fail; }
    int writeCount() const { return m_writeCount; }
    bool contains(const QString &key) const { return m_values.contains(key); }
    void remove(const QString &key) { m_values.remove(key); }

private:
    bool write(const QString &key, const QVariant &value);

    EventLog *m_events;
    QHash<QString, QVariant> m_values;
    bool m_failWrites = false;
    int m_writeCount = 0;
};
