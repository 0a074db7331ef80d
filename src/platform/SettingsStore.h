#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The app's key-value settings ("defaults"): byte and text values by key.
// Writes are durable and atomic when they return true; a failed write returns
// false and leaves the previous value in place.
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;

    // The byte value under key; absent when missing or not a byte value.
    virtual std::optional<QByteArray> data(const QString &key) const = 0;
    // The text value under key; absent when missing or not a text value.
    virtual std::optional<QString> string(const QString &key) const = 0;

    virtual bool setData(const QString &key, const QByteArray &value) = 0;
    virtual bool setString(const QString &key, const QString &value) = 0;
};
