#pragma once

#include <QNetworkAccessManager>
#include <QQmlNetworkAccessManagerFactory>

// The app needs nothing from the network: everything it draws is built into
// the program or comes from local files. This manager loads those (qrc:,
// file:, data:) and answers every other request with an error at once,
// without resolving a name or opening a socket, so no text or picture can
// make the app reach out, wait on a server or take in what a server sends.
class LocalOnlyNetworkAccessManager : public QNetworkAccessManager
{
    Q_OBJECT

public:
    explicit LocalOnlyNetworkAccessManager(QObject *parent = nullptr);

    static bool isLocal(const QUrl &url);

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request, QIODevice *outgoingData) override;
};

// Gives every QML engine thread the manager above (set it on the engine
// before anything is loaded).
class LocalOnlyNetworkAccessFactory : public QQmlNetworkAccessManagerFactory
{
public:
    QNetworkAccessManager *create(QObject *parent) override;
};
