// The settings file's text against Qt's own INI reader, on many generated
// texts made of the pieces that matter to it (quotes, escapes, commas,
// comments, sections, '@' forms, line breaks of every kind, broken UTF-8):
// the store must read what Qt reads, and what it writes must read back, by
// itself and by Qt, as the values it was written from.

#include "platform/desktop/IniText.h"

#include <QDebug>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int textCount = 3000;

// A text of random pieces. No byte order mark at the very start: there Qt
// keeps blanks after it in the first key, which the store does not.
QByteArray randomText(QRandomGenerator &random)
{
    static const char *const pieces[] = {
        "k",
        "app_theme_color",
        "a%41",
        "b\\c",
        "%U0444",
        "%zz",
        " ",
        "\t",
        "\f",
        "\v",
        "=",
        "=",
        "=",
        "\n",
        "\n",
        "\r\n",
        "\r",
        "@ByteArray(",
        ")",
        "(",
        "\"",
        "\"",
        "\\",
        "\\\\",
        "\\x4",
        "\\x",
        "1",
        "f",
        "F",
        ",",
        ",",
        ";",
        "@",
        "@@",
        "\\n",
        "\\0",
        "\\7",
        "\\\n",
        "\\\"",
        "\\e",
        "#",
        "Ж",
        "\xD0",
        "\x9F",
        "\xEF\xBB\xBF",
        "x",
        "[General]",
        "[general]",
        "[%General]",
        "[s]",
        "[",
        "]",
        "@String(",
        "@Invalid()",
        "@Rect(1 2 3 4)",
    };
    QByteArray text;
    const int count = random.bounded(40);
    for (int i = 0; i < count; ++i)
        text += pieces[random.bounded(int(std::size(pieces)))];
    if (text.startsWith("\xEF\xBB\xBF"))
        text.prepend('x');
    return text;
}

QString shown(const QByteArray &text)
{
    QString out;
    QDebug(&out) << text;
    return out;
}

// QSettings looks a key up only after tidying its slashes, so keys with
// slashes at either end or twice in a row cannot be read back through it.
bool lookupable(const QString &key)
{
    return !key.isEmpty() && !key.startsWith(u'/') && !key.endsWith(u'/') && !key.contains(QLatin1String("//"));
}

// A comma list is a QStringList or a QVariantList depending on its items' '@'
// forms, for Qt and the store alike; compare the items.
QVariant normalized(const QVariant &value)
{
    if (value.typeId() != QMetaType::QStringList)
        return value;
    QVariantList items;
    for (const QString &item : value.toStringList())
        items.append(item);
    return items;
}

QVariantMap normalized(const QSettings::SettingsMap &values)
{
    QVariantMap out;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (lookupable(it.key()))
            out.insert(it.key(), normalized(it.value()));
    }
    return out;
}

// Typed values ("@Rect(...)") are carried as text; Qt makes them a QRect.
bool holdsTypedValue(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<IniTypedValue>())
        return true;
    if (value.typeId() != QMetaType::QVariantList)
        return false;
    const QVariantList items = value.toList();
    return std::any_of(items.cbegin(), items.cend(), holdsTypedValue);
}

class QtReader
{
public:
    QVariantMap read(const QByteArray &text)
    {
        // A new name each time: QSettings caches files per process.
        const QString path = m_dir.filePath(QStringLiteral("%1.ini").arg(++m_count));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return {};
        file.close();
        QVariantMap values;
        {
            const QSettings settings(path, QSettings::IniFormat);
            for (const QString &key : settings.allKeys()) {
                if (lookupable(key))
                    values.insert(key, normalized(settings.value(key)));
            }
        }
        QFile::remove(path);
        return values;
    }

private:
    QTemporaryDir m_dir;
    int m_count = 0;
};

// Where the store's values differ from Qt's, beyond the two known departures:
// typed values kept as text, and the earlier writer's byte values (the store
// reads bytes where Qt reads a list or a text).
QString differences(const QVariantMap &store, const QVariantMap &qt)
{
    QStringList out;
    for (auto it = qt.cbegin(); it != qt.cend(); ++it) {
        if (!store.contains(it.key())) {
            out << QStringLiteral("missing %1").arg(it.key());
            continue;
        }
        const QVariant mine = store.value(it.key());
        const bool earlierWriter = mine.typeId() == QMetaType::QByteArray && it->typeId() != QMetaType::QByteArray;
        if (mine != *it && !holdsTypedValue(mine) && !earlierWriter) {
            QString line;
            QDebug(&line) << it.key() << "store" << mine << "Qt" << *it;
            out << line;
        }
    }
    for (auto it = store.cbegin(); it != store.cend(); ++it) {
        if (!qt.contains(it.key()))
            out << QStringLiteral("extra %1").arg(it.key());
    }
    return out.join(QStringLiteral("; "));
}

} // namespace

class TestIniText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsWhatQtReads()
    {
        QRandomGenerator random(20261213);
        QtReader qt;
        for (int n = 0; n < textCount; ++n) {
            const QByteArray text = randomText(random);
            const QString different = differences(normalized(parseIni(text).values), qt.read(text));
            QVERIFY2(different.isEmpty(), qPrintable(shown(text) + QStringLiteral(": ") + different));
        }
    }

    void writesWhatReadsBackTheSame()
    {
        QRandomGenerator random(61312026);
        QtReader qt;
        for (int n = 0; n < textCount; ++n) {
            const QByteArray text = randomText(random);
            const QSettings::SettingsMap values = parseIni(text).values;
            const QByteArray written = iniText(values);
            const IniContents reread = parseIni(written);
            const QString context = shown(text) + QStringLiteral(" written as ") + shown(written);
            QVERIFY2(reread.unreadableLines.isEmpty(), qPrintable(context));
            QVERIFY2(normalized(reread.values) == normalized(values), qPrintable(context));
            const QString different = differences(normalized(values), qt.read(written));
            QVERIFY2(different.isEmpty(), qPrintable(context + QStringLiteral(": ") + different));
            // Saving again changes nothing.
            QVERIFY2(iniText(reread.values) == written, qPrintable(context));
        }
    }
};

QTEST_GUILESS_MAIN(TestIniText)
#include "test_ini_text.moc"
