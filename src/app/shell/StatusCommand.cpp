/*
 * Turns a stored week and school-life settings into the one line that --status prints, as plain
 * text, JSON or a Waybar module. statusFromSettings reads the week, statusDay picks today's day,
 * statusOutput tracks and evaluates it at `now`, and panelText words the result. The JSON form
 * adds the state's kind and the encoded attributes and content state; the Waybar form adds an
 * escaped tooltip, a class and a percentage.
 */
#include "StatusCommand.h"

#include "VantikWidget/VantikAttributesJson.h"
#include "model/Calendar.h"
#include "model/ScheduleStore.h"
#include "model/SchoolLifeStore.h"
#include "platform/NotificationText.h"
#include "platform/SettingsStore.h"
#include "tracking/DayEvaluation.h"
#include "tracking/LiveStatusWords.h"
#include "tracking/TrackedDay.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace {

const QString separator = QStringLiteral(" · ");

// A blank or whitespace-only room counts as none; a kept room is trimmed and wrapped by
// NotificationText::alone.
std::optional<QString> shownRoom(const std::optional<QString> &room)
{
    if (!room || room->trimmed().isEmpty())
        return std::nullopt;
    return NotificationText::alone(room->trimmed());
}

// Title and room are wrapped separately and joined by a comma, e.g. "Алгебра, 301".
QString titleAndRoom(const LiveStatusWords::FollowingItem &item)
{
    QString text = NotificationText::alone(item.title.trimmed());
    if (const auto room = shownRoom(item.room))
        text += QStringLiteral(", ") + *room;
    return text;
}

// The checks run in order: holiday, day off, no lessons, day over; only then the current item's
// title, its time left when that has words, and either what follows a break or the current room,
// joined by " · ".
QString panelText(const TrackedDay &tracked, const QList<TimeRangeItem> &items, const DayEvaluation &evaluation,
                  Instant now)
{
    if (tracked.holiday)
        return QStringLiteral("Сегодня каникулы");
    if (tracked.dayOffToday)
        return QStringLiteral("Сегодня выходной");
    const TrackerState &state = evaluation.state;
    if (state.is<TrackerStates::Empty>())
        return QStringLiteral("Сегодня уроков нет");
    if (!evaluation.content)
        return QStringLiteral("Уроки закончились");
    const VantikAttributes::ContentState &c = *evaluation.content;
    QStringList parts{NotificationText::alone(c.title.trimmed())};
    if (const QString left = LiveStatusWords::timeLeft(c.endTime - now); !left.isEmpty())
        parts.append(left);
    // Null unless the state is Active, so only an active break names what comes next; any other
    // state with content shows the room instead.
    const auto *active = state.get<TrackerStates::Active>();
    if (active && active->item.type == ScheduleType::Break) {
        // The item after the one ending at the break's end; none means the break is the day's last
        // item.
        const auto next = LiveStatusWords::followingItem(items, c.endTime);
        parts.append(next ? QStringLiteral("далее ") + titleAndRoom(*next) : QStringLiteral("далее конец дня"));
    } else if (const auto room = shownRoom(c.room)) {
        parts.append(*room);
    }
    return parts.join(separator);
}

// Strips both isolate characters from the live status body before it becomes the Waybar tooltip.
QString withoutIsolates(QString text)
{
    text.remove(QChar(NotificationText::firstStrongIsolate));
    text.remove(QChar(NotificationText::popDirectionalIsolate));
    return text;
}

// Waybar reads a module's text and tooltip as Pango markup.
QString pangoEscaped(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    // Each of the five markup characters becomes its entity, e.g. "A&B" becomes "A&amp;B"; all
    // others are copied unchanged.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': escaped += QStringLiteral("&amp;"); break;
        case '<': escaped += QStringLiteral("&lt;"); break;
        case '>': escaped += QStringLiteral("&gt;"); break;
        case '\'': escaped += QStringLiteral("&apos;"); break;
        case '"': escaped += QStringLiteral("&quot;"); break;
        default: escaped += c;
        }
    }
    return escaped;
}

QJsonValue jsonOf(const std::optional<QByteArray> &bytes)
{
    // Absent bytes give JSON null; bytes that do not parse as a JSON object give an empty object.
    return bytes ? QJsonDocument::fromJson(*bytes).object() : QJsonValue(QJsonValue::Null);
}

} // namespace

// Names match exactly and case-sensitively, so "JSON" gives nullopt.
std::optional<StatusFormat> statusFormatFromName(const QString &name)
{
    if (name == QStringLiteral("text"))
        return StatusFormat::Text;
    if (name == QStringLiteral("json"))
        return StatusFormat::Json;
    if (name == QStringLiteral("waybar"))
        return StatusFormat::Waybar;
    return std::nullopt;
}

std::optional<DaySchedule> statusDay(const Week &week, Instant now)
{
    // No local date for `now` means no day is picked.
    const std::optional<QDate> today = Calendar::localDate(now);
    if (!today)
        return std::nullopt;
    // Qt numbers Monday 1 to Sunday 7, so Wednesday's 3 becomes 2; the first stored day with that
    // number wins, and none gives nullopt.
    const qint64 dayOfWeek = today->dayOfWeek() - 1;
    for (const DaySchedule &day : week) {
        if (day.dayOfWeek == dayOfWeek)
            return day;
    }
    return std::nullopt;
}

QByteArray statusOutput(const std::optional<DaySchedule> &day, const SchoolLife::Settings &schoolLife, Instant now,
                        StatusFormat format)
{
    // Without a day a default TrackedDay is evaluated, which panelText and stateKind then word.
    const TrackedDay tracked = day ? trackedDay(*day, schoolLife, now) : TrackedDay();
    // No school today: nothing of the stored day is current.
    const QList<TimeRangeItem> items = tracked.isDayOff() ? QList<TimeRangeItem>() : tracked.items;
    const DayEvaluation evaluation = evaluateDay(items, now);
    const QString text = panelText(tracked, items, evaluation, now);
    // A day off overrides whatever kind the evaluation's state has.
    const QString kind = tracked.isDayOff() ? QStringLiteral("dayOff") : stateKind(evaluation.state);

    // Text is the panel text alone, with one trailing newline.
    if (format == StatusFormat::Text)
        return text.toUtf8() + '\n';

    // The attributes carry only the day's name, empty when there is no day.
    const VantikAttributes attributes{day ? liveStatusDayName(day->dayOfWeek) : QString()};
    if (format == StatusFormat::Json) {
        const QJsonObject object{
            {QStringLiteral("kind"), kind},
            {QStringLiteral("attributes"), jsonOf(VantikAttributesJson::encodeAttributes(attributes).bytes)},
            {QStringLiteral("contentState"),
             evaluation.content ? jsonOf(VantikAttributesJson::encodeContentState(*evaluation.content).bytes)
                                : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("text"), text},
        };
        // Compact JSON on one line; contentState is null once there is no current content, for
        // instance after the last item.
        return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
    }

    // With no current content the tooltip repeats the panel text and the percentage stays 0.
    QString tooltip = text;
    int percentage = 0;
    if (evaluation.content) {
        // The words of the live status the tracker would show now.
        const LiveStatusContent shown = LiveStatusWords::ofTrackedDay(attributes, *evaluation.content, items, now);
        tooltip = withoutIsolates(shown.body);
        // Only an active item reports progress; any other state with content shows 0.
        percentage = evaluation.state.is<TrackerStates::Active>() ? shown.percent : 0;
    }
    const QJsonObject object{
        {QStringLiteral("text"), pangoEscaped(text)},
        {QStringLiteral("tooltip"), pangoEscaped(tooltip)},
        {QStringLiteral("class"), kind},
        {QStringLiteral("percentage"), percentage},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

QString statusFromSettings(const SettingsStore &settings, Instant now, StatusFormat format, QByteArray &output,
                           QStringList *ignored)
{
    QString problem;
    // A missing week returns the store's problem and leaves `output` untouched.
    const std::optional<Week> week = ScheduleStore::storedWeek(settings, problem);
    if (!week)
        return problem;
    // `ignored` is handed through to storedSettings; the returned empty string means success.
    output = statusOutput(statusDay(*week, now), SchoolLifeStore::storedSettings(settings, ignored), now, format);
    return QString();
}
