#include "model/ScheduleJson.h"

#include "model/JsonNumber.h"
#include "model/StrictJsonReader.h"

#include <QHashFunctions>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

namespace {

// ---- writing ---------------------------------------------------------------

// What a week usually takes once written, to size the buffer so that it rarely
// grows: three bytes for any UTF-16 unit of a text that needs no escape, and
// room for the keys, punctuation, identifier and numbers of a day and an item.
constexpr qsizetype usualBytesPerUnit = 3;
constexpr qsizetype usualDayBytes = 128;
constexpr qsizetype usualItemBytes = 160;

// Writes the week into one buffer through a moving pointer: no QByteArray
// append per piece, no temporary QByteArray per text. Every public write first
// makes room for the most bytes it can put, so the buffer grows whenever a
// text or a field needs more than the first estimate; the private puts below
// rely on that room.
class WeekWriter
{
public:
    explicit WeekWriter(qsizetype estimate)
        : m_out(estimate, Qt::Uninitialized)
        , m_p(m_out.data())
        , m_end(m_p + m_out.size())
    {
    }

    QByteArray take() &&
    {
        m_out.truncate(m_p - m_out.constData());
        return std::move(m_out);
    }

    void write(char c)
    {
        makeRoom(1);
        put(c);
    }

    template<qsizetype N>
    void write(const char (&literal)[N])
    {
        makeRoom(N - 1);
        put(literal);
    }

    void write(QByteArrayView bytes)
    {
        makeRoom(bytes.size());
        put(bytes);
    }

    void writeInteger(qint64 value)
    {
        constexpr qsizetype mostDigits = 20; // "-9223372036854775808"
        makeRoom(mostDigits);
        m_p = std::to_chars(m_p, m_p + mostDigits, value).ptr;
    }

    // A JSON string: the text as UTF-8 itself, with only '"', '\\' and control
    // characters escaped. An unpaired surrogate, which UTF-8 cannot hold, is
    // written '?', as QString::toUtf8() does.
    void writeString(QStringView text)
    {
        // Six bytes for a control character ("\u001f"), at most three for any
        // other unit, and the quotes.
        constexpr qsizetype mostBytesPerUnit = 6;
        makeRoom(text.size() * mostBytesPerUnit + 2);
        put('"');
        const char16_t *s = text.utf16();
        const char16_t *const end = s + text.size();
        while (s != end) {
            const char16_t u = *s++;
            if (u < 0x80) {
                if (u >= 0x20 && u != u'"' && u != u'\\')
                    put(char(u));
                else
                    putEscape(char(u));
            } else if (u < 0x800) {
                put(char(0xC0 | (u >> 6)));
                put(char(0x80 | (u & 0x3F)));
            } else if (!QChar::isSurrogate(u)) {
                put(char(0xE0 | (u >> 12)));
                put(char(0x80 | ((u >> 6) & 0x3F)));
                put(char(0x80 | (u & 0x3F)));
            } else if (QChar::isHighSurrogate(u) && s != end && QChar::isLowSurrogate(*s)) {
                const char32_t cp = QChar::surrogateToUcs4(u, *s++);
                put(char(0xF0 | (cp >> 18)));
                put(char(0x80 | ((cp >> 12) & 0x3F)));
                put(char(0x80 | ((cp >> 6) & 0x3F)));
                put(char(0x80 | (cp & 0x3F)));
            } else {
                put('?');
            }
        }
        put('"');
    }

    // The canonical identifier text, upper-case 8-4-4-4-12, as canonicalUuidText() spells it.
    void writeUuid(const QUuid &id)
    {
        makeRoom(38);
        put('"');
        putHex(id.data1, 8);
        put('-');
        putHex(id.data2, 4);
        put('-');
        putHex(id.data3, 4);
        put('-');
        putHex(id.data4[0], 2);
        putHex(id.data4[1], 2);
        put('-');
        for (int i = 2; i < 8; ++i)
            putHex(id.data4[i], 2);
        put('"');
    }

private:
    static constexpr char upperHex[] = "0123456789ABCDEF";
    static constexpr char lowerHex[] = "0123456789abcdef";

    void makeRoom(qsizetype bytes)
    {
        if (m_end - m_p < bytes)
            grow(bytes);
    }

    // Kept out of line: the usual write never needs it.
    Q_DECL_COLD_FUNCTION Q_NEVER_INLINE void grow(qsizetype bytes)
    {
        const qsizetype used = m_p - m_out.constData();
        m_out.resize(std::max(2 * m_out.size(), used + bytes));
        m_p = m_out.data() + used;
        m_end = m_out.data() + m_out.size();
    }

    // The unchecked puts, for use after makeRoom().
    void put(char c) { *m_p++ = c; }

    template<qsizetype N>
    void put(const char (&literal)[N])
    {
        std::memcpy(m_p, literal, N - 1);
        m_p += N - 1;
    }

    void put(QByteArrayView bytes)
    {
        std::memcpy(m_p, bytes.data(), size_t(bytes.size()));
        m_p += bytes.size();
    }

    void putHex(quint32 value, int digits)
    {
        for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
            put(upperHex[(value >> shift) & 0xF]);
    }

    void putEscape(char c)
    {
        put('\\');
        switch (c) {
        case '"': put('"'); break;
        case '\\': put('\\'); break;
        case '\b': put('b'); break;
        case '\f': put('f'); break;
        case '\n': put('n'); break;
        case '\r': put('r'); break;
        case '\t': put('t'); break;
        default:
            put("u00");
            put(lowerHex[uchar(c) >> 4]);
            put(lowerHex[uchar(c) & 0xF]);
        }
    }

    QByteArray m_out;
    char *m_p;
    char *m_end;
};

qsizetype usualSize(const Week &week)
{
    qsizetype size = 2 + week.size() * usualDayBytes;
    for (const DaySchedule &day : week) {
        size += day.items.size() * usualItemBytes;
        for (const ScheduleItem &item : day.items) {
            const qsizetype units = item.title.size() + (item.room ? item.room->size() : 0) + item.iconName.size();
            size += units * usualBytesPerUnit;
        }
    }
    return size;
}

void writeItem(WeekWriter &out, const ScheduleItem &item)
{
    out.write(R"({"id":)");
    out.writeUuid(item.id);
    out.write(R"(,"type":)");
    out.write(item.type == ScheduleType::Lesson ? QByteArrayView(R"("LESSON")") : QByteArrayView(R"("BREAK")"));
    out.write(R"(,"title":)");
    out.writeString(item.title);
    if (item.room) {
        out.write(R"(,"room":)");
        out.writeString(*item.room);
    }
    out.write(R"(,"durationMinutes":)");
    out.writeInteger(item.durationMinutes);
    out.write(R"(,"iconName":)");
    out.writeString(item.iconName);
    out.write('}');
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

// The value of each hexadecimal digit, -1 for any other character.
constexpr std::array<qint8, 128> hexDigitValues = [] {
    std::array<qint8, 128> values{};
    for (int c = 0; c < 128; ++c) {
        values[size_t(c)] = c >= '0' && c <= '9' ? qint8(c - '0')
            : c >= 'a' && c <= 'f'               ? qint8(c - 'a' + 10)
            : c >= 'A' && c <= 'F'               ? qint8(c - 'A' + 10)
                                                 : qint8(-1);
    }
    return values;
}();

// The identifier from its 36-character form, 8-4-4-4-12 hexadecimal digits of
// any case; absent for any other text (braces, missing dashes, other lengths).
// `Unit` is uchar for Latin-1 text, char16_t for UTF-16.
template<typename Unit>
std::optional<QUuid> uuidFromText(const Unit *text, qsizetype size)
{
    if (size != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        return std::nullopt;
    // Where each of the sixteen bytes starts in the text.
    static constexpr int byteStarts[16] = {0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};
    uchar bytes[16];
    int invalid = 0;
    for (int b = 0; b < 16; ++b) {
        const Unit highUnit = text[byteStarts[b]];
        const Unit lowUnit = text[byteStarts[b] + 1];
        const int high = highUnit < 128 ? hexDigitValues[highUnit] : -1;
        const int low = lowUnit < 128 ? hexDigitValues[lowUnit] : -1;
        invalid |= high | low; // negative once any is not a digit
        bytes[b] = uchar((high & 0xF) << 4 | (low & 0xF));
    }
    if (invalid < 0)
        return std::nullopt;
    return QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char *>(bytes), 16));
}

std::optional<QUuid> uuidFromText(QLatin1StringView text)
{
    return uuidFromText(reinterpret_cast<const uchar *>(text.data()), text.size());
}

std::optional<QUuid> uuidFromText(QStringView text)
{
    return uuidFromText(text.utf16(), text.size());
}

// The members a day and an item are read from, each found in one pass over the object.
constexpr std::array dayKeys{QLatin1StringView("dayOfWeek"), QLatin1StringView("firstBellTime"),
                             QLatin1StringView("items")};
enum DayKey { DayOfWeek, FirstBellTime, Items };
constexpr std::array itemKeys{QLatin1StringView("id"),
                              QLatin1StringView("type"),
                              QLatin1StringView("title"),
                              QLatin1StringView("room"),
                              QLatin1StringView("durationMinutes"),
                              QLatin1StringView("iconName")};
enum ItemKey { Id, Type, Title, Room, DurationMinutes, IconName };

// Titles, rooms and icon names repeat across a week (every break, the same
// subjects on several days): each distinct text is built once and shared by
// the items that have it, which saves an allocation per item while reading
// and memory for as long as the week is kept. A small table, indexed by a hash
// of the written bytes; a text that finds its slot taken is simply built again.
class SharedTexts
{
public:
    QString text(JsonValue value)
    {
        const QByteArrayView written = value.writtenText();
        Entry &entry = m_entries[qHash(written) % m_entries.size()];
        if (!entry.used || entry.written != written) {
            entry.used = true;
            entry.written = written;
            entry.text = value.string();
        }
        return entry.text;
    }

private:
    struct Entry
    {
        bool used = false;
        QByteArrayView written;
        QString text;
    };
    std::array<Entry, 64> m_entries;
};

// Every check reports through one of these; the first failure ends the read.
// The place of a value is put into words only when a check fails.
class WeekReader
{
public:
    std::optional<Week> read(JsonValue root)
    {
        if (root.kind() != JsonValue::Kind::Array)
            return fail(QStringLiteral("the week must be a JSON array, found ") + root.describe());
        Week week;
        week.reserve(root.size());
        qsizetype index = 0;
        for (const JsonValue value : root.elements()) {
            if (!readDay(value, index++, week.emplace_back()))
                return std::nullopt;
        }
        return week;
    }

    QString error() const { return m_error; }

private:
    // Where the value being read sits, for error messages.
    struct Place
    {
        qsizetype day;
        qsizetype item = -1;
    };

    std::nullopt_t fail(const QString &description)
    {
        if (m_error.isEmpty())
            m_error = description;
        return std::nullopt;
    }
    bool refuse(const QString &description)
    {
        fail(description);
        return false;
    }

    std::optional<JsonValue> required(std::optional<JsonValue> value, QLatin1StringView key, Place at)
    {
        if (!value)
            fail(place(at.day, at.item) + QStringLiteral(": missing \"%1\"").arg(key));
        return value;
    }

    std::optional<qint64> integer(std::optional<JsonValue> member, QLatin1StringView key, Place at)
    {
        const std::optional<JsonValue> value = required(member, key, at);
        if (!value)
            return std::nullopt;
        if (value->kind() == JsonValue::Kind::Number) {
            if (auto n = StrictJsonReader::integerValue(value->numberText()))
                return n;
        }
        return fail(place(at.day, at.item)
                    + QStringLiteral(": \"%1\" must be a whole number that fits in 64 bits, found %2")
                          .arg(key, value->describe()));
    }

    // A member that must be a string.
    std::optional<JsonValue> textValue(std::optional<JsonValue> member, QLatin1StringView key, Place at)
    {
        const std::optional<JsonValue> value = required(member, key, at);
        if (!value)
            return std::nullopt;
        if (value->kind() != JsonValue::Kind::String)
            return fail(place(at.day, at.item)
                        + QStringLiteral(": \"%1\" must be a string, found %2").arg(key, value->describe()));
        return value;
    }

    bool readItem(JsonValue value, Place at, ScheduleItem &item)
    {
        if (value.kind() != JsonValue::Kind::Object)
            return refuse(place(at.day, at.item) + QStringLiteral(": an item must be an object, found ")
                          + value.describe());
        const auto members = value.members(itemKeys);

        const auto id = textValue(members[Id], itemKeys[Id], at);
        if (!id)
            return false;
        const std::optional<QLatin1StringView> asciiId = id->plainAscii();
        const std::optional<QUuid> uuid = asciiId ? uuidFromText(*asciiId) : uuidFromText(QStringView(id->string()));
        if (!uuid)
            return refuse(place(at.day, at.item)
                          + QStringLiteral(": \"id\" must be a UUID such as "
                                           "\"E621E1F8-C36C-495A-93FC-0C247A3E6E5F\", found the string \"%1\"")
                                .arg(id->string().left(40)));
        item.id = *uuid;

        const auto type = textValue(members[Type], itemKeys[Type], at);
        if (!type)
            return false;
        if (type->isString(QLatin1StringView("LESSON"))) {
            item.type = ScheduleType::Lesson;
        } else if (type->isString(QLatin1StringView("BREAK"))) {
            item.type = ScheduleType::Break;
        } else {
            return refuse(place(at.day, at.item)
                          + QStringLiteral(": \"type\" must be \"LESSON\" or \"BREAK\", found the string \"%1\"")
                                .arg(type->string().left(40)));
        }

        const auto title = textValue(members[Title], itemKeys[Title], at);
        if (!title)
            return false;
        item.title = m_texts.text(*title);

        if (const auto room = members[Room]; room && room->kind() != JsonValue::Kind::Null) {
            if (room->kind() != JsonValue::Kind::String)
                return refuse(place(at.day, at.item) + QStringLiteral(": \"room\" must be a string or null, found ")
                              + room->describe());
            item.room = m_texts.text(*room);
        }

        const auto duration = integer(members[DurationMinutes], itemKeys[DurationMinutes], at);
        if (!duration)
            return false;
        item.durationMinutes = *duration;

        const auto iconName = textValue(members[IconName], itemKeys[IconName], at);
        if (!iconName)
            return false;
        item.iconName = m_texts.text(*iconName);
        return true;
    }

    bool readDay(JsonValue value, qsizetype index, DaySchedule &day)
    {
        const Place at{index};
        if (value.kind() != JsonValue::Kind::Object)
            return refuse(place(index) + QStringLiteral(": a day must be an object, found ") + value.describe());
        const auto members = value.members(dayKeys);

        const auto dayOfWeek = integer(members[DayOfWeek], dayKeys[DayOfWeek], at);
        if (!dayOfWeek)
            return false;
        day.dayOfWeek = *dayOfWeek;

        const auto bell = required(members[FirstBellTime], dayKeys[FirstBellTime], at);
        if (!bell)
            return false;
        if (bell->kind() != JsonValue::Kind::Number)
            return refuse(place(index) + QStringLiteral(": \"firstBellTime\" must be a number, found ")
                          + bell->describe());
        const auto seconds = StrictJsonReader::doubleValue(bell->numberText());
        if (!seconds)
            return refuse(place(index) + QStringLiteral(": \"firstBellTime\" is beyond the range of a double, found ")
                          + bell->describe());
        day.firstBellTime = Instant{*seconds};

        const auto items = required(members[Items], dayKeys[Items], at);
        if (!items)
            return false;
        if (items->kind() != JsonValue::Kind::Array)
            return refuse(place(index) + QStringLiteral(": \"items\" must be an array, found ") + items->describe());
        day.items.reserve(items->size());
        qsizetype itemIndex = 0;
        for (const JsonValue itemValue : items->elements()) {
            if (!readItem(itemValue, Place{index, itemIndex++}, day.items.emplace_back()))
                return false;
        }
        return true;
    }

    SharedTexts m_texts;
    QString m_error;
};

} // namespace

namespace ScheduleJson {

EncodeResult encodeWeek(const Week &week)
{
    WeekWriter out(usualSize(week));
    out.write('[');
    for (qsizetype d = 0; d < week.size(); ++d) {
        const DaySchedule &day = week.at(d);
        const auto bell = JsonNumber::format(day.firstBellTime.secondsSinceReferenceDate);
        if (!bell) {
            return {std::nullopt,
                    place(d)
                        + QStringLiteral(": \"firstBellTime\" is not a finite number (%1)")
                              .arg(day.firstBellTime.secondsSinceReferenceDate)};
        }
        if (d > 0)
            out.write(',');
        out.write(R"({"dayOfWeek":)");
        out.writeInteger(day.dayOfWeek);
        out.write(R"(,"firstBellTime":)");
        out.write(*bell);
        out.write(R"(,"items":[)");
        for (qsizetype i = 0; i < day.items.size(); ++i) {
            if (i > 0)
                out.write(',');
            writeItem(out, day.items.at(i));
        }
        out.write("]}");
    }
    out.write(']');
    return {std::move(out).take(), QString()};
}

DecodeResult decodeWeek(const QByteArray &bytes)
{
    const StrictJsonReader::Result json = StrictJsonReader::read(bytes);
    if (!json.document)
        return {std::nullopt, json.error};
    WeekReader reader;
    auto week = reader.read(json.document->root());
    if (!week)
        return {std::nullopt, reader.error()};
    return {std::move(week), QString()};
}

} // namespace ScheduleJson
