/*
 * A fake live-status centre. Each call records itself and its Call at once, then queues a closure
 * in m_pending that later applies the outcome to the Activity and runs the caller's `done`.
 * completeAll() and completeNext() run these closures oldest first. Activities are numbered from 1
 * in request order and kept for shownActivities().
 */
#include "RecordingLiveStatusCenter.h"

namespace {
RecordingLiveStatusCenter::Activity &recorded(const std::shared_ptr<LiveStatus> &activity)
{
    // The tracker only hands back handles this centre made.
    return static_cast<RecordingLiveStatusCenter::Activity &>(*activity);
}
} // namespace

std::shared_ptr<LiveStatus> RecordingLiveStatusCenter::request(const LiveStatusContent &content,
                                                               std::function<void(const QString &error)> done)
{
    // Pre-increment, so the first request is #1.
    const int number = ++m_requested;
    auto activity = std::make_shared<Activity>(number, content);
    m_activities.append(activity);
    m_calls.append(Call{Call::Request, number, content});
    m_events.record(QStringLiteral("live: request #%1 [%2] %3").arg(number).arg(content.dayName, content.title));
    // Taken now, so a later setRequestError() does not change answers already queued.
    const QString error = m_requestError;
    // The closure holds the shared pointer, so the activity outlives the caller's handle until its
    // answer runs.
    m_pending.append([this, activity, error, done = std::move(done)] {
        if (error.isEmpty()) {
            activity->shownId = QStringLiteral("activity-%1").arg(activity->number);
            m_events.record(QStringLiteral("live: started #%1").arg(activity->number));
        } else {
            // A failed request counts as ended, so shownActivities() leaves it out.
            activity->ended = true;
            m_events.record(QStringLiteral("live: failed #%1").arg(activity->number));
        }
        done(error);
    });
    // Runs only the closure just queued; any older pending answers keep waiting.
    if (m_answerAtOnce)
        m_pending.takeLast()();
    return activity;
}

void RecordingLiveStatusCenter::update(const std::shared_ptr<LiveStatus> &activity, const LiveStatusContent &content,
                                       std::function<void()> done)
{
    Activity &shown = recorded(activity);
    // The new content shows at once, before the update's answer is delivered.
    shown.lastContent = content;
    m_calls.append(Call{Call::Update, shown.number, content});
    m_events.record(QStringLiteral("live: update #%1 %2").arg(shown.number).arg(content.title));
    m_pending.append([this, activity, done = std::move(done)] {
        m_events.record(QStringLiteral("live: updated #%1").arg(recorded(activity).number));
        done();
    });
}

void RecordingLiveStatusCenter::end(const std::shared_ptr<LiveStatus> &activity, const LiveStatusContent &content,
                                    std::function<void()> done)
{
    Activity &shown = recorded(activity);
    m_calls.append(Call{Call::End, shown.number, content});
    m_events.record(QStringLiteral("live: end #%1").arg(shown.number));
    m_pending.append([this, activity, done = std::move(done)] {
        // Only delivery marks the end, so an ended activity still counts as shown until then.
        recorded(activity).ended = true;
        m_events.record(QStringLiteral("live: ended #%1").arg(recorded(activity).number));
        done();
    });
}

void RecordingLiveStatusCenter::completeAll()
{
    // Checked again after each answer, so answers queued by a `done` callback run in the same
    // call.
    while (!m_pending.isEmpty()) {
        // Taken off the list before it runs, so answers queued meanwhile are simply appended after
        // it.
        const auto answer = m_pending.takeFirst();
        answer();
    }
}

void RecordingLiveStatusCenter::completeNext()
{
    if (!m_pending.isEmpty())
        m_pending.takeFirst()();
}

int RecordingLiveStatusCenter::shownActivities() const
{
    int shown = 0;
    // Pending requests have no `ended` set yet, so they count as shown.
    for (const auto &activity : m_activities)
        shown += activity->ended ? 0 : 1;
    return shown;
}
