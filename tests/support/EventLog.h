#pragma once

#include <QString>
#include <QStringList>

// One ordered transcript shared by all recorders of a test, so a test can assert
// the exact order in which different services were called.
class EventLog
{
public:
    void record(const QString &event) { m_events.append(event); }
    const QStringList &events() const { return m_events; }
    // Events recorded since the given count, for asserting one step at a time.
    QStringList since(qsizetype count) const { return m_events.mid(count); }
    qsizetype size() const { return m_events.size(); }
    void clear() { m_events.clear(); }

private:
    QStringList m_events;
};

// Prints both transcripts when they differ, which QCOMPARE on lists does not.
bool compareTranscripts(const QStringList &actual, const QStringList &expected);
