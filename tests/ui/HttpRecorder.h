#pragma once

#include <QObject>
#include <QStringList>
#include <QTcpServer>

// A web server on 127.0.0.1 that answers nothing but records every connection
// made to it and the path of every request it reads ("?" until a request line
// arrives), so a test can tell whether anything reached out to it.
class HttpRecorder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int port READ port CONSTANT)
    Q_PROPERTY(QString base READ base CONSTANT)

public:
    explicit HttpRecorder(QObject *parent = nullptr);

    int port() const { return m_server.serverPort(); }
    // "http://127.0.0.1:PORT"
    QString base() const;

    // One entry per connection: the path it asked for, or "?".
    Q_INVOKABLE QStringList requests() const { return m_requests; }
    Q_INVOKABLE int connections() const { return int(m_requests.size()); }
    Q_INVOKABLE void clear() { m_requests.clear(); }

private:
    void accept();

    QTcpServer m_server;
    QStringList m_requests;
};
