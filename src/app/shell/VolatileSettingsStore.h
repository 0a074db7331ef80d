#pragma once

#include "platform/SettingsStore.h"

#include <QHash>
#include <QVariant>

// Settings that live only as long as the process: the demo mode edits its
// sample week here so the user's own settings are never read or written.
class VolatileSettingsStore final : public SettingsStore
{
public:
    std::optional<QByteArray> data(const QString &key) const override;
    std::optional<QString> string(const QString &key) const override;
    bool setData(const QString &key, const QByteArray &value) override;
    bool setString(const QString &key, const QString &value) override;

private:
    QHash<QString, QVariant> m_values;
};
