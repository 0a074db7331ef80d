#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The faces the screens draw with: the rounded Nunito (embedded) for all text
// and a monospaced face for countdowns. Colour emoji in text (🎉) come from the
// system's emoji font through fontconfig fallback; the cards' stopwatch sign is
// a picture of it (see the icon provider).
class AppFonts : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString rounded READ rounded CONSTANT)
    Q_PROPERTY(QString mono READ mono CONSTANT)

public:
    static inline const QString roundedFamily = QStringLiteral("Nunito");
    static inline const QString monoFamily = QStringLiteral("Noto Sans Mono");

    // Registers the embedded faces (once per process) and, when the system
    // does not list the monospaced face, loads it from Debian's font folder.
    // Returns the files that could not be registered; empty on success.
    static QStringList registerAll();

    // Makes Nunito the application's default font. Needs the app object.
    static void applyApplicationDefault();

    explicit AppFonts(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    QString rounded() const { return roundedFamily; }
    QString mono() const { return monoFamily; }
};
