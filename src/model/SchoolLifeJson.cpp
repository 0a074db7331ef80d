/*
 * Encodes and decodes the today_override_v1 and days_off_v1 values and the whole-number settings.
 * Encoding builds QJsonObject and QJsonArray values and writes compact JSON, with object keys in
 * QJsonObject's sorted order. Decoding goes through StrictJsonReader and inspects each JsonValue
 * by kind. The local readers readDate, readInteger and readUuid return absent for a wrong kind or
 * form, and their callers turn that into an error naming the key and, through describe, what was
 * found. decodeDaysOff reads entry by entry with readDaysOffEntry, keeping good ranges and
 * collecting the text of bad ones.
 */
#include "model/SchoolLifeJson.h"

#include "model/ScheduleItem.h"
#include "model/StrictJsonReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <variant>

using namespace SchoolLife;

namespace {

const QString isoDateFormat = QStringLiteral("yyyy-MM-dd");

// Made by hand rather than with QDate::toString(format), which parses its
// format on every call: a list of days off holds thousands of dates.
QString dateText(QDate date)
{
    // getDate sets all three to 0 for an invalid date, so the zeros set here are only defaults.
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    // The fixed four-digit year only fits years 1 to 9999; anything else, and an invalid date,
    // falls back to QDate's own formatting.
    if (!date.isValid() || year < 1 || year > 9999)
        return date.toString(isoDateFormat);
    // For example 18 December 2026 gives "2026-12-18".
    return QString::asprintf("%04d-%02d-%02d", year, month, day);
}

// Exactly "yyyy-MM-dd" naming a real date. Read digit by digit rather than
// with QDate::fromString(format), for the same reason.
std::optional<QDate> readDate(const std::optional<JsonValue> &value)
{
    if (!value || value->kind() != JsonValue::Kind::String)
        return std::nullopt;
    const QString text = value->string();
    // The length and both dash positions are checked first, so "2026-1-180" is refused before any
    // digit is read.
    if (text.size() != 10 || text.at(4) != u'-' || text.at(7) != u'-')
        return std::nullopt;
    // Returns -1 on any non-digit, which also refuses signs and spaces inside a field.
    const auto number = [&text](qsizetype from, qsizetype length) {
        int result = 0;
        for (qsizetype i = from; i < from + length; ++i) {
            const char16_t c = text.at(i).unicode();
            if (c < u'0' || c > u'9')
                return -1;
            result = result * 10 + int(c - u'0');
        }
        return result;
    };
    const int year = number(0, 4);
    const int month = number(5, 2);
    const int day = number(8, 2);
    // year, month and day can only be negative through the -1 from number.
    if (year < 0 || month < 0 || day < 0)
        return std::nullopt;
    const QDate date(year, month, day);
    // Digits that name no real day, such as "2027-02-30", are refused here.
    return date.isValid() ? std::optional(date) : std::nullopt;
}

std::optional<qint64> readInteger(const std::optional<JsonValue> &value)
{
    if (!value || value->kind() != JsonValue::Kind::Number)
        return std::nullopt;
    // The integer is taken from the number's text by StrictJsonReader, not from a double.
    return StrictJsonReader::integerValue(value->numberText());
}

QString describe(const std::optional<JsonValue> &value)
{
    // A missing key shows as "nothing" in error texts.
    return value ? value->describe() : QStringLiteral("nothing");
}

template<typename T>
SchoolLifeJson::Decoded<T> failure(const QString &error)
{
    return {std::nullopt, error};
}

std::optional<QUuid> readUuid(const std::optional<JsonValue> &value)
{
    if (!value || value->kind() != JsonValue::Kind::String)
        return std::nullopt;
    const QString text = value->string();
    // Only the 36-character dashed form passes; QUuid::fromString would also take the braced
    // 38-character form.
    if (text.size() != 36)
        return std::nullopt;
    const QUuid id = QUuid::fromString(text);
    // fromString gives a null QUuid for text it cannot parse, so a null result counts as
    // unreadable.
    return id.isNull() ? std::nullopt : std::optional(id);
}

// One entry of days_off_v1: the range, or why it cannot be read.
std::variant<DaysOffRange, QString> readDaysOffEntry(const JsonValue &entry)
{
    // A bare string entry is one unnamed day, with start equal to end.
    if (entry.kind() == JsonValue::Kind::String) {
        const std::optional<QDate> day = readDate(entry);
        if (!day)
            return QStringLiteral("not a yyyy-MM-dd date: ") + entry.describe();
        return DaysOffRange{*day, *day, QString()};
    }
    if (entry.kind() != JsonValue::Kind::Object)
        return QStringLiteral("expected a date or an object, found ") + entry.describe();
    // One call fetches all three keys; each is absent when missing.
    const auto [startValue, endValue, nameValue]
        = entry.members(std::array{QLatin1StringView("start"), QLatin1StringView("end"), QLatin1StringView("name")});
    const std::optional<QDate> start = readDate(startValue);
    if (!start)
        return QStringLiteral("\"start\" is not a yyyy-MM-dd date: ") + describe(startValue);
    const std::optional<QDate> end = readDate(endValue);
    if (!end)
        return QStringLiteral("\"end\" is not a yyyy-MM-dd date: ") + describe(endValue);
    // Equal start and end is accepted: a named single day.
    if (*end < *start)
        return QStringLiteral("ends before it starts");
    QString name;
    // A null name reads the same as a missing one, giving an empty name.
    if (nameValue && nameValue->kind() != JsonValue::Kind::Null) {
        if (nameValue->kind() != JsonValue::Kind::String)
            return QStringLiteral("\"name\" is not a text: ") + nameValue->describe();
        name = nameValue->string();
    }
    return DaysOffRange{*start, *end, name};
}

} // namespace

namespace SchoolLifeJson {

QByteArray encodeTodayOverride(const std::optional<TodayOverride> &change)
{
    // No override is written as the empty value, which decodeTodayOverride reads back as none.
    if (!change)
        return QByteArray();
    QJsonObject object;
    object.insert(QStringLiteral("date"), dateText(change->date));
    // The variant is tested in order; the final else covers DayOffToday, the only alternative
    // left.
    if (const auto *shortened = std::get_if<ShortenedDay>(&change->change)) {
        object.insert(QStringLiteral("change"), QStringLiteral("shortened"));
        object.insert(QStringLiteral("lessonMinutes"), shortened->lessonMinutes);
        // breakMinutes is written only when set; its absence means breaks keep their length.
        if (shortened->breakMinutes)
            object.insert(QStringLiteral("breakMinutes"), *shortened->breakMinutes);
    } else if (const auto *cancelled = std::get_if<CancelledItem>(&change->change)) {
        object.insert(QStringLiteral("change"), QStringLiteral("cancelled"));
        object.insert(QStringLiteral("itemId"), canonicalUuidText(cancelled->itemId));
        object.insert(QStringLiteral("pullForward"), cancelled->pullForward);
    } else {
        object.insert(QStringLiteral("change"), QStringLiteral("dayOff"));
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

Decoded<std::optional<TodayOverride>> decodeTodayOverride(const QByteArray &bytes)
{
    using Result = std::optional<TodayOverride>;
    // Empty bytes are a successful read of "no override", with an empty error.
    if (bytes.isEmpty())
        return {Result(), QString()};
    StrictJsonReader::Result read = StrictJsonReader::read(bytes);
    if (!read.document)
        return failure<Result>(read.error);
    const JsonValue root = read.document->root();
    if (root.kind() != JsonValue::Kind::Object)
        return failure<Result>(QStringLiteral("expected an object, found ") + root.describe());
    const std::optional<JsonValue> dateValue = root.member(QLatin1StringView("date"));
    const std::optional<QDate> date = readDate(dateValue);
    if (!date)
        return failure<Result>(QStringLiteral("\"date\" is not a yyyy-MM-dd date: ") + describe(dateValue));
    const std::optional<JsonValue> change = root.member(QLatin1StringView("change"));
    if (!change || change->kind() != JsonValue::Kind::String)
        return failure<Result>(QStringLiteral("\"change\" is not a text: ") + describe(change));

    if (change->isString(QLatin1StringView("shortened"))) {
        const std::optional<JsonValue> lessonValue = root.member(QLatin1StringView("lessonMinutes"));
        const std::optional<qint64> lesson = readInteger(lessonValue);
        // Also refuses a missing or non-number key; 45, for instance, is not among the choices.
        if (!lesson || !isValidShortenedLesson(*lesson))
            return failure<Result>(QStringLiteral("\"lessonMinutes\" is not 30, 35 or 40: ") + describe(lessonValue));
        // The narrowing to int is exact, since the value is one of 30, 35 or 40.
        ShortenedDay shortened{int(*lesson), std::nullopt};
        const std::optional<JsonValue> breakValue = root.member(QLatin1StringView("breakMinutes"));
        // A null breakMinutes reads as none, like a missing one.
        if (breakValue && breakValue->kind() != JsonValue::Kind::Null) {
            const std::optional<qint64> breakMinutes = readInteger(breakValue);
            if (!breakMinutes || !isValidShortenedBreak(*breakMinutes))
                return failure<Result>(QStringLiteral("\"breakMinutes\" is not 0 to 60: ") + describe(breakValue));
            shortened.breakMinutes = int(*breakMinutes);
        }
        return {Result(TodayOverride{*date, shortened}), QString()};
    }
    if (change->isString(QLatin1StringView("cancelled"))) {
        const std::optional<JsonValue> idValue = root.member(QLatin1StringView("itemId"));
        const std::optional<QUuid> id = readUuid(idValue);
        if (!id)
            return failure<Result>(QStringLiteral("\"itemId\" is not an identifier: ") + describe(idValue));
        const std::optional<JsonValue> pullValue = root.member(QLatin1StringView("pullForward"));
        bool pullForward = false;
        // A missing pullForward means false; a null one is refused, as it is not a Bool.
        if (pullValue) {
            if (pullValue->kind() != JsonValue::Kind::Bool)
                return failure<Result>(QStringLiteral("\"pullForward\" is not true or false: ")
                                       + pullValue->describe());
            pullForward = pullValue->boolean();
        }
        return {Result(TodayOverride{*date, CancelledItem{*id, pullForward}}), QString()};
    }
    if (change->isString(QLatin1StringView("dayOff")))
        return {Result(TodayOverride{*date, DayOffToday{}}), QString()};
    return failure<Result>(QStringLiteral("unknown \"change\": ") + change->describe());
}

QByteArray encodeDaysOff(const QList<DaysOffRange> &ranges)
{
    // Sorted on a copy, so the caller's list keeps its order; stable, so ranges sharing a start
    // keep theirs.
    QList<DaysOffRange> ordered = ranges;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const DaysOffRange &a, const DaysOffRange &b) { return a.start < b.start; });
    QJsonArray list;
    for (const DaysOffRange &range : ordered) {
        // A single unnamed day is written as a bare date string, the shortest form decodeDaysOff
        // reads back.
        if (range.start == range.end && range.name.isEmpty()) {
            list.append(dateText(range.start));
            continue;
        }
        QJsonObject object;
        object.insert(QStringLiteral("start"), dateText(range.start));
        object.insert(QStringLiteral("end"), dateText(range.end));
        if (!range.name.isEmpty())
            object.insert(QStringLiteral("name"), range.name);
        list.append(object);
    }
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

DecodedDaysOff decodeDaysOff(const QByteArray &bytes)
{
    DecodedDaysOff decoded;
    // Used when the value as a whole is unreadable: ranges stay empty and the full text becomes
    // the one skipped entry.
    const auto wholeValueSkipped = [&](const QString &error) {
        decoded.skipped = QStringList{QString::fromUtf8(bytes)};
        decoded.error = error;
        return decoded;
    };
    StrictJsonReader::Result read = StrictJsonReader::read(bytes);
    if (!read.document)
        return wholeValueSkipped(read.error);
    const JsonValue root = read.document->root();
    if (root.kind() != JsonValue::Kind::Array)
        return wholeValueSkipped(QStringLiteral("expected a list, found ") + root.describe());

    // Parsed with QJsonDocument only once a non-string entry fails, and then at most once.
    std::optional<QJsonArray> asWritten; // for the text of a skipped entry that is not a text
    qsizetype index = 0;
    for (const JsonValue entry : root.elements()) {
        // The index of this entry, counted from 0, taken before the increment.
        const qsizetype at = index++;
        const std::variant<DaysOffRange, QString> entryRead = readDaysOffEntry(entry);
        if (const auto *range = std::get_if<DaysOffRange>(&entryRead)) {
            decoded.ranges.append(*range);
            continue;
        }
        // Only the first problem is kept; later bad entries are still skipped and collected.
        if (decoded.error.isEmpty())
            decoded.error = QStringLiteral("entry %1: ").arg(at) + std::get<QString>(entryRead);
        // A bad string entry is kept as its text, without quotes.
        if (entry.kind() == JsonValue::Kind::String) {
            decoded.skipped.append(entry.string());
            continue;
        }
        if (!asWritten)
            asWritten = QJsonDocument::fromJson(bytes).array();
        // The entry alone in a list, written compactly, without the brackets.
        const QByteArray listOfOne = QJsonDocument(QJsonArray{asWritten->at(at)}).toJson(QJsonDocument::Compact);
        decoded.skipped.append(QString::fromUtf8(listOfOne.mid(1).chopped(1)));
    }
    // Entries may be stored in any order, so the readable ranges are sorted by start here.
    std::stable_sort(decoded.ranges.begin(), decoded.ranges.end(),
                     [](const DaysOffRange &a, const DaysOffRange &b) { return a.start < b.start; });
    return decoded;
}

QString encodeInteger(int value)
{
    return QString::number(value);
}

std::optional<qint64> decodeInteger(const QString &text)
{
    // At most nine digits keeps any match within int range (999999999 < 2^31). " -300 " matches;
    // "1e3" and "1234567890" do not.
    static const QRegularExpression form(QStringLiteral("^[ \\t\\n\\v\\f\\r]*([+-]?[0-9]{1,9})[ \\t\\n\\v\\f\\r]*$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.capturedView(1).toLongLong();
}

} // namespace SchoolLifeJson
