#include "model/ScheduleJson.h"

#include "model/JsonNumber.h"
#include "model/StrictJsonReader.h"

namespace {

// ---- writing ---------------------------------------------------------------

void appendString(QByteArray &out, const QString &text)
{
    out.append('"');
    const QByteArray utf8 = text.toUtf8();
    const char *const begin = utf8.constData();
    const char *const end = begin + utf8.size();
    // Bytes that need no escape go out in one piece per run: text is mostly
    // plain, and byte-by-byte appends made writing the week several times slower.
    const char *run = begin;
    auto flushRun = [&out, &run](const char *upTo) {
        if (upTo != run)
            out.append(run, upTo - run);
    };
    for (const char *p = begin; p != end; ++p) {
        const char c = *p;
        if (c != '"' && c != '\\' && uchar(c) >= 0x20)
            continue; // UTF-8 bytes of non-ASCII text go out as they are
        flushRun(p);
        run = p + 1;
        switch (c) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\b': out.append("\\b"); break;
        case '\f': out.append("\\f"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        default: {
            static constexpr char hex[] = "0123456789abcdef";
            out.append("\\u00");
            out.append(hex[uchar(c) >> 4]);
            out.append(hex[uchar(c) & 0xF]);
        }
        }
    }
    flushRun(end);
    out.append('"');
}

void appendKey(QByteArray &out, const char *key)
{
    out.append('"');
    out.append(key);
    out.append("\":");
}

void appendItem(QByteArray &out, const ScheduleItem &item)
{
    out.append('{');
    appendKey(out, "id");
    appendString(out, canonicalUuidText(item.id));
    out.append(',');
    appendKey(out, "type");
    appendString(out, rawValue(item.type));
    out.append(',');
    appendKey(out, "title");
    appendString(out, item.title);
    if (item.room) {
        out.append(',');
        appendKey(out, "room");
        appendString(out, *item.room);
    }
    out.append(',');
    appendKey(out, "durationMinutes");
    out.append(QByteArray::number(item.durationMinutes));
    out.append(',');
    appendKey(out, "iconName");
    appendString(out, item.iconName);
    out.append('}');
}

// ---- reading ---------------------------------------------------------------

// Where a value sits in the week, for error messages: "day 2, item 0".
QString place(qsizetype day, qsizetype item = -1)
{
    QString text = QStringLiteral("day %1").arg(day);
    if (item >= 0)
        text += QStringLiteral(", item %1").arg(item);
    return text;
}

// Every check reports through one of these; the first failure ends the read.
class WeekReader
{
public:
    std::optional<Week> read(const JsonValue &root)
    {
        if (root.kind != JsonValue::Kind::Array)
            return fail(QStringLiteral("the week must be a JSON array, found ") + root.describe());
        Week week;
        week.reserve(qsizetype(root.array.size()));
        for (size_t d = 0; d < root.array.size(); ++d) {
            auto day = readDay(root.array[d], qsizetype(d));
            if (!day)
                return std::nullopt;
            week.append(std::move(*day));
        }
        return week;
    }

    QString error() const { return m_error; }

private:
    std::nullopt_t fail(const QString &description)
    {
        if (m_error.isEmpty())
            m_error = description;
        return std::nullopt;
    }

    const JsonValue *required(const JsonValue &object, const char *key, const QString &where)
    {
        const JsonValue *value = object.member(QLatin1String(key));
        if (!value)
            fail(where + QStringLiteral(": missing \"%1\"").arg(QLatin1String(key)));
        return value;
    }

    std::optional<qint64> integer(const JsonValue &object, const char *key, const QString &where)
    {
        const JsonValue *value = required(object, key, where);
        if (!value)
            return std::nullopt;
        if (value->kind == JsonValue::Kind::Number) {
            if (auto n = StrictJsonReader::integerValue(value->numberText))
                return n;
        }
        return fail(where + QStringLiteral(": \"%1\" must be a whole number that fits in 64 bits, found %2")
                                .arg(QLatin1String(key), value->describe()));
    }

    std::optional<QString> text(const JsonValue &object, const char *key, const QString &where)
    {
        const JsonValue *value = required(object, key, where);
        if (!value)
            return std::nullopt;
        if (value->kind != JsonValue::Kind::String)
            return fail(where + QStringLiteral(": \"%1\" must be a string, found %2")
                                    .arg(QLatin1String(key), value->describe()));
        return value->string;
    }

    static bool isCanonicalUuidForm(const QString &text)
    {
        if (text.size() != 36)
            return false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            const bool dashPlace = i == 8 || i == 13 || i == 18 || i == 23;
            if (dashPlace ? c != QLatin1Char('-') : !isAsciiHexDigit(c))
                return false;
        }
        return true;
    }

    static bool isAsciiHexDigit(QChar c)
    {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
    }

    std::optional<ScheduleItem> readItem(const JsonValue &value, qsizetype day, qsizetype index)
    {
        const QString where = place(day, index);
        if (value.kind != JsonValue::Kind::Object)
            return fail(where + QStringLiteral(": an item must be an object, found ") + value.describe());

        ScheduleItem item;
        const auto id = text(value, "id", where);
        if (!id)
            return std::nullopt;
        if (!isCanonicalUuidForm(*id))
            return fail(where + QStringLiteral(": \"id\" must be a UUID such as "
                                               "\"E621E1F8-C36C-495A-93FC-0C247A3E6E5F\", found the string \"%1\"")
                                    .arg(id->left(40)));
        item.id = QUuid::fromString(*id);

        const auto typeText = text(value, "type", where);
        if (!typeText)
            return std::nullopt;
        const auto type = scheduleTypeFromRawValue(*typeText);
        if (!type)
            return fail(where + QStringLiteral(": \"type\" must be \"LESSON\" or \"BREAK\", found the string \"%1\"")
                                    .arg(typeText->left(40)));
        item.type = *type;

        const auto title = text(value, "title", where);
        if (!title)
            return std::nullopt;
        item.title = *title;

        if (const JsonValue *room = value.member(QLatin1String("room")); room && room->kind != JsonValue::Kind::Null) {
            if (room->kind != JsonValue::Kind::String)
                return fail(where + QStringLiteral(": \"room\" must be a string or null, found ") + room->describe());
            item.room = room->string;
        }

        const auto duration = integer(value, "durationMinutes", where);
        if (!duration)
            return std::nullopt;
        item.durationMinutes = *duration;

        const auto iconName = text(value, "iconName", where);
        if (!iconName)
            return std::nullopt;
        item.iconName = *iconName;
        return item;
    }

    std::optional<DaySchedule> readDay(const JsonValue &value, qsizetype index)
    {
        const QString where = place(index);
        if (value.kind != JsonValue::Kind::Object)
            return fail(where + QStringLiteral(": a day must be an object, found ") + value.describe());

        DaySchedule day;
        const auto dayOfWeek = integer(value, "dayOfWeek", where);
        if (!dayOfWeek)
            return std::nullopt;
        day.dayOfWeek = *dayOfWeek;

        const JsonValue *bell = required(value, "firstBellTime", where);
        if (!bell)
            return std::nullopt;
        if (bell->kind != JsonValue::Kind::Number)
            return fail(where + QStringLiteral(": \"firstBellTime\" must be a number, found ") + bell->describe());
        const auto seconds = StrictJsonReader::doubleValue(bell->numberText);
        if (!seconds)
            return fail(where + QStringLiteral(": \"firstBellTime\" is beyond the range of a double, found ")
                        + bell->describe());
        day.firstBellTime = Instant{*seconds};

        const JsonValue *items = required(value, "items", where);
        if (!items)
            return std::nullopt;
        if (items->kind != JsonValue::Kind::Array)
            return fail(where + QStringLiteral(": \"items\" must be an array, found ") + items->describe());
        day.items.reserve(qsizetype(items->array.size()));
        for (size_t i = 0; i < items->array.size(); ++i) {
            auto item = readItem(items->array[i], index, qsizetype(i));
            if (!item)
                return std::nullopt;
            day.items.append(std::move(*item));
        }
        return day;
    }

    QString m_error;
};

} // namespace

namespace ScheduleJson {

EncodeResult encodeWeek(const Week &week)
{
    QByteArray out;
    // About 150 bytes per item: one allocation for a typical week instead of a dozen.
    qsizetype items = 0;
    for (const DaySchedule &day : week)
        items += day.items.size();
    out.reserve(64 + week.size() * 96 + items * 160);
    out.append('[');
    for (qsizetype d = 0; d < week.size(); ++d) {
        const DaySchedule &day = week.at(d);
        const auto bell = JsonNumber::format(day.firstBellTime.secondsSinceReferenceDate);
        if (!bell) {
            return {std::nullopt,
                    place(d) + QStringLiteral(": \"firstBellTime\" is not a finite number (%1)")
                                   .arg(day.firstBellTime.secondsSinceReferenceDate)};
        }
        if (d > 0)
            out.append(',');
        out.append('{');
        appendKey(out, "dayOfWeek");
        out.append(QByteArray::number(day.dayOfWeek));
        out.append(',');
        appendKey(out, "firstBellTime");
        out.append(*bell);
        out.append(',');
        appendKey(out, "items");
        out.append('[');
        for (qsizetype i = 0; i < day.items.size(); ++i) {
            if (i > 0)
                out.append(',');
            appendItem(out, day.items.at(i));
        }
        out.append("]}");
    }
    out.append(']');
    return {std::move(out), QString()};
}

DecodeResult decodeWeek(const QByteArray &bytes)
{
    const StrictJsonReader::Result json = StrictJsonReader::read(bytes);
    if (!json.value)
        return {std::nullopt, json.error};
    WeekReader reader;
    auto week = reader.read(*json.value);
    if (!week)
        return {std::nullopt, reader.error()};
    return {std::move(week), QString()};
}

} // namespace ScheduleJson
