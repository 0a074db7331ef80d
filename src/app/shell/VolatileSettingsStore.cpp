/*
 * Keeps settings in an in-memory QVariant hash; each getter answers only when the key holds the
 * type that getter reads.
 */
#include "VolatileSettingsStore.h"

std::optional<QByteArray> VolatileSettingsStore::data(const QString &key) const
{
    const auto it = m_values.constFind(key);
    // A key written with setString reads as absent here, and string() treats data keys the same
    // way.
    if (it == m_values.constEnd() || it->typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return it->toByteArray();
}

std::optional<QString> VolatileSettingsStore::string(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd() || it->typeId() != QMetaType::QString)
        return std::nullopt;
    return it->toString();
}

bool VolatileSettingsStore::setData(const QString &key, const QByteArray &value)
{
    // Always succeeds, replacing whatever value of either type the key held.
    m_values.insert(key, value);
    return true;
}

bool VolatileSettingsStore::setString(const QString &key, const QString &value)
{
    m_values.insert(key, value);
    return true;
}
