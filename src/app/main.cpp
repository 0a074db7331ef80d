#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickWindow>
#include <QTimer>

Q_IMPORT_QML_PLUGIN(KorvaloPlugin)

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("korvalo"));
    QGuiApplication::setApplicationName(QStringLiteral("korvalo"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Vantik"));
    QGuiApplication::setApplicationVersion(QStringLiteral(KORVALO_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Korvalo: the weekly bell schedule and live tracking of a school day."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption screenshotOption(QStringLiteral("screenshot"),
        QStringLiteral("Render the main window after its first frame into the PNG file <path> and exit."),
        QStringLiteral("path"));
    parser.addOption(screenshotOption);
    parser.process(app);

    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Korvalo/qml/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;

    if (parser.isSet(screenshotOption)) {
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        const QString path = parser.value(screenshotOption);
        QObject::connect(window, &QQuickWindow::frameSwapped, &app, [window, path] {
            const bool saved = window->grabWindow().save(path, "PNG");
            if (!saved)
                qCritical("Could not write the screenshot to %s", qUtf8Printable(path));
            QCoreApplication::exit(saved ? 0 : 1);
        }, Qt::SingleShotConnection);
    }
    return app.exec();
}
