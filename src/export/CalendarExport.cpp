#include "export/CalendarExport.h"

#include "model/Calendar.h"

#include <QDateTime>
#include <QTimeZone>

#include <libical/ical.h>

#include <algorithm>
#include <memory>

namespace {

constexpr qint64 minutesPerDay = 24 * 60;

struct ComponentFree
{
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// A wall-clock time with no zone of its own; the TZID parameter places it.
icaltimetype floatingTime(const QDateTime &local)
{
    icaltimetype t = icaltime_null_time();
    t.year = local.date().year();
    t.month = local.date().month();
    t.day = local.date().day();
    t.hour = local.time().hour();
    t.minute = local.time().minute();
    t.second = local.time().second();
    t.is_date = 0;
    return t;
}

icaltimetype utcTime(const QDateTime &time)
{
    icaltimetype t = floatingTime(time.toUTC());
    t.zone = icaltimezone_get_utc_timezone();
    return t;
}

icalproperty *withZone(icalproperty *property, const QByteArray &tzid)
{
    icalproperty_add_parameter(property, icalparameter_new_tzid(tzid.constData()));
    return property;
}

// One onset of the zone's rules: DTSTART is the wall time just before the
// change, in the offset it leaves.
icalcomponent *onset(bool daylight, const QDateTime &wallBefore, int offsetFrom, int offsetTo, const QString &name)
{
    icalcomponent *part = icalcomponent_new(daylight ? ICAL_XDAYLIGHT_COMPONENT : ICAL_XSTANDARD_COMPONENT);
    icalcomponent_add_property(part, icalproperty_new_dtstart(floatingTime(wallBefore)));
    icalcomponent_add_property(part, icalproperty_new_tzoffsetfrom(offsetFrom));
    icalcomponent_add_property(part, icalproperty_new_tzoffsetto(offsetTo));
    if (!name.isEmpty())
        icalcomponent_add_property(part, icalproperty_new_tzname(name.toUtf8().constData()));
    return part;
}

// The zone's changes in [from, to], asked for one calendar year at a time: a
// tzfile lists its changes only up to some year (2037 in Debian's) and leaves
// the later ones to its closing rule, and Qt, asked for a span that starts
// before that year and ends after it, answers with the listed changes alone.
QTimeZone::OffsetDataList transitionsBetween(const QTimeZone &zone, const QDateTime &from, const QDateTime &to)
{
    QTimeZone::OffsetDataList found;
    QDateTime start = from;
    while (start <= to) {
        const QDateTime nextYear(QDate(start.toUTC().date().year() + 1, 1, 1), QTime(0, 0), QTimeZone::utc());
        const QDateTime end = std::min(nextYear.addSecs(-1), to);
        for (const QTimeZone::OffsetData &t : zone.transitions(start, end)) {
            if (found.isEmpty() || found.constLast().atUtc < t.atUtc)
                found.append(t);
        }
        start = nextYear;
    }
    return found;
}

// The zone's rules over [first, last]: the transition in force at the start
// and every one up to the end. A zone without transitions gets one standard
// onset with its fixed offset.
icalcomponent *timeZoneComponent(const QTimeZone &zone, const QByteArray &tzid, const QDateTime &first,
                                 const QDateTime &last)
{
    icalcomponent *timeZone = icalcomponent_new(ICAL_VTIMEZONE_COMPONENT);
    icalcomponent_add_property(timeZone, icalproperty_new_tzid(tzid.constData()));

    QTimeZone::OffsetDataList transitions;
    if (zone.hasTransitions()) {
        const QTimeZone::OffsetData inForce = zone.previousTransition(first.addSecs(1));
        if (inForce.atUtc.isValid())
            transitions.append(inForce);
        transitions.append(transitionsBetween(zone, first.addSecs(1), last));
    }
    if (transitions.isEmpty()) {
        const int offset = zone.offsetFromUtc(first);
        icalcomponent_add_component(timeZone,
                                    onset(false, QDateTime(QDate(1970, 1, 1), QTime(0, 0), QTimeZone::utc()), offset,
                                          offset, zone.abbreviation(first)));
        return timeZone;
    }
    for (const QTimeZone::OffsetData &t : transitions) {
        const int offsetFrom = zone.offsetFromUtc(t.atUtc.addSecs(-1));
        // The wall time before the change, written as a UTC clock reading so
        // that no zone moves it again.
        const QDateTime wallBefore = t.atUtc.toUTC().addSecs(offsetFrom);
        icalcomponent_add_component(
            timeZone, onset(t.daylightTimeOffset > 0, wallBefore, offsetFrom, t.offsetFromUtc, t.abbreviation));
    }
    return timeZone;
}

struct Placed
{
    const ScheduleItem *item;
    qint64 startMinute; // from the day's midnight, wall clock
    qint64 endMinute;
};

// The day's items on the wall clock: the first at the first bell, each next
// one where the one before ends. Only items of positive length that start
// and end within the day's own date, as a calendar event of a school day must.
QList<Placed> placeDay(const DaySchedule &day, bool includeBreaks)
{
    const Calendar::HourMinute bell = Calendar::hourMinute(day.firstBellTime);
    qint64 minute = bell.hour * 60 + bell.minute;
    QList<Placed> placed;
    for (const ScheduleItem &item : day.items) {
        if (minute < 0 || minute >= minutesPerDay || item.durationMinutes > minutesPerDay
            || item.durationMinutes < -minutesPerDay)
            break; // everything after lies outside the day
        const qint64 end = minute + item.durationMinutes;
        if (item.durationMinutes > 0 && end <= minutesPerDay && (includeBreaks || item.type == ScheduleType::Lesson))
            placed.append(Placed{&item, minute, end});
        minute = end;
    }
    return placed;
}

QDateTime wallTime(QDate date, qint64 minute)
{
    return QDateTime(date, QTime(0, 0), QTimeZone::utc()).addSecs(minute * 60);
}

} // namespace

namespace CalendarExport {

Result exportWeek(const Week &week, const Options &options)
{
    if (const QString problem = ExportRanges::problem(options.range); !problem.isEmpty())
        return Result{std::nullopt, problem, QString()};

    QTimeZone zone = QTimeZone::systemTimeZone();
    QString warning;
    if (!zone.isValid() || zone.id().isEmpty()) {
        // No TZID at all would leave every time without a zone a reader knows.
        warning = QStringLiteral("the time zone '%1' is unknown: the calendar is written in UTC")
                      .arg(QString::fromUtf8(QTimeZone::systemTimeZoneId()));
        zone = QTimeZone::utc();
    }
    const QByteArray tzid = zone.id();
    const auto toInstant = [&zone](QDate date, qint64 minute) {
        const QDateTime wall = wallTime(date, minute);
        return QDateTime(wall.date(), wall.time(), zone);
    };

    Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Korvalo//Korvalo//RU"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));

    const QDateTime stamp = QDateTime::fromSecsSinceEpoch(qint64(options.stamp.unixSeconds()), QTimeZone::utc());
    QList<icalcomponent *> events;
    for (const DaySchedule &day : week) {
        if (day.dayOfWeek < 0 || day.dayOfWeek > 6)
            continue;
        const int weekday = int(day.dayOfWeek) + 1; // Qt: Monday 1
        const QDate first = options.range.from.addDays((weekday - options.range.from.dayOfWeek() + 7) % 7);
        const QDate last = options.range.until.addDays(-((options.range.until.dayOfWeek() - weekday + 7) % 7));
        if (first > last)
            continue;
        for (const Placed &placed : placeDay(day, options.includeBreaks)) {
            icalcomponent *event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
            const QString uid
                = QStringLiteral("%1-%2@korvalo").arg(canonicalUuidText(placed.item->id)).arg(day.dayOfWeek);
            icalcomponent_add_property(event, icalproperty_new_uid(uid.toUtf8().constData()));
            icalcomponent_add_property(event, icalproperty_new_dtstamp(utcTime(stamp)));
            icalcomponent_add_property(
                event, withZone(icalproperty_new_dtstart(floatingTime(wallTime(first, placed.startMinute))), tzid));
            icalcomponent_add_property(
                event, withZone(icalproperty_new_dtend(floatingTime(wallTime(first, placed.endMinute))), tzid));

            icalrecurrencetype rule;
            icalrecurrencetype_clear(&rule);
            rule.freq = ICAL_WEEKLY_RECURRENCE;
            rule.until = utcTime(toInstant(last, placed.startMinute));
            icalcomponent_add_property(event, icalproperty_new_rrule(rule));

            for (const QDate &off : options.daysOff) {
                if (off >= first && off <= last && off.dayOfWeek() == weekday)
                    icalcomponent_add_property(
                        event,
                        withZone(icalproperty_new_exdate(floatingTime(wallTime(off, placed.startMinute))), tzid));
            }
            icalcomponent_add_property(event, icalproperty_new_summary(placed.item->title.toUtf8().constData()));
            if (placed.item->room && !placed.item->room->trimmed().isEmpty())
                icalcomponent_add_property(event, icalproperty_new_location(placed.item->room->toUtf8().constData()));
            if (placed.item->type == ScheduleType::Break)
                icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
            events.append(event);
        }
    }
    if (events.isEmpty())
        return Result{std::nullopt,
                      QStringLiteral("the week has no lessons between %1 and %2")
                          .arg(options.range.from.toString(Qt::ISODate), options.range.until.toString(Qt::ISODate)),
                      QString()};

    icalcomponent_add_component(
        calendar.get(),
        timeZoneComponent(zone, tzid, toInstant(options.range.from, 0), toInstant(options.range.until, minutesPerDay)));
    for (icalcomponent *event : events)
        icalcomponent_add_component(calendar.get(), event);

    char *text = icalcomponent_as_ical_string_r(calendar.get());
    Result result{QByteArray(text), QString(), warning};
    icalmemory_free_buffer(text);
    return result;
}

} // namespace CalendarExport
