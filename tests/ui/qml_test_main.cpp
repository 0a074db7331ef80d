// Runs the screen tests in qml/ against a ContentView built on recorders: one
// fresh fixture per test file, handed to that file's engine, with a web server
// on 127.0.0.1 ("httpRecorder") that records whatever reaches it.
#include "HttpRecorder.h"
#include "UiFixture.h"

#include "AppFonts.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(KorvaloPlugin)

class ScreenTestSetup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void applicationAvailable() { AppFonts::registerAll(); }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        auto *fixture = new UiFixture(engine);
        fixture->attach(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("httpRecorder"), new HttpRecorder(engine));
    }
};

QUICK_TEST_MAIN_WITH_SETUP(korvalo_screens, ScreenTestSetup)

#include "qml_test_main.moc"
