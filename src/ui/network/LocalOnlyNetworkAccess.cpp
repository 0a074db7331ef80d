#include "LocalOnlyNetworkAccess.h"

#include <QMetaObject>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

// A reply that has already failed: it reads nothing and reports its error
// and its end from the event loop, as a real reply would.
class RefusedReply : public QNetworkReply
{
public:
    RefusedReply(QNetworkAccessManager::Operation operation, const QNetworkRequest &request, QObject *parent)
        : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(operation);
        setError(QNetworkReply::ProtocolUnknownError,
                 QStringLiteral("Network access is off: %1 is not a local resource")
                     .arg(request.url().toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery)));
        setFinished(true);
        QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        QMetaObject::invokeMethod(
            this,
            [this] {
                Q_EMIT errorOccurred(error());
                Q_EMIT finished();
            },
            Qt::QueuedConnection);
    }

    void abort() override { }
    qint64 bytesAvailable() const override { return 0; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
};

} // namespace

LocalOnlyNetworkAccessManager::LocalOnlyNetworkAccessManager(QObject *parent)
    : QNetworkAccessManager(parent)
{
}

bool LocalOnlyNetworkAccessManager::isLocal(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == u"qrc" || scheme == u"data")
        return true;
    // A file URL with a host names a file on another machine (an SMB share).
    return scheme == u"file" && url.host().isEmpty();
}

QNetworkReply *LocalOnlyNetworkAccessManager::createRequest(Operation operation, const QNetworkRequest &request,
                                                            QIODevice *outgoingData)
{
    if (isLocal(request.url()))
        return QNetworkAccessManager::createRequest(operation, request, outgoingData);
    return new RefusedReply(operation, request, this);
}

QNetworkAccessManager *LocalOnlyNetworkAccessFactory::create(QObject *parent)
{
    return new LocalOnlyNetworkAccessManager(parent);
}
