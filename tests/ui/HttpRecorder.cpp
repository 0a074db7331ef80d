/*
 * Accepts connections on a loopback port and records what each one asks for, answering every
 * request line with an empty 404 and then closing. Each accepted socket gets a "?" slot at once,
 * and its own index is captured so that a later request line overwrites that slot only.
 */
#include "HttpRecorder.h"

#include <QTcpSocket>

HttpRecorder::HttpRecorder(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &HttpRecorder::accept);
    if (!m_server.listen(QHostAddress::LocalHost))
        qFatal("HttpRecorder: cannot listen on 127.0.0.1: %s", qPrintable(m_server.errorString()));
}

QString HttpRecorder::base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void HttpRecorder::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        const qsizetype entry = m_requests.size();
        m_requests.append(QStringLiteral("?"));
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, entry] {
            // readyRead can deliver part of a line; returning here waits for a later readyRead
            // with the whole request line.
            if (!socket->canReadLine())
                return;
            // "GET /path HTTP/1.1"
            const QList<QByteArray> parts = socket->readLine().trimmed().split(' ');
            // clear() may have emptied the list since this socket was accepted, so a late request
            // line is only stored while its index is still in range.
            if (entry < m_requests.size())
                m_requests[entry] = QString::fromLatin1(parts.value(1, "?"));
            socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}
