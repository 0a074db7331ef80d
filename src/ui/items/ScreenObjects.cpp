/*
 * Keeps each screen object as a dynamic property of the engine under a prefixed name. The
 * singleton factories read it back through handedOut, so provide() must run on an engine before
 * its QML loads.
 */
#include "ScreenObjects.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace {

QByteArray propertyName(const char *name)
{
    return QByteArrayLiteral("korvaloScreenObject.") + name;
}

void handOver(QQmlEngine &engine, const char *name, QObject *object)
{
    engine.setProperty(propertyName(name).constData(), QVariant::fromValue(object));
}

} // namespace

void ScreenObjects::provide(QQmlEngine &engine, const ScreenObjects &objects)
{
    handOver(engine, "ContentView", objects.contentView);
    handOver(engine, "AppPalette", objects.palette);
    handOver(engine, "SheetFlags", objects.sheets);
    handOver(engine, "ItemDraft", objects.draft);
    handOver(engine, "WeekSharing", objects.weekSharing);
    handOver(engine, "AutoStart", objects.autoStart);
    handOver(engine, "SchoolLife", objects.schoolLife);
    handOver(engine, "Fonts", objects.fonts);
}

QObject *ScreenObjectsDetail::handedOut(QQmlEngine *engine, const char *name)
{
    auto *object = engine->property(propertyName(name).constData()).value<QObject *>();
    // CppOwnership stops the QML engine from deleting the object it returns as a singleton. A name
    // that was never handed over yields null.
    if (object)
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}
