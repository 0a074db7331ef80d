// The iCalendar export read back by libical: each occurrence expanded from
// the file's own rules and placed with the file's own VTIMEZONE. Run with
// TZ=Europe/Berlin, whose clocks go back on 25 October 2026.
#include "export/CalendarExport.h"
#include "export/ExportRange.h"
#include "model/Calendar.h"

#include <QDateTime>
#include <QTest>
#include <QTimeZone>

#include <libical/ical.h>

#include <memory>

// These declarations let ExportRange and Week be used as QTest data columns.
Q_DECLARE_METATYPE(ExportRange)
Q_DECLARE_METATYPE(Week)

namespace {

// Used only to show libical's UTC instants as wall time. Which UTC instant each occurrence falls
// on is still decided by the file's own VTIMEZONE.
const QTimeZone berlin("Europe/Berlin");

// Items get fixed ids so that the UIDs derived from them can be checked literally.
ScheduleItem item(ScheduleType type, const char *title, std::optional<QString> room, qint64 minutes, const char *id)
{
    return ScheduleItem{QUuid::fromString(QLatin1String(id)), type, QString::fromUtf8(title), std::move(room), minutes,
                        QStringLiteral("book.fill")};
}

// Monday: Физика 08:30–09:15, a break, Алгебра 09:25–10:10; Wednesday:
// История 08:30–09:10 without a room; Tuesday has no items.
Week smallWeek()
{
    // The bell is 08:30 on the day of a fixed instant; only its time of day matters, since every
    // expected occurrence starts at 08:30.
    const Instant bell = *Calendar::todayAt(Instant::fromUnixSeconds(1788000000), 8, 30);
    // Days 0, 1 and 2 only, with day 1 empty: CalendarExport takes a partial week that a shared
    // file would be refused for.
    return Week{
        DaySchedule{
            0,
            bell,
            {item(ScheduleType::Lesson, "Физика", QStringLiteral("400"), 45, "11111111-1111-4111-8111-111111111111"),
             item(ScheduleType::Break, "Перемена", std::nullopt, 10, "22222222-2222-4222-8222-222222222222"),
             item(ScheduleType::Lesson, "Алгебра", QStringLiteral("301"), 45, "33333333-3333-4333-8333-333333333333")}},
        DaySchedule{1, bell, {}},
        DaySchedule{
            2, bell, {item(ScheduleType::Lesson, "История", std::nullopt, 40, "44444444-4444-4444-8444-444444444444")}},
    };
}

CalendarExport::Options options(QDate from, QDate until, bool breaks = false, QList<QDate> daysOff = {})
{
    // The creation instant is fixed so the output does not depend on when the tests run.
    return CalendarExport::Options{ExportRange{from, until}, breaks, std::move(daysOff),
                                   Instant::fromUnixSeconds(1797115320)};
}

struct ComponentFree
{
    void operator()(icalcomponent *c) const { icalcomponent_free(c); }
};
struct ZoneFree
{
    // The second argument 1 makes libical free the zone structure itself, not only its contents.
    void operator()(icaltimezone *z) const { icaltimezone_free(z, 1); }
};

// Every occurrence in the file as "yyyy-MM-dd HH:mm–HH:mm Title @Room", its
// wall time in Berlin computed from the UTC instant libical gives it.
QStringList occurrences(const QByteArray &text)
{
    std::unique_ptr<icalcomponent, ComponentFree> calendar(icalparser_parse_string(text.constData()));
    if (!calendar)
        return {QStringLiteral("unparsable")};
    icalcomponent *vtimezone = icalcomponent_get_first_component(calendar.get(), ICAL_VTIMEZONE_COMPONENT);
    if (!vtimezone)
        return {QStringLiteral("no VTIMEZONE")};
    // The zone is built from a clone of the file's VTIMEZONE, so the zone owns its own component
    // while the calendar keeps the original.
    std::unique_ptr<icaltimezone, ZoneFree> zone(icaltimezone_new());
    icaltimezone_set_component(zone.get(), icalcomponent_new_clone(vtimezone));

    // Attaches the file's zone to a time, converts it to UTC seconds by that zone's rules, and
    // shows those seconds as Berlin wall time. For example, 08:30 on 26 Oct 2026 becomes 07:30
    // UTC, which shows as 08:30 after the change.
    const auto wall = [&zone](icaltimetype t) {
        t.zone = zone.get();
        return QDateTime::fromSecsSinceEpoch(icaltime_as_timet_with_zone(t, zone.get()), berlin);
    };
    QStringList found;
    for (icalcomponent *event = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT)) {
        const icaltimetype start = icalcomponent_get_dtstart(event);
        // Duration in seconds from DTEND minus DTSTART, e.g. 2700 for a 45-minute lesson; this is
        // added to each occurrence's start.
        const int length = int(icaltime_as_timet(icalcomponent_get_dtend(event)) - icaltime_as_timet(start));
        QList<QDate> excluded;
        // EXDATEs are collected as Berlin dates, so an occurrence is skipped by its date whatever
        // its time.
        for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); p;
             p = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY))
            excluded.append(wall(icalproperty_get_exdate(p)).date());
        const icalrecurrencetype rule
            = icalproperty_get_rrule(icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY));
        // The iterator expands the event's RRULE from DTSTART and returns a null time once the
        // rule is exhausted.
        icalrecur_iterator *it = icalrecur_iterator_new(rule, start);
        for (icaltimetype next = icalrecur_iterator_next(it); !icaltime_is_null_time(next);
             next = icalrecur_iterator_next(it)) {
            const QDateTime at = wall(next);
            if (excluded.contains(at.date()))
                continue;
            // Events without a location are shown with no " @" part, as for История.
            const char *location = icalcomponent_get_location(event);
            found.append(QStringLiteral("%1–%2 %3%4")
                             .arg(at.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                                  at.addSecs(length).toString(QStringLiteral("HH:mm")),
                                  QString::fromUtf8(icalcomponent_get_summary(event)),
                                  location ? QStringLiteral(" @") + QString::fromUtf8(location) : QString()));
        }
        icalrecur_iterator_free(it);
    }
    // Sorting makes the comparison independent of the order of events in the file; the expected
    // lists are written in sorted order.
    found.sort();
    return found;
}

} // namespace

class TestCalendarExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void occurrencesAtTheirWallTimes_data()
    {
        QTest::addColumn<ExportRange>("range");
        QTest::addColumn<bool>("breaks");
        QTest::addColumn<QList<QDate>>("daysOff");
        QTest::addColumn<QStringList>("expected");

        // Clocks go back on Sunday 25 October: the lessons stay at 08:30.
        QTest::newRow("across the change to winter time")
            << ExportRange{QDate(2026, 10, 19), QDate(2026, 10, 28)} << false << QList<QDate>{}
            << QStringList{QStringLiteral("2026-10-19 08:30–09:15 Физика @400"),
                           QStringLiteral("2026-10-19 09:25–10:10 Алгебра @301"),
                           QStringLiteral("2026-10-21 08:30–09:10 История"),
                           QStringLiteral("2026-10-26 08:30–09:15 Физика @400"),
                           QStringLiteral("2026-10-26 09:25–10:10 Алгебра @301"),
                           QStringLiteral("2026-10-28 08:30–09:10 История")};
        // Starts on a Tuesday, ends on a Monday: the first Monday is the next one,
        // the Monday at the end is included.
        QTest::newRow("range edges, clocks going forward")
            << ExportRange{QDate(2027, 3, 23), QDate(2027, 3, 29)} << false << QList<QDate>{}
            << QStringList{QStringLiteral("2027-03-24 08:30–09:10 История"),
                           QStringLiteral("2027-03-29 08:30–09:15 Физика @400"),
                           QStringLiteral("2027-03-29 09:25–10:10 Алгебра @301")};
        // With breaks, Перемена fills the 10 minutes between Физика's end at 09:15 and Алгебра's
        // start at 09:25.
        QTest::newRow("breaks asked for")
            << ExportRange{QDate(2026, 10, 19), QDate(2026, 10, 19)} << true << QList<QDate>{}
            << QStringList{QStringLiteral("2026-10-19 08:30–09:15 Физика @400"),
                           QStringLiteral("2026-10-19 09:15–09:25 Перемена"),
                           QStringLiteral("2026-10-19 09:25–10:10 Алгебра @301")};
        // A day off leaves out that date's lessons only; one on a Sunday or
        // outside the range changes nothing.
        QTest::newRow("days off") << ExportRange{QDate(2026, 10, 19), QDate(2026, 10, 28)} << false
                                  << QList<QDate>{QDate(2026, 10, 26), QDate(2026, 10, 25), QDate(2026, 11, 2)}
                                  << QStringList{QStringLiteral("2026-10-19 08:30–09:15 Физика @400"),
                                                 QStringLiteral("2026-10-19 09:25–10:10 Алгебра @301"),
                                                 QStringLiteral("2026-10-21 08:30–09:10 История"),
                                                 QStringLiteral("2026-10-28 08:30–09:10 История")};
    }

    void occurrencesAtTheirWallTimes()
    {
        QFETCH(ExportRange, range);
        QFETCH(bool, breaks);
        QFETCH(QList<QDate>, daysOff);
        QFETCH(QStringList, expected);
        // Each row exports smallWeek over its range and compares the occurrences libical expands.
        const CalendarExport::Result result
            = CalendarExport::exportWeek(smallWeek(), options(range.from, range.until, breaks, daysOff));
        QVERIFY2(result.text, qPrintable(result.error));
        QCOMPARE(occurrences(*result.text), expected);
    }

    // A re-export updates the calendar's events: same UIDs whatever the range;
    // the weekday keeps an item apart from itself on another day.
    void uidsAreStable()
    {
        // A UID is the item's id, a dash, the day number and "@korvalo". The copy of Физика on
        // Tuesday therefore gets "-1" instead of "-0". The UIDs are listed day by day, in item
        // order within each day.
        const auto uids = [](const CalendarExport::Options &o) {
            Week week = smallWeek();
            week[1].items.append(week[0].items.constFirst()); // the same item on Tuesday too
            const QByteArray text = *CalendarExport::exportWeek(week, o).text;
            QStringList found;
            for (const QByteArray &line : text.split('\n'))
                if (line.startsWith("UID:"))
                    found.append(QString::fromLatin1(line.trimmed()));
            return found;
        };
        const QStringList first = uids(options(QDate(2026, 10, 19), QDate(2027, 5, 31)));
        QCOMPARE(first,
                 (QStringList{QStringLiteral("UID:11111111-1111-4111-8111-111111111111-0@korvalo"),
                              QStringLiteral("UID:33333333-3333-4333-8333-333333333333-0@korvalo"),
                              QStringLiteral("UID:11111111-1111-4111-8111-111111111111-1@korvalo"),
                              QStringLiteral("UID:44444444-4444-4444-8444-444444444444-2@korvalo")}));
        // A different range over the same week must give the very same UIDs.
        QCOMPARE(uids(options(QDate(2027, 1, 11), QDate(2027, 2, 1))), first);
    }

    void nothingToExport_data()
    {
        QTest::addColumn<Week>("week");
        QTest::addColumn<ExportRange>("range");
        QTest::addColumn<QString>("error");
        const ExportRange term{QDate(2026, 10, 19), QDate(2026, 10, 30)};
        // A lone empty Monday has nothing to export over any range.
        QTest::newRow("empty week") << Week{DaySchedule{0, Instant{}, {}}} << term
                                    << QStringLiteral("the week has no lessons between 2026-10-19 and 2026-10-30");
        Week onlyBreaks = smallWeek();
        // Drops Wednesday and keeps only the break on Monday, so the week has items but no
        // lessons.
        onlyBreaks.removeAt(2);
        onlyBreaks[0].items = {onlyBreaks[0].items.at(1)};
        QTest::newRow("only breaks") << onlyBreaks << term
                                     << QStringLiteral("the week has no lessons between 2026-10-19 and 2026-10-30");
        // Tuesday 20 Oct is the only day in range, and it has no items.
        QTest::newRow("a Tuesday alone") << smallWeek() << ExportRange{QDate(2026, 10, 20), QDate(2026, 10, 20)}
                                         << QStringLiteral("the week has no lessons between 2026-10-20 and 2026-10-20");
        // A reversed range reports both ends, the end first.
        QTest::newRow("ends before it starts")
            << smallWeek() << ExportRange{QDate(2026, 10, 30), QDate(2026, 10, 19)}
            << QStringLiteral("the range ends (2026-10-19) before it starts (2026-10-30)");
        // What calendar readers load: 1900 to 2100, ten years at most.
        QTest::newRow("a day before 1900")
            << smallWeek() << ExportRange{QDate(1899, 12, 31), QDate(1900, 1, 31)}
            << QStringLiteral(
                   "the range starts (1899-12-31) before 1900-01-01: calendars do not read dates that early");
        // Year 1 is written with four digits in the error, as 0001-01-01.
        QTest::newRow("year 1") << smallWeek() << ExportRange{QDate(1, 1, 1), QDate(1, 12, 31)}
                                << QStringLiteral("the range starts (0001-01-01) before 1900-01-01: calendars do not "
                                                  "read dates that early");
        QTest::newRow("a day after 2100")
            << smallWeek() << ExportRange{QDate(2100, 12, 1), QDate(2101, 1, 1)}
            << QStringLiteral("the range ends (2101-01-01) after 2100-12-31: calendars do not read dates that late");
        QTest::newRow("year 3000") << smallWeek() << ExportRange{QDate(3000, 1, 1), QDate(3000, 12, 31)}
                                   << QStringLiteral("the range ends (3000-12-31) after 2100-12-31: calendars do not "
                                                     "read dates that late");
        // 1 Sep 2026 plus ten years is 1 Sep 2036, so 2 Sep is one day over.
        QTest::newRow("ten years and a day")
            << smallWeek() << ExportRange{QDate(2026, 9, 1), QDate(2036, 9, 2)}
            << QStringLiteral("the range from 2026-09-01 to 2036-09-02 is longer than 10 years");
    }

    void nothingToExport()
    {
        QFETCH(Week, week);
        QFETCH(ExportRange, range);
        QFETCH(QString, error);
        const CalendarExport::Result result = CalendarExport::exportWeek(week, options(range.from, range.until));
        QVERIFY(!result.text);
        QCOMPARE(result.error, error);
    }

    // The edges of what is exported: all kept, none beyond.
    void rangeEdges_data()
    {
        // The check's inclusive edges: 1900-01-01, 2100-12-31 and exactly ten years.
        QTest::addColumn<ExportRange>("range");
        QTest::addColumn<int>("expected");
        using Check = ExportRanges::RangeCheck;
        QTest::newRow("from the first day of 1900")
            << ExportRange{QDate(1900, 1, 1), QDate(1900, 1, 31)} << int(Check::Fine);
        QTest::newRow("to the last day of 2100")
            << ExportRange{QDate(2100, 12, 1), QDate(2100, 12, 31)} << int(Check::Fine);
        QTest::newRow("ten years exactly") << ExportRange{QDate(2026, 9, 1), QDate(2036, 9, 1)} << int(Check::Fine);
        // Ten years from 29 Feb 2028 ends on 28 Feb 2038, since 2038 has no 29 February; 1 March
        // is a day over.
        QTest::newRow("ten years from a leap day")
            << ExportRange{QDate(2028, 2, 29), QDate(2038, 2, 28)} << int(Check::Fine);
        QTest::newRow("a day past ten years from a leap day")
            << ExportRange{QDate(2028, 2, 29), QDate(2038, 3, 1)} << int(Check::TooLong);
        // When both ends are out of bounds, the start is the one reported.
        QTest::newRow("both ends outside: the start is named")
            << ExportRange{QDate(1800, 1, 1), QDate(2200, 1, 1)} << int(Check::StartsTooEarly);
        QTest::newRow("no date") << ExportRange{QDate(), QDate(2026, 1, 1)} << int(Check::InvalidDate);
    }

    void rangeEdges()
    {
        QFETCH(ExportRange, range);
        QFETCH(int, expected);
        QCOMPARE(int(ExportRanges::check(range)), expected);
    }

    // The zone file lists Berlin's clock changes up to 2037 and leaves the
    // later ones to its closing rule: a range across that year keeps every
    // lesson of 2038 and 2039 at its wall time too.
    void wallTimesPastTheListedYears()
    {
        // The range runs from a Monday in 2037 to the end of 2039, across the last year the zone
        // lists explicitly.
        const ExportRange range{QDate(2037, 9, 7), QDate(2039, 12, 31)};
        const CalendarExport::Result result = CalendarExport::exportWeek(smallWeek(), options(range.from, range.until));
        QVERIFY2(result.text, qPrintable(result.error));
        const QStringList found = occurrences(*result.text);
        int mondays = 0;
        int wednesdays = 0;
        // The expected count is two lessons per Monday plus one per Wednesday in the range.
        for (QDate d = range.from; d <= range.until; d = d.addDays(1)) {
            mondays += d.dayOfWeek() == 1;
            wednesdays += d.dayOfWeek() == 3;
        }
        QCOMPARE(found.size(), 2 * mondays + wednesdays);
        QStringList offTheirTimes;
        for (const QString &each : found) {
            // Skips "yyyy-MM-dd " (10 characters plus a space) so only the times and title are
            // compared.
            const QString rest = each.mid(11); // after the date
            // Any title is allowed at 09:25–10:10, since only Алгебра falls there.
            if (!rest.startsWith(QStringLiteral("08:30–09:15 Физика"))
                && !rest.startsWith(QStringLiteral("09:25–10:10 "))
                && !rest.startsWith(QStringLiteral("08:30–09:10 История")))
                offTheirTimes.append(each);
        }
        QCOMPARE(offTheirTimes, QStringList());
        // Summer 2038 and 2039 begin and end where the rule says.
        for (const char *onset : {"DTSTART:20380328T020000", "DTSTART:20381031T030000", "DTSTART:20390327T020000",
                                  "DTSTART:20391030T030000"})
            QVERIFY2(result.text->contains(onset), onset);
    }

    // TZ names no zone the system knows: the file is in UTC (a TZID it
    // defines, times as the clock shows them), with a warning.
    void anUnknownZoneIsWrittenInUtc()
    {
        // TZ is restored straight after the export, before any check can return early, so a
        // failure cannot leave it changed for later tests.
        const QByteArray before = qgetenv("TZ");
        qputenv("TZ", "Foo/Bar");
        const CalendarExport::Result result
            = CalendarExport::exportWeek(smallWeek(), options(QDate(2026, 10, 19), QDate(2026, 10, 19)));
        qputenv("TZ", before);
        QVERIFY2(result.text, qPrintable(result.error));
        QCOMPARE(result.warning, QStringLiteral("the time zone 'Foo/Bar' is unknown: the calendar is written in UTC"));
        // The UTC zone is written as a VTIMEZONE the file defines itself, and times keep their
        // clock reading: 08:30 stays 083000.
        QVERIFY(result.text->contains("TZID:UTC"));
        QVERIFY(result.text->contains("DTSTART;TZID=UTC:20261019T083000"));
        // The zone's TZID line is never left empty.
        QVERIFY(!result.text->contains("TZID:\r\n"));
        // With TZ restored, run as Europe/Berlin as required, the same export names Berlin and
        // gives no warning.
        const CalendarExport::Result known
            = CalendarExport::exportWeek(smallWeek(), options(QDate(2026, 10, 19), QDate(2026, 10, 19)));
        QCOMPARE(known.warning, QString());
        QVERIFY(known.text->contains("TZID:Europe/Berlin"));
    }

    void defaultRange_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<ExportRange>("expected");
        // The range starts on the first Monday on or after today and ends on 31 May. Tuesday 15
        // Dec 2026 gives Monday 21 Dec.
        QTest::newRow("a Monday is the coming one")
            << QDate(2026, 12, 14) << ExportRange{QDate(2026, 12, 14), QDate(2027, 5, 31)};
        QTest::newRow("Sunday") << QDate(2026, 12, 13) << ExportRange{QDate(2026, 12, 14), QDate(2027, 5, 31)};
        QTest::newRow("Tuesday") << QDate(2026, 12, 15) << ExportRange{QDate(2026, 12, 21), QDate(2027, 5, 31)};
        // Wednesday 20 May 2026 gives Monday 25 May, still before the end of May, so the range
        // ends on 31 May of the same year.
        QTest::newRow("late May, same year")
            << QDate(2026, 5, 20) << ExportRange{QDate(2026, 5, 25), QDate(2026, 5, 31)};
        // From Wednesday 27 May 2026 the next Monday is 1 June, past 31 May, so the range runs to
        // 31 May 2027.
        QTest::newRow("after 31 May: next year")
            << QDate(2026, 5, 27) << ExportRange{QDate(2026, 6, 1), QDate(2027, 5, 31)};
        // Wednesday 30 Dec 2026 gives Monday 4 Jan 2027, and the end stays 31 May 2027.
        QTest::newRow("new year") << QDate(2026, 12, 30) << ExportRange{QDate(2027, 1, 4), QDate(2027, 5, 31)};
    }

    void defaultRange()
    {
        QFETCH(QDate, today);
        QFETCH(ExportRange, expected);
        QCOMPARE(ExportRanges::defaultRange(today), expected);
    }

    void parseDate_data()
    {
        QTest::addColumn<QString>("text");
        // value_or turns a refusal into an invalid QDate, so refused rows expect QDate().
        QTest::addColumn<QDate>("expected"); // invalid: refused
        QTest::newRow("date") << QStringLiteral("2027-05-31") << QDate(2027, 5, 31);
        QTest::newRow("leap day") << QStringLiteral("2028-02-29") << QDate(2028, 2, 29);
        QTest::newRow("no such day") << QStringLiteral("2027-02-29") << QDate();
        // Only zero-padded yyyy-MM-dd is accepted: a one-digit month, a leading space, a time part
        // or words are all refused.
        QTest::newRow("short month") << QStringLiteral("2027-5-31") << QDate();
        QTest::newRow("spaces") << QStringLiteral(" 2027-05-31") << QDate();
        QTest::newRow("time too") << QStringLiteral("2027-05-31T08:00") << QDate();
        QTest::newRow("words") << QStringLiteral("tomorrow") << QDate();
    }

    void parseDate()
    {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        QCOMPARE(ExportRanges::parseDate(text).value_or(QDate()), expected);
    }
};

QTEST_GUILESS_MAIN(TestCalendarExport)
#include "test_calendar_export.moc"
