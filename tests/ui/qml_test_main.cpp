// Runs the screen tests in qml/ against a ContentView built on recorders: one
// fresh fixture per test file, handed to that file's engine.
#include "UiFixture.h"

#include "AppFonts.h"

#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(KorvaloPlugin)

class ScreenTestSetup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void applicationAvailable()
    {
        AppFonts::registerAll();
        UiFixture::registerContentViewSingleton();
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        auto *fixture = new UiFixture(engine);
        fixture->attach(engine);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(korvalo_screens, ScreenTestSetup)

#include "qml_test_main.moc"
