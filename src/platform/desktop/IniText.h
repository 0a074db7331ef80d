#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QMetaType>
#include <QSettings>
#include <QString>

// The settings file's text, read and written the way Qt's own INI format
// (QSettings::IniFormat) reads and writes it, so the file may be edited by hand
// or by any Qt program and the app still finds its values, and the other way
// round.

// A typed value ("@Variant(...)", "@DateTime(...)", "@Rect(...)", "@Size(...)",
// "@Point(...)") the app has no use for. It is carried through a save as the
// text it was read as, so Qt reads the same value from the new file.
struct IniTypedValue
{
    QString text; // unescaped, "@Rect(1 2 3 4)"
    friend bool operator==(const IniTypedValue &, const IniTypedValue &) = default;
};
Q_DECLARE_METATYPE(IniTypedValue)

struct IniContents
{
    // Keys with sections joined by '/', as QSettings names them. Texts are
    // QString, "@ByteArray(...)" QByteArray, comma lists QStringList or
    // QVariantList, "@Invalid()" an invalid QVariant.
    QSettings::SettingsMap values;

    // Lines (as they stand in the file) whose meaning a file written from
    // `values` would lose: a line with neither "=" nor a section, a malformed
    // section header, an empty key, a key given again with another value (the
    // later one wins, as in Qt), a quote left open to the end of the file,
    // bytes that are not UTF-8, characters a byte value cannot hold.
    QByteArrayList unreadableLines;
};

IniContents parseIni(QByteArrayView text);

// Text that QSettings::IniFormat, and parseIni(), read back to `values`.
QByteArray iniText(const QSettings::SettingsMap &values);
