/*
 * A fake notification centre. Permission requests are kept as answers to be run by answerAll().
 * Added alerts are kept in a list in which a repeated identifier replaces the earlier alert. Every
 * call is recorded.
 */
#include "RecordingNotificationCenter.h"

void RecordingNotificationCenter::requestAuthorization(Answer answer)
{
    m_events.record(QStringLiteral("notifications: request authorization"));
    m_answers.append(std::move(answer));
}

void RecordingNotificationCenter::add(const NotificationRequest &request)
{
    m_events.record(
        QStringLiteral("notifications: add %1 in %2 s").arg(request.identifier).arg(request.at - m_clock.now()));
    // The old entry is removed and the new one appended, so a replaced alert moves to the end.
    m_pending.removeIf(
        [&request](const NotificationRequest &pending) { return pending.identifier == request.identifier; });
    m_pending.append(request);
}

void RecordingNotificationCenter::removeAllPendingNotificationRequests()
{
    m_events.record(QStringLiteral("notifications: remove all pending"));
    m_pending.clear();
}

void RecordingNotificationCenter::answerAll(bool granted, const std::optional<QString> &error)
{
    QList<Answer> answers;
    // Swapped out first, so a request made inside an answer waits for the next answerAll().
    answers.swap(m_answers);
    for (const Answer &answer : answers)
        answer(granted, error);
}

int RecordingNotificationCenter::waitingRequests() const
{
    return int(m_answers.size());
}
