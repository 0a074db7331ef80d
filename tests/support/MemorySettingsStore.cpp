/*
 * Keeps settings as variants in one hash. Reads return a value only when its stored type matches
 * the getter, and both setters share one write path.
 */
#include "MemorySettingsStore.h"

std::optional<QByteArray> MemorySettingsStore::data(const QString &key) const
{
    const auto it = m_values.constFind(key);
    // A key written by setString reads as absent here, and the reverse holds in string().
    if (it == m_values.cend() || it->typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return it->toByteArray();
}

std::optional<QString> MemorySettingsStore::string(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.cend() || it->typeId() != QMetaType::QString)
        return std::nullopt;
    return it->toString();
}

bool MemorySettingsStore::setData(const QString &key, const QByteArray &value)
{
    return write(key, value);
}

bool MemorySettingsStore::setString(const QString &key, const QString &value)
{
    return write(key, value);
}

bool MemorySettingsStore::write(const QString &key, const QVariant &value)
{
    if (m_events)
        m_events->record(QStringLiteral("settings: set ") + key
                         + (m_failWrites ? QStringLiteral(" (failed)") : QString()));
    // A failed write is still logged but stores nothing and leaves the write count unchanged.
    if (m_failWrites)
        return false;
    m_values.insert(key, value);
    ++m_writeCount;
    return true;
}
