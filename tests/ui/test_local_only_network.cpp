// The engine's network access: local resources load, everything else is
// refused at once and never reaches a server. The server is a real one on
// 127.0.0.1; after each case a plain manager fetches a marker from it, and
// once the marker has arrived nothing else may have.
#include "HttpRecorder.h"
#include "LocalOnlyNetworkAccess.h"

#include <QGuiApplication>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

class TestLocalOnlyNetwork : public QObject
{
    Q_OBJECT

    // Waits until a marker fetched the ordinary way has reached the server,
    // then hands back everything the server saw before it.
    QStringList seenBeforeMarker(HttpRecorder &server)
    {
        QNetworkAccessManager plain;
        std::unique_ptr<QNetworkReply> marker(plain.get(QNetworkRequest(QUrl(server.base() + u"/marker"_s))));
        QSignalSpy done(marker.get(), &QNetworkReply::finished);
        if (!done.wait(10000) || !server.requests().contains(u"/marker"_s))
            return {u"the marker did not arrive"_s};
        QStringList seen = server.requests();
        seen.removeOne(u"/marker"_s);
        return seen;
    }

private Q_SLOTS:
    void remoteRequestsAreRefusedWithoutAConnection_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("path");
        QTest::newRow("http") << u"http"_s << u"/picture.png"_s;
        QTest::newRow("https") << u"https"_s << u"/picture.png"_s;
        QTest::newRow("ftp") << u"ftp"_s << u"/file"_s;
        QTest::newRow("upper-case scheme") << u"HTTP"_s << u"/picture.png"_s;
    }
    void remoteRequestsAreRefusedWithoutAConnection()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, path);
        HttpRecorder server;
        LocalOnlyNetworkAccessManager manager;
        const QUrl url(u"%1://127.0.0.1:%2%3"_s.arg(scheme).arg(server.port()).arg(path));
        std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(url)));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        QSignalSpy failed(reply.get(), &QNetworkReply::errorOccurred);
        QVERIFY(finished.wait(5000));
        QCOMPARE(failed.size(), 1);
        QCOMPARE(reply->error(), QNetworkReply::ProtocolUnknownError);
        QCOMPARE(reply->url(), url);
        QCOMPARE(reply->readAll(), QByteArray());
        QCOMPARE(seenBeforeMarker(server), QStringList());
    }

    void localResourcesStillLoad()
    {
        QTemporaryFile file;
        QVERIFY(file.open());
        file.write("Каб. 204");
        file.close();
        LocalOnlyNetworkAccessManager manager;
        for (const QUrl &url : {QUrl::fromLocalFile(file.fileName()), QUrl(u"data:text/plain;base64,MjA0"_s)}) {
            std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(url)));
            QSignalSpy finished(reply.get(), &QNetworkReply::finished);
            QVERIFY(reply->isFinished() || finished.wait(5000));
            QCOMPARE(reply->error(), QNetworkReply::NoError);
            QVERIFY2(!reply->readAll().isEmpty(), qPrintable(url.toString()));
        }
        QVERIFY(LocalOnlyNetworkAccessManager::isLocal(QUrl(u"qrc:/qt/qml/Korvalo/qml/Main.qml"_s)));
        QVERIFY(!LocalOnlyNetworkAccessManager::isLocal(QUrl(u"file://server/share/picture.png"_s)));
    }

    // What the app's engine does with a picture or rich text pointing at a
    // server: nothing reaches it.
    void theEngineReachesNoServer_data()
    {
        QTest::addColumn<bool>("localOnly");
        QTest::newRow("local only") << true;
        // The same scene on Qt's own manager does reach the server: the check can fail.
        QTest::newRow("control: Qt's own manager") << false;
    }
    void theEngineReachesNoServer()
    {
        QFETCH(bool, localOnly);
        HttpRecorder server;
        LocalOnlyNetworkAccessFactory factory;
        QQmlEngine engine;
        if (localOnly)
            engine.setNetworkAccessManagerFactory(&factory);
        QQmlComponent component(&engine);
        component.setData(u"import QtQuick\n"
                          "Item {\n"
                          "  property alias picture: picture\n"
                          "  Image { id: picture; source: '%1/image.png' }\n"
                          "  Text { textFormat: Text.RichText; text: '<img src=\"%1/rich.png\">' }\n"
                          "  Text { text: '<img src=\"%1/styled.png\">' }\n"
                          "}\n"_s.arg(server.base())
                              .toUtf8(),
                          QUrl(u"qrc:/test/Remote.qml"_s));
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *picture = root->property("picture").value<QQuickItem *>();
        QVERIFY(picture);
        QTRY_COMPARE_WITH_TIMEOUT(picture->property("status").toInt(), 3 /* Image.Error */, 10000);
        const QStringList seen = seenBeforeMarker(server);
        if (localOnly)
            QCOMPARE(seen, QStringList());
        else
            QVERIFY2(seen.contains(u"/image.png"_s), qPrintable(seen.join(u", ")));
    }
};

QTEST_MAIN(TestLocalOnlyNetwork)
#include "test_local_only_network.moc"
