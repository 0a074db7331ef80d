// The bare ring window: a countdown ring that advances once a second and
// animates each step linearly over the second, and nothing else. It keeps
// animating whether or not the window can be seen, as a plain Qt Quick
// animation does.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/BareRing/BareRing.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
