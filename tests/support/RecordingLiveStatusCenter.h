#pragma once

#include "EventLog.h"
#include "platform/LiveStatusCenter.h"

#include <QList>

#include <memory>

// A live-status centre whose answers wait until the test delivers them with
// completeAll(), so a test decides what happens in between. Records
// "live: request #<n> [<dayName>] <title>", "live: update #<n> <title>" and
// "live: end #<n>" when called, and "live: started #<n>", "live: failed #<n>",
// "live: updated #<n>", "live: ended #<n>" when the answer is delivered.
class RecordingLiveStatusCenter final : public LiveStatusCenter
{
public:
    class Activity final : public LiveStatus
    {
    public:
        Activity(int number, LiveStatusContent content)
            : number(number)
            , lastContent(std::move(content))
        {
        }
        QString id() const override { return shownId; }
        LiveStatusContent content() const override { return lastContent; }

        const int number;
        LiveStatusContent lastContent;
        QString shownId; // set once the start succeeded
        bool ended = false; // set once an end completed
    };

    // One call made by the tracker, with the values it handed over.
    struct Call
    {
        enum Kind { Request, Update, End } kind;
        int activity; // the activity's number
        LiveStatusContent content;
    };

    explicit RecordingLiveStatusCenter(EventLog &events)
        : m_events(events)
    {
    }

    bool areActivitiesEnabled() const override { return m_enabled; }
    std::shared_ptr<LiveStatus> request(const LiveStatusContent &content,
                                        std::function<void(const QString &error)> done) override;
    void update(const std::shared_ptr<LiveStatus> &activity, const LiveStatusContent &content,
                std::function<void()> done) override;
    void end(const std::shared_ptr<LiveStatus> &activity, const LiveStatusContent &content,
             std::function<void()> done) override;

    void setEnabled(bool enabled) { m_enabled = enabled; }
    // Requests made from now on fail with this description (empty: succeed).
    void setRequestError(const QString &error) { m_requestError = error; }
    // Delivers every pending answer in the order the calls were made,
    // including answers to calls made while delivering.
    void completeAll();
    // Delivers the oldest pending answer only.
    void completeNext();
    // Answers are delivered before request() returns, as a system that fails
    // at once might.
    void setAnswerAtOnce(bool atOnce) { m_answerAtOnce = atOnce; }
    int pendingAnswers() const { return int(m_pending.size()); }

    const QList<Call> &calls() const { return m_calls; }
    // Activities requested successfully or still pending, and not ended.
    int shownActivities() const;

private:
    EventLog &m_events;
    bool m_enabled = true;
    bool m_answerAtOnce = false;
    QString m_requestError;
    int m_requested = 0;
    QList<Call> m_calls;
    QList<std::shared_ptr<Activity>> m_activities;
    QList<std::function<void()>> m_pending;
};
