// The bare Controls window: the least a Qt Quick Controls app of the same size
// does before its first frame.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/BareControls/BareControls.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
