/*
 * Checks the JSON form of a week of schedules, a list of days that each hold a day number, a
 * first-bell instant and items, read by ScheduleJson::decodeWeek and written by encodeWeek. Seeded
 * random weeks go through encode, decode and encode again, and must keep every double bit for bit
 * and give the same bytes twice. Fixed weeks pin the exact written text: key order, upper-case
 * ids, escapes, number forms, and a buffer that grows for long texts. Table-driven rows feed bad
 * text and require no week plus an error that names the zero-based day and item position and the
 * offending value. Other rows feed the many valid spellings and the numbers at the limits of
 * qint64 and double.
 */
#include "model/ScheduleJson.h"

#include <QRandomGenerator>
#include <QTest>

#include <bit>
#include <cmath>
#include <limits>

// Registers DaySchedule with Qt's meta-type system so the type can be carried in a QVariant.
Q_DECLARE_METATYPE(DaySchedule)

namespace {

quint64 bitsOf(double value)
{
    // Compares doubles by their bit pattern, so -0.0 and 0.0 differ and a subnormal must match
    // exactly.
    return std::bit_cast<quint64>(value);
}

// Text drawn from scripts and characters that stress an encoder: ASCII with the
// characters JSON escapes, control characters, Cyrillic, CJK, characters outside
// the Basic Multilingual Plane (surrogate pairs in QString), U+2028 and U+FEFF.
QString randomText(QRandomGenerator &random)
{
    // Each row is an inclusive range of code points. None of them reaches into U+D800–U+DFFF, so
    // every draw is a whole character that fromUcs4 turns into one or two UTF-16 units.
    static const char32_t ranges[][2] = {
        {0x20, 0x7E},     {0x00, 0x1F},     {0x410, 0x44F}, {0x4E00, 0x4E40},     {0x1F600, 0x1F64F},
        {0x2028, 0x2029}, {0xFEFF, 0xFEFF}, {0x7F, 0xFF},   {0x10FFF0, 0x10FFFF},
    };
    QString text;
    // From 0 to 23 characters, since the upper bound of bounded is exclusive. Empty texts come up
    // too.
    const int length = random.bounded(0, 24);
    for (int i = 0; i < length; ++i) {
        // The range is picked first, uniformly. A one-character range such as U+FEFF therefore
        // turns up as often as all of ASCII.
        const auto &range = ranges[random.bounded(int(std::size(ranges)))];
        // The +1 makes the top of each range reachable, because bounded excludes its upper bound.
        const char32_t cp = char32_t(random.bounded(quint32(range[0]), quint32(range[1]) + 1));
        text.append(QString::fromUcs4(&cp, 1));
    }
    // One text in four ends in a quote, a backslash and a slash, the characters a writer must
    // escape or may leave alone.
    if (random.bounded(4) == 0)
        text.append(QStringLiteral("\"\\/"));
    return text;
}

// Any finite double, drawn from its bit pattern so that negative, huge, tiny and
// subnormal values all turn up; a few exact values that matter are mixed in.
double randomFiniteDouble(QRandomGenerator &random)
{
    // -62135565000 is 08:30 UTC on 1 January of year 1. 9007199254740993 is 2^53 + 1, which no
    // double holds, so the literal rounds to a neighbour. 1e21 is written in exponent form, as
    // writesExtremeValuesExactly shows.
    static const double specials[] = {
        0.0,
        -0.0,
        std::numeric_limits<double>::denorm_min(),
        -std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::min(),
        std::numeric_limits<double>::max(),
        std::numeric_limits<double>::lowest(),
        -62135565000.0,
        9007199254740993.0,
        1e21,
        1e-7,
        0.1,
    };
    // One draw in four comes from this list, so these values appear in every seed's weeks rather
    // than almost never.
    if (random.bounded(4) == 0)
        return specials[random.bounded(int(std::size(specials)))];
    for (;;) {
        // Random bits give any sign and exponent. Only an exponent of all ones (infinity or NaN)
        // is rejected, about one draw in 2048, so the loop ends quickly.
        const double value = std::bit_cast<double>(random.generate64());
        if (std::isfinite(value))
            return value;
    }
}

qint64 randomInteger(QRandomGenerator &random)
{
    // Half of the draws are any 64-bit value, a quarter are 0–4, and a quarter are exactly
    // qint64's min or max, the ends where a reader that goes through double would lose digits.
    switch (random.bounded(4)) {
    case 0: return random.bounded(0, 5);
    case 1: return random.bounded(2) ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    default: return qint64(random.generate64());
    }
}

Week randomWeek(QRandomGenerator &random)
{
    Week week;
    // Up to six days and possibly none. dayOfWeek is random, so repeated and out-of-range day
    // numbers must survive too.
    const int days = random.bounded(0, 7);
    for (int d = 0; d < days; ++d) {
        DaySchedule day{randomInteger(random), Instant{randomFiniteDouble(random)}, {}};
        const int items = random.bounded(0, 6);
        for (int i = 0; i < items; ++i) {
            std::optional<QString> room;
            // The three room states must stay apart through a round trip: no room, an empty room,
            // and a room with text.
            switch (random.bounded(3)) {
            case 0: break;
            case 1: room = QString(); break;
            default: room = randomText(random);
            }
            const ScheduleType type = random.bounded(2) ? ScheduleType::Lesson : ScheduleType::Break;
            // The item comes from ScheduleItem::create. Equality of items after reading is checked
            // against whatever id it holds.
            day.items.append(
                ScheduleItem::create(type, randomText(random), room, randomInteger(random), randomText(random)));
        }
        week.append(day);
    }
    return week;
}

Week decoded(const char *json)
{
    // On failure this logs the reason and returns an empty week. The size check in the calling
    // test then fails with the reason already printed.
    const ScheduleJson::DecodeResult result = ScheduleJson::decodeWeek(QByteArray(json));
    if (!result.week)
        qWarning().noquote() << "decode failed:" << result.error;
    return result.week.value_or(Week{});
}

} // namespace

class TestScheduleJson : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void randomWeeksRoundTripBitForBit_data();
    void randomWeeksRoundTripBitForBit();
    void writesTheExactStoredForm();
    void writesEveryKindOfCharacter_data();
    void writesEveryKindOfCharacter();
    void writesExtremeValuesExactly();
    void writesTextsBeyondTheUsualSize_data();
    void writesTextsBeyondTheUsualSize();
    void nonFiniteInstantFailsToWrite_data();
    void nonFiniteInstantFailsToWrite();
    void rejectsInvalidStoredText_data();
    void rejectsInvalidStoredText();
    void acceptsValidStoredText_data();
    void acceptsValidStoredText();
    void keepsLargeIntegersExact_data();
    void keepsLargeIntegersExact();
    void readsFirstBellTimeExactly_data();
    void readsFirstBellTimeExactly();
    void readsNumbersTooSmallForADoubleAsZero_data();
    void readsNumbersTooSmallForADoubleAsZero();
};

void TestScheduleJson::randomWeeksRoundTripBitForBit_data()
{
    // The seed fixes the whole sequence of weeks, so a failing row can be replayed on its own by
    // its seed.
    QTest::addColumn<quint64>("seed");
    for (quint64 seed = 1; seed <= 40; ++seed)
        QTest::addRow("seed %llu", seed) << seed;
}

void TestScheduleJson::randomWeeksRoundTripBitForBit()
{
    QFETCH(quint64, seed);
    QRandomGenerator random(seed);
    // 25 weeks per seed, 40 seeds, 1000 weeks in all.
    for (int round = 0; round < 25; ++round) {
        const Week week = randomWeek(random);
        const ScheduleJson::EncodeResult encoded = ScheduleJson::encodeWeek(week);
        // Random weeks contain only finite instants, so writing must succeed. The error text is
        // shown if it does not.
        QVERIFY2(encoded.bytes, qPrintable(encoded.error));
        const ScheduleJson::DecodeResult result = ScheduleJson::decodeWeek(*encoded.bytes);
        // On a read failure the written text is printed as well, since the week itself was random.
        QVERIFY2(result.week, qPrintable(result.error + QStringLiteral(" in ") + QString::fromUtf8(*encoded.bytes)));
        QCOMPARE(result.week->size(), week.size());
        for (qsizetype d = 0; d < week.size(); ++d) {
            // == on doubles calls -0.0 and 0.0 equal; the bits must match too.
            QCOMPARE(bitsOf(result.week->at(d).firstBellTime.secondsSinceReferenceDate),
                     bitsOf(week.at(d).firstBellTime.secondsSinceReferenceDate));
            // Items are compared on their own first, so a failure points to the day that differs.
            QCOMPARE(result.week->at(d).items, week.at(d).items);
        }
        // Whole-week equality also covers dayOfWeek and the number of days.
        QVERIFY(*result.week == week);
        // Writing what was read gives the same bytes: the written form is canonical.
        QCOMPARE(ScheduleJson::encodeWeek(*result.week).bytes, encoded.bytes);
    }
}

void TestScheduleJson::writesTheExactStoredForm()
{
    // The days are listed as 0, 4, 1, and the expected text keeps that order, so writing neither
    // sorts nor merges days.
    const Week week{
        DaySchedule{
            0,
            Instant{-62135565000.0},
            {ScheduleItem{QUuid(QStringLiteral("{e621e1f8-c36c-495a-93fc-0c247a3e6e5f}")), ScheduleType::Lesson,
                          QStringLiteral("Математика"), QStringLiteral("каб. 12"), 45, QStringLiteral("book.fill")},
             ScheduleItem{QUuid(QStringLiteral("{00000000-0000-4000-8000-00000000000a}")), ScheduleType::Break,
                          QStringLiteral("Перемена \"большая\"\n\\"), std::nullopt, 20,
                          QStringLiteral("cup.and.saucer.fill")},
             ScheduleItem{QUuid(QStringLiteral("{00000000-0000-4000-8000-00000000000b}")), ScheduleType::Lesson,
                          QStringLiteral("\x01\t"), QString(), 0, QString()}}},
        DaySchedule{4, Instant{-0.0}, {}},
        DaySchedule{1, Instant{0.5}, {}},
    };
    const QByteArray expected
        = QStringLiteral(
              R"([{"dayOfWeek":0,"firstBellTime":-62135565000,"items":[)"
              R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","type":"LESSON","title":"Математика","room":"каб. 12",)"
              R"("durationMinutes":45,"iconName":"book.fill"},)"
              R"({"id":"00000000-0000-4000-8000-00000000000A","type":"BREAK","title":"Перемена \"большая\"\n\\",)"
              R"("durationMinutes":20,"iconName":"cup.and.saucer.fill"},)"
              R"({"id":"00000000-0000-4000-8000-00000000000B","type":"LESSON","title":"\u0001\t","room":"",)"
              R"("durationMinutes":0,"iconName":""}]},)"
              R"({"dayOfWeek":4,"firstBellTime":-0,"items":[]},)"
              R"({"dayOfWeek":1,"firstBellTime":0.5,"items":[]}])")
              .toUtf8();
    const ScheduleJson::EncodeResult encoded = ScheduleJson::encodeWeek(week);
    QVERIFY2(encoded.bytes, qPrintable(encoded.error));
    QCOMPARE(*encoded.bytes, expected);
    // An empty week is written as exactly two bytes.
    QCOMPARE(ScheduleJson::encodeWeek(Week{}).bytes, std::optional<QByteArray>(QByteArrayLiteral("[]")));
}

void TestScheduleJson::writesEveryKindOfCharacter_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QByteArray>("written"); // the title as it appears in the stored text

    // Builds a QString straight from UTF-16 code units, so lone surrogates can be put in, which a
    // string literal cannot hold.
    const auto units = [](std::initializer_list<char16_t> list) {
        return QString(reinterpret_cast<const QChar *>(std::data(list)), qsizetype(list.size()));
    };
    // The slash and braces are written as they are. Only the quote, the backslash and control
    // characters are escaped.
    QTest::newRow("plain ASCII") << QStringLiteral("Math 7/B {x}") << QByteArray(R"("Math 7/B {x}")");
    QTest::newRow("quote and backslash") << QStringLiteral("\"\\") << QByteArray(R"("\"\\")");
    QTest::newRow("control characters") << units({0x00, 0x1F, 0x08, 0x0C, 0x0A, 0x0D, 0x09, 0x7F})
                                        << QByteArray("\"\\u0000\\u001f\\b\\f\\n\\r\\t\x7F\"");
    // U+2028 and U+FFFF are written as raw UTF-8, not escaped.
    QTest::newRow("two- and three-byte characters")
        << QStringLiteral("\u00E9\u0444\u0800\u2028\uFFFF")
        << QByteArray("\"\xC3\xA9\xD1\x84\xE0\xA0\x80\xE2\x80\xA8\xEF\xBF\xBF\"");
    // A U+FEFF at the start of a text is part of the text, not a byte order mark, so it is written
    // and not dropped.
    QTest::newRow("leading U+FEFF kept") << QStringLiteral("\uFEFFa")
                                         << QByteArray("\"\xEF\xBB\xBF"
                                                       "a\"");
    QTest::newRow("beyond the Basic Multilingual Plane")
        << QStringLiteral("\U0001F600\U0010FFFF") << QByteArray("\"\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF\"");
    // UTF-8 cannot hold a surrogate on its own: each one is written '?', a
    // whole pair next to it is kept.
    QTest::newRow("lone high surrogate") << units({u'a', 0xD800, u'b'}) << QByteArray(R"("a?b")");
    // A low surrogate with no high one before it becomes '?'. The pair after it still turns into
    // the four-byte character.
    QTest::newRow("lone low surrogate before a pair")
        << units({0xDC00, 0xD83D, 0xDE00}) << QByteArray("\"?\xF0\x9F\x98\x80\"");
    // First D83D is followed by another high surrogate, so it is unpaired and becomes '?'. The
    // next D83D pairs with DE00. The last D83D ends the text unpaired and becomes '?'.
    QTest::newRow("high surrogates around a pair")
        << units({0xD83D, 0xD83D, 0xDE00, 0xD83D}) << QByteArray("\"?\xF0\x9F\x98\x80?\"");
}

void TestScheduleJson::writesEveryKindOfCharacter()
{
    QFETCH(QString, title);
    QFETCH(QByteArray, written);
    const QUuid id(QStringLiteral("{e621e1f8-c36c-495a-93fc-0c247a3e6e5f}"));
    // The same text as title, room and icon name: all three go through the same escaping.
    const Week week{DaySchedule{0, Instant{0.0}, {ScheduleItem{id, ScheduleType::Lesson, title, title, 45, title}}}};
    // Only the three texts vary, so any difference in the output comes from escaping alone.
    const QByteArray expected
        = R"([{"dayOfWeek":0,"firstBellTime":0,"items":[{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F",)"
          R"("type":"LESSON","title":)"
        + written + R"(,"room":)" + written + R"(,"durationMinutes":45,"iconName":)" + written + "}]}]";
    const ScheduleJson::EncodeResult encoded = ScheduleJson::encodeWeek(week);
    QVERIFY2(encoded.bytes, qPrintable(encoded.error));
    QCOMPARE(*encoded.bytes, expected);
}

void TestScheduleJson::writesExtremeValuesExactly()
{
    // qint64's min and max must be written digit for digit. The doubles are the smallest
    // subnormal, the most negative finite value, and 1e21.
    const Week week{
        DaySchedule{std::numeric_limits<qint64>::min(),
                    Instant{1e21},
                    {ScheduleItem{QUuid(QStringLiteral("{abcdef01-2345-6789-abcd-ef0123456789}")), ScheduleType::Break,
                                  QString(), QString(), std::numeric_limits<qint64>::max(), QString()},
                     ScheduleItem{QUuid(), ScheduleType::Lesson, QString(), std::nullopt, -1, QString()}}},
        DaySchedule{std::numeric_limits<qint64>::max(), Instant{std::numeric_limits<double>::denorm_min()}, {}},
        DaySchedule{0, Instant{-std::numeric_limits<double>::max()}, {}},
    };
    // Doubles are written in the shortest form that reads back to the same bits, with an exponent
    // sign: 5e-324 and -1.7976931348623157e+308.
    const QByteArray expected(
        R"([{"dayOfWeek":-9223372036854775808,"firstBellTime":1e+21,"items":[)"
        R"({"id":"ABCDEF01-2345-6789-ABCD-EF0123456789","type":"BREAK","title":"","room":"",)"
        R"("durationMinutes":9223372036854775807,"iconName":""},)"
        R"({"id":"00000000-0000-0000-0000-000000000000","type":"LESSON","title":"","durationMinutes":-1,"iconName":""}]},)"
        R"({"dayOfWeek":9223372036854775807,"firstBellTime":5e-324,"items":[]},)"
        R"({"dayOfWeek":0,"firstBellTime":-1.7976931348623157e+308,"items":[]}])");
    const ScheduleJson::EncodeResult encoded = ScheduleJson::encodeWeek(week);
    QVERIFY2(encoded.bytes, qPrintable(encoded.error));
    QCOMPARE(*encoded.bytes, expected);
}

void TestScheduleJson::writesTextsBeyondTheUsualSize_data()
{
    QTest::addColumn<QString>("unit"); // repeated to make the long text
    QTest::addColumn<QByteArray>("written"); // how one unit appears in the stored text
    // With 5000 repeats, one text is 30000 bytes written. With 20000 repeats of two units it is up
    // to 160000 bytes, written three times in one item.
    QTest::addColumn<int>("repeats");
    // A control character takes six bytes, twice what the writer first sets
    // aside for a unit of text, so each of these texts makes the buffer grow;
    // the characters beside it show that growing keeps every kind of
    // character already written.
    QTest::newRow("control characters") << QStringLiteral("\x01") << QByteArray("\\u0001") << 5000;
    QTest::newRow("with quotes") << QStringLiteral("\x1f\"") << QByteArray("\\u001f\\\"") << 20000;
    QTest::newRow("with Cyrillic") << QStringLiteral("\x01\u0416") << QByteArray("\\u0001\xD0\x96") << 20000;
    QTest::newRow("with a character beyond the Basic Multilingual Plane")
        << QStringLiteral("\x02\U0001F4DA") << QByteArray("\\u0002\xF0\x9F\x93\x9A") << 1000;
}

void TestScheduleJson::writesTextsBeyondTheUsualSize()
{
    QFETCH(QString, unit);
    QFETCH(QByteArray, written);
    QFETCH(int, repeats);
    const QUuid id(QStringLiteral("{e621e1f8-c36c-495a-93fc-0c247a3e6e5f}"));
    const QString longText = unit.repeated(repeats);
    // The long texts come after short items, so the buffer grows in the middle
    // of the week, and again for the room and the icon name.
    DaySchedule day{1, Instant{0.0}, {}};
    // Three short items come before the long one, so growing must keep the items already written.
    for (int i = 0; i < 3; ++i)
        day.items.append(
            ScheduleItem{id, ScheduleType::Break, QStringLiteral("b"), std::nullopt, 10, QStringLiteral("c")});
    day.items.append(ScheduleItem{id, ScheduleType::Lesson, longText, longText, 45, longText});
    // A second day follows the long item, so writing must go on correctly after the buffer has
    // grown.
    const Week week{day, DaySchedule{2, Instant{0.5}, {}}};

    const ScheduleJson::EncodeResult encoded = ScheduleJson::encodeWeek(week);
    QVERIFY2(encoded.bytes, qPrintable(encoded.error));
    // These short items have no room, so their text has no room key.
    const QByteArray shortItem
        = R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","type":"BREAK","title":"b","durationMinutes":10,"iconName":"c"},)";
    const QByteArray longWritten = '"' + written.repeated(repeats) + '"';
    const QByteArray expected = R"([{"dayOfWeek":1,"firstBellTime":0,"items":[)" + shortItem.repeated(3)
        + R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","type":"LESSON","title":)" + longWritten + R"(,"room":)"
        + longWritten + R"(,"durationMinutes":45,"iconName":)" + longWritten
        + R"(}]},{"dayOfWeek":2,"firstBellTime":0.5,"items":[]}])";
    // Comparing sizes first gives a readable failure. The content check then uses QVERIFY, so a
    // mismatch does not print tens of kilobytes.
    QCOMPARE(encoded.bytes->size(), expected.size());
    QVERIFY(*encoded.bytes == expected);

    // The long texts must also read back to the week that was written.
    const ScheduleJson::DecodeResult decoded = ScheduleJson::decodeWeek(*encoded.bytes);
    QVERIFY2(decoded.week, qPrintable(decoded.error));
    QVERIFY(*decoded.week == week);
}

void TestScheduleJson::nonFiniteInstantFailsToWrite_data()
{
    QTest::addColumn<double>("seconds");
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("+infinity") << std::numeric_limits<double>::infinity();
    QTest::newRow("-infinity") << -std::numeric_limits<double>::infinity();
}

void TestScheduleJson::nonFiniteInstantFailsToWrite()
{
    QFETCH(double, seconds);
    // The first day is sound, so the error must point past it to the second day, at zero-based
    // position 1.
    const Week week{DaySchedule{0, Instant{0.0}, {}}, DaySchedule{1, Instant{seconds}, {}}};
    const ScheduleJson::EncodeResult encoded = ScheduleJson::encodeWeek(week);
    // Writing fails as a whole: no bytes at all, not the text up to the bad day.
    QVERIFY(!encoded.bytes);
    // The error names the day by its position and the field at fault.
    QVERIFY2(encoded.error.contains(QStringLiteral("day 1")), qPrintable(encoded.error));
    QVERIFY2(encoded.error.contains(QStringLiteral("firstBellTime")), qPrintable(encoded.error));
}

namespace {
// A sound day with one sound item whose members can be swapped out by the tables below.
constexpr const char *soundItem
    = R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","type":"LESSON","title":"A","durationMinutes":45,"iconName":"i"})";
QByteArray weekWithItem(const char *item)
{
    // The bad item comes second in the second day, after a sound one, so a correct error says "day
    // 1, item 1", both counted from zero.
    return QByteArray(R"([{"dayOfWeek":0,"firstBellTime":0,"items":[)") + soundItem
        + R"(]},{"dayOfWeek":1,"firstBellTime":0,"items":[)" + soundItem + "," + item + "]}]";
}
QByteArray weekWithDay(const char *day)
{
    // The bad day is second, after a sound empty day, so its error says "day 1".
    return QByteArray(R"([{"dayOfWeek":0,"firstBellTime":0,"items":[]},)") + day + "]";
}
} // namespace

void TestScheduleJson::rejectsInvalidStoredText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("mentions"); // all must appear in the error

    const auto item = [](const char *name, const char *json, QStringList mentions) {
        // Item rows must name both positions; day rows only the day; whole-text rows only what is
        // listed.
        QTest::newRow(name) << weekWithItem(json) << (QStringList{QStringLiteral("day 1, item 1")} + mentions);
    };
    const auto day = [](const char *name, const char *json, QStringList mentions) {
        QTest::newRow(name) << weekWithDay(json) << (QStringList{QStringLiteral("day 1")} + mentions);
    };
    const auto whole = [](const char *name, const char *text, QStringList mentions) {
        QTest::newRow(name) << QByteArray(text) << mentions;
    };

    // Empty input has its own wording, besides the general message.
    whole("empty bytes", "", {QStringLiteral("not valid JSON"), QStringLiteral("empty")});
    whole("only blanks", " \n", {QStringLiteral("not valid JSON")});
    // Offsets in the error count bytes from zero, so garbage fails at byte 0.
    whole("not JSON", "garbage", {QStringLiteral("not valid JSON"), QStringLiteral("byte 0")});
    whole("truncated", R"([{"dayOfWeek":0,"firstBel)", {QStringLiteral("not valid JSON")});
    // After "[] " the stray x is at byte 3. One complete array followed by more text is refused,
    // not cut short.
    whole("trailing text", "[] x", {QStringLiteral("not valid JSON"), QStringLiteral("byte 3")});
    whole("two values", "[][]", {QStringLiteral("not valid JSON")});
    whole("trailing comma", "[1,]", {QStringLiteral("not valid JSON")});
    whole("single quotes", "['a']", {QStringLiteral("not valid JSON")});
    // A number with a leading zero gets its own message rather than the generic one.
    whole("leading zero", R"([{"dayOfWeek":01}])", {QStringLiteral("leading zero")});
    // NaN is no JSON literal, so the number rules of JSON are applied strictly.
    whole("NaN literal", R"([{"dayOfWeek":0,"firstBellTime":NaN,"items":[]}])", {QStringLiteral("not valid JSON")});
    // C3 must be followed by a continuation byte. The next rows give a two-byte form of an ASCII
    // character and an encoded surrogate, both invalid UTF-8.
    whole("invalid UTF-8", "[\"\xC3\x28\"]", {QStringLiteral("UTF-8")});
    whole("overlong UTF-8", "[\"\xC0\xAF\"]", {QStringLiteral("UTF-8")});
    whole("UTF-8 surrogate", "[\"\xED\xA0\x80\"]", {QStringLiteral("UTF-8")});
    // An escaped high surrogate must be followed by an escaped low one. Here a plain x follows.
    whole("unpaired surrogate escape", R"(["\ud800x"])", {QStringLiteral("surrogate")});
    // A raw tab inside a string is refused. Only the escaped \t is allowed, as the writer produces
    // it.
    whole("raw control character", "[\"a\tb\"]", {QStringLiteral("control character")});
    whole("unknown escape", R"(["\q"])", {QStringLiteral("escape")});
    // 300 unclosed brackets. The error must be about nesting, so the depth limit fires before the
    // reader reaches the end of the input.
    whole("nesting too deep", QByteArray(300, '[').constData(), {QStringLiteral("nesting")});
    whole("top-level object", R"({"dayOfWeek":0,"firstBellTime":0,"items":[]})",
          {QStringLiteral("array"), QStringLiteral("an object")});
    whole("top-level string", R"("week")", {QStringLiteral("array"), QStringLiteral("string")});
    // A day that is not an object is reported by its position and by a description of the value
    // found.
    whole("day is a number", "[3]", {QStringLiteral("day 0"), QStringLiteral("the number 3")});

    day("missing items", R"({"dayOfWeek":1,"firstBellTime":0})", {QStringLiteral("missing \"items\"")});
    day("items null", R"({"dayOfWeek":1,"firstBellTime":0,"items":null})",
        {QStringLiteral("\"items\""), QStringLiteral("null")});
    day("items object", R"({"dayOfWeek":1,"firstBellTime":0,"items":{}})",
        {QStringLiteral("\"items\""), QStringLiteral("an object")});
    day("missing dayOfWeek", R"({"firstBellTime":0,"items":[]})", {QStringLiteral("missing \"dayOfWeek\"")});
    day("missing firstBellTime", R"({"dayOfWeek":1,"items":[]})", {QStringLiteral("missing \"firstBellTime\"")});
    day("dayOfWeek 1.5", R"({"dayOfWeek":1.5,"firstBellTime":0,"items":[]})",
        {QStringLiteral("\"dayOfWeek\""), QStringLiteral("the number 1.5")});
    // 2^63 is one past qint64's max. The error says it does not fit in 64 bits and quotes the
    // digits as written.
    day("dayOfWeek 2^63", R"({"dayOfWeek":9223372036854775808,"firstBellTime":0,"items":[]})",
        {QStringLiteral("\"dayOfWeek\""), QStringLiteral("64 bits"), QStringLiteral("9223372036854775808")});
    day("dayOfWeek -2^63-1", R"({"dayOfWeek":-9223372036854775809,"firstBellTime":0,"items":[]})",
        {QStringLiteral("\"dayOfWeek\"")});
    // An integer written in exponent form is judged by its value, and 1e19 is above qint64's max.
    day("dayOfWeek 1e19", R"({"dayOfWeek":1e19,"firstBellTime":0,"items":[]})", {QStringLiteral("\"dayOfWeek\"")});
    day("dayOfWeek huge exponent", R"({"dayOfWeek":1e999999999999,"firstBellTime":0,"items":[]})",
        {QStringLiteral("\"dayOfWeek\"")});
    // As a double this is exactly 1.0, yet it is refused. Whether a number is whole must be
    // decided from its text.
    day("dayOfWeek tiny fraction", R"({"dayOfWeek":1.0000000000000000000001,"firstBellTime":0,"items":[]})",
        {QStringLiteral("\"dayOfWeek\"")});
    day("dayOfWeek as string", R"({"dayOfWeek":"1","firstBellTime":0,"items":[]})",
        {QStringLiteral("\"dayOfWeek\""), QStringLiteral("the string \"1\"")});
    day("firstBellTime as string", R"({"dayOfWeek":1,"firstBellTime":"08:30","items":[]})",
        {QStringLiteral("\"firstBellTime\""), QStringLiteral("08:30")});
    day("firstBellTime null", R"({"dayOfWeek":1,"firstBellTime":null,"items":[]})",
        {QStringLiteral("\"firstBellTime\"")});
    // 1e309 is above the largest double. It is refused with its text quoted rather than read as
    // infinity.
    day("firstBellTime overflows", R"({"dayOfWeek":1,"firstBellTime":1e309,"items":[]})",
        {QStringLiteral("\"firstBellTime\""), QStringLiteral("1e309")});
    day("item is a string", R"({"dayOfWeek":1,"firstBellTime":0,"items":["x"]})",
        {QStringLiteral("item 0"), QStringLiteral("must be an object")});

    // Type names must match exactly in case and length, although an id is accepted in lower case.
    item(
        "lower-case type",
        R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","type":"lesson","title":"A","durationMinutes":45,"iconName":"i"})",
        {QStringLiteral("\"type\""), QStringLiteral("\"lesson\"")});
    item(
        "type with trailing blank",
        R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","type":"BREAK ","title":"A","durationMinutes":45,"iconName":"i"})",
        {QStringLiteral("\"type\""), QStringLiteral("\"BREAK \"")});
    item(
        "unknown type",
        R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","type":"HOLIDAY","title":"A","durationMinutes":45,"iconName":"i"})",
        {QStringLiteral("\"type\""), QStringLiteral("HOLIDAY")});
    item("type as number",
         R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","type":0,"title":"A","durationMinutes":45,"iconName":"i"})",
         {QStringLiteral("\"type\""), QStringLiteral("the number 0")});
    // The id must have the 8-4-4-4-12 hex form; the following rows each break one part of it.
    item("id not a UUID", R"({"id":"lesson-1","type":"LESSON","title":"A","durationMinutes":45,"iconName":"i"})",
         {QStringLiteral("\"id\""), QStringLiteral("lesson-1")});
    item(
        "id with braces",
        R"({"id":"{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}","type":"LESSON","title":"A","durationMinutes":45,"iconName":"i"})",
        {QStringLiteral("\"id\"")});
    item("id without dashes",
         R"({"id":"E621E1F8C36C495A93FC0C247A3E6E5F","type":"LESSON","title":"A","durationMinutes":45,"iconName":"i"})",
         {QStringLiteral("\"id\"")});
    item(
        "id with non-hex digit",
        R"({"id":"G621E1F8-C36C-495A-93FC-0C247A3E6E5F","type":"LESSON","title":"A","durationMinutes":45,"iconName":"i"})",
        {QStringLiteral("\"id\"")});
    item("id as number", R"({"id":7,"type":"LESSON","title":"A","durationMinutes":45,"iconName":"i"})",
         {QStringLiteral("\"id\""), QStringLiteral("the number 7")});
    item("missing id", R"({"type":"LESSON","title":"A","durationMinutes":45,"iconName":"i"})",
         {QStringLiteral("missing \"id\"")});
    item("missing title",
         R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","type":"LESSON","durationMinutes":45,"iconName":"i"})",
         {QStringLiteral("missing \"title\"")});
    item("missing iconName",
         R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","type":"LESSON","title":"A","durationMinutes":45})",
         {QStringLiteral("missing \"iconName\"")});
    item("missing durationMinutes",
         R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","type":"LESSON","title":"A","iconName":"i"})",
         {QStringLiteral("missing \"durationMinutes\"")});
    item(
        "room as number",
        R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","type":"LESSON","title":"A","room":204,"durationMinutes":45,"iconName":"i"})",
        {QStringLiteral("\"room\""), QStringLiteral("the number 204")});
    item(
        "room as false",
        R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","type":"LESSON","title":"A","room":false,"durationMinutes":45,"iconName":"i"})",
        {QStringLiteral("\"room\""), QStringLiteral("false")});
    item(
        "title null",
        R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","type":"LESSON","title":null,"durationMinutes":45,"iconName":"i"})",
        {QStringLiteral("\"title\""), QStringLiteral("null")});
    item(
        "durationMinutes 45.5",
        R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","type":"LESSON","title":"A","durationMinutes":45.5,"iconName":"i"})",
        {QStringLiteral("\"durationMinutes\""), QStringLiteral("45.5")});
    item(
        "durationMinutes as string",
        R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","type":"LESSON","title":"A","durationMinutes":"45","iconName":"i"})",
        {QStringLiteral("\"durationMinutes\"")});
    // Keys and ids are compared as text, never as bytes that merely look alike.
    item(
        "key with a Cyrillic letter",
        R"({"іd":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","type":"LESSON","title":"A","durationMinutes":45,"iconName":"i"})",
        {QStringLiteral("missing \"id\"")});
    // The same look-alike key as the row above, spelled with hex byte escapes instead of a literal
    // letter, so the comparison is of decoded characters.
    item("key with a raw Cyrillic letter",
         "{\"\xD1\x96"
         "d\":\"E621E1F8-C36C-495A-93FC-0C247A3E6E5F\",\"type\":\"LESSON\",\"title\":\"A\",\"durationMinutes\":45,"
         "\"iconName\":\"i\"}",
         {QStringLiteral("missing \"id\"")});
    // Six two-byte letters make this id 36 bytes long but only 30 characters. A length check must
    // count characters, and the error quotes the letters.
    item("id of 36 bytes, not 36 characters",
         "{\"id\":\"\xD0\x90\xD0\x90\xD0\x90\xD0\x90-\xD0\x90\xD0\x90-495A-93FC-0C247A3E6E5F\",\"type\":\"LESSON\","
         "\"title\":\"A\",\"durationMinutes\":45,\"iconName\":\"i\"}",
         {QStringLiteral("\"id\""), QStringLiteral("АААА-АА-495A")});
    // A full-width digit is a digit in Unicode but not a hex digit here. Only ASCII 0–9 and A–F
    // (either case) are accepted.
    item(
        "id with a full-width digit",
        R"({"id":"\uFF10621E1F8-C36C-495A-93FC-0C247A3E6E5F","type":"LESSON","title":"A","durationMinutes":45,"iconName":"i"})",
        {QStringLiteral("\"id\""), QStringLiteral("０621E1F8")});
    item(
        "id with a dash out of place",
        R"({"id":"E621E1F-8C36C-495A-93FC-0C247A3E6E5F","type":"LESSON","title":"A","durationMinutes":45,"iconName":"i"})",
        {QStringLiteral("\"id\"")});
    // The escapes decode to "LESSON " with a trailing blank. The type is judged after unescaping,
    // and the error shows the decoded text.
    item(
        "type escaped into another word",
        R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","type":"LESSO\u004e\u0020","title":"A","durationMinutes":45,"iconName":"i"})",
        {QStringLiteral("\"type\""), QStringLiteral("\"LESSON \"")});
}

void TestScheduleJson::rejectsInvalidStoredText()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, mentions);
    const ScheduleJson::DecodeResult result = ScheduleJson::decodeWeek(text);
    // On any error the week must be empty: no days read before the fault are returned.
    QVERIFY2(!result.week, "a partial or wrong week was returned");
    for (const QString &mention : mentions)
        QVERIFY2(result.error.contains(mention),
                 qPrintable(QStringLiteral("\"%1\" not in: %2").arg(mention, result.error)));
}

void TestScheduleJson::acceptsValidStoredText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Week>("expected");

    const QUuid id(QStringLiteral("{e621e1f8-c36c-495a-93fc-0c247a3e6e5f}"));
    // A fixed lesson; each row varies only the room and the duration, 45 by default.
    const auto lesson = [&](std::optional<QString> room, qint64 minutes = 45) {
        return ScheduleItem{id,      ScheduleType::Lesson,  QStringLiteral("Физика"), std::move(room),
                            minutes, QStringLiteral("atom")};
    };
    const auto oneItem = [](ScheduleItem item) { return Week{DaySchedule{2, Instant{0.0}, {std::move(item)}}}; };
    // The lesson's fixed members, followed by whatever members a row supplies.
    const auto itemText = [](const char *members) {
        return QByteArray(R"([{"dayOfWeek":2,"firstBellTime":0,"items":[{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F",)"
                          R"("type":"LESSON","title":"Физика","iconName":"atom",)")
            + members + "}]}]";
    };

    QTest::newRow("empty array") << QByteArray("[]") << Week{};
    // JSON blanks (space, CR, LF, tab) are allowed before, inside and after the array.
    QTest::newRow("blanks around") << QByteArray(" \r\n\t[ ]\n") << Week{};
    // A UTF-8 byte order mark before the text is skipped.
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF[]") << Week{};
    QTest::newRow("empty items") << QByteArray(R"([{"dayOfWeek":3,"firstBellTime":12.5,"items":[]}])")
                                 << Week{DaySchedule{3, Instant{12.5}, {}}};
    QTest::newRow("room missing") << itemText(R"("durationMinutes":45)") << oneItem(lesson(std::nullopt));
    // An absent room and a null room both read as no room, but an empty string reads as an empty
    // room.
    QTest::newRow("room null") << itemText(R"("room":null,"durationMinutes":45)") << oneItem(lesson(std::nullopt));
    QTest::newRow("room empty") << itemText(R"("room":"","durationMinutes":45)") << oneItem(lesson(QString()));
    QTest::newRow("room present") << itemText(R"("room":"204","durationMinutes":45)")
                                  << oneItem(lesson(QStringLiteral("204")));
    // The surrogate pair escapes join into one character, and \/ reads as a slash.
    QTest::newRow("room escaped") << itemText(R"("room":"\u0410\ud83d\ude00\/","durationMinutes":45)")
                                  << oneItem(lesson(QStringLiteral("А😀/")));
    // A duration is read as a whole number by value, so 45.0, 4.5E+1 and 4500e-2 all read as 45.
    QTest::newRow("duration 45.0") << itemText(R"("durationMinutes":45.0)") << oneItem(lesson(std::nullopt));
    QTest::newRow("duration 4.5e1") << itemText(R"("durationMinutes":4.5E+1)") << oneItem(lesson(std::nullopt));
    QTest::newRow("duration 4500e-2") << itemText(R"("durationMinutes":4500e-2)") << oneItem(lesson(std::nullopt));
    // Negative zero reads as 0, since an integer has no sign of zero.
    QTest::newRow("duration -0") << itemText(R"("durationMinutes":-0)") << oneItem(lesson(std::nullopt, 0));
    // Negative durations are accepted and kept as they are.
    QTest::newRow("duration negative") << itemText(R"("durationMinutes":-15)") << oneItem(lesson(std::nullopt, -15));
    // Unknown keys, of any depth, are skipped, and known keys may come in any order.
    QTest::newRow("extra keys ignored") << QByteArray(
        R"([{"note":{"deep":[1,{"x":null}]},"items":[{"colour":"red","iconName":"atom","durationMinutes":45,)"
        R"("title":"Физика","type":"LESSON","id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F"}],)"
        R"("firstBellTime":0,"dayOfWeek":2,"version":9}])")
                                        << oneItem(lesson(std::nullopt));
    // Hex digits of an id are accepted in lower case. They are written back in upper case, as
    // checked below.
    QTest::newRow("lower-case id") << QByteArray(
        R"([{"dayOfWeek":2,"firstBellTime":0,"items":[{"id":"e621e1f8-c36c-495a-93fc-0c247a3e6e5f",)"
        R"("type":"LESSON","title":"Физика","iconName":"atom","durationMinutes":45}]}])")
                                   << oneItem(lesson(std::nullopt));
    // With a repeated key the later value is used.
    QTest::newRow("duplicate key, last wins")
        << QByteArray(R"([{"dayOfWeek":7,"dayOfWeek":2,"firstBellTime":0,"items":[]}])")
        << Week{DaySchedule{2, Instant{0.0}, {}}};
    // Escapes spell the same text as plain bytes, in keys and in values alike.
    QTest::newRow("escaped keys") << QByteArray(
        R"([{"day\u004ffWeek":2,"firstBellTime":0,"\u0069tems":[{"\u0069\u0064":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F",)"
        R"("typ\u0065":"LESSON","t\u0069tle":"Физика","icon\u004eame":"atom","duration\u004dinutes":45}]}])")
                                  << oneItem(lesson(std::nullopt));
    // Escapes count as the characters they spell, in ids and type names too.
    QTest::newRow("escaped id, type and title") << QByteArray(
        R"([{"dayOfWeek":2,"firstBellTime":0,"items":[{"id":"\u0045621E1F8-C36C-495A-93FC-0C247A3E6E5\u0066",)"
        R"("type":"\u004cESSON","title":"\u0424\u0438\u0437\u0438\u043a\u0430","iconName":"\u0061t\u006fm",)"
        R"("durationMinutes":45}]}])") << oneItem(lesson(std::nullopt));
    QTest::newRow("byte order mark and other characters in a title")
        << QByteArray(
               "[{\"dayOfWeek\":2,\"firstBellTime\":0,\"items\":[{\"id\":\"E621E1F8-C36C-495A-93FC-0C247A3E6E5F\","
               "\"type\":\"LESSON\",\"title\":\"\xEF\xBB\xBF\xF0\x9F\x98\x80\\u2028\xE2\x80\xA8\\t\x7F\xC3\xA9\","
               "\"iconName\":\"atom\",\"durationMinutes\":45}]}]")
        << oneItem(ScheduleItem{id, ScheduleType::Lesson, QStringLiteral("\uFEFF\U0001F600\u2028\u2028\t\x7F\u00E9"),
                                std::nullopt, 45, QStringLiteral("atom")});
    // Days are not merged, sorted or range-checked: two days numbered 4 and one numbered qint64's
    // min are all kept in order.
    QTest::newRow("days kept as stored") << QByteArray(
        R"([{"dayOfWeek":4,"firstBellTime":1,"items":[]},{"dayOfWeek":4,"firstBellTime":2,"items":[]},)"
        R"({"dayOfWeek":-9223372036854775808,"firstBellTime":3,"items":[]}])")
                                         << Week{DaySchedule{4, Instant{1.0}, {}}, DaySchedule{4, Instant{2.0}, {}},
                                                 DaySchedule{std::numeric_limits<qint64>::min(), Instant{3.0}, {}}};
}

void TestScheduleJson::acceptsValidStoredText()
{
    QFETCH(QByteArray, text);
    QFETCH(Week, expected);
    const ScheduleJson::DecodeResult result = ScheduleJson::decodeWeek(text);
    QVERIFY2(result.week, qPrintable(result.error));
    QCOMPARE(*result.week, expected);
    // Whatever form was read, writing gives the canonical form: upper-case id,
    // no extra keys, no null room.
    const QByteArray rewritten = *ScheduleJson::encodeWeek(*result.week).bytes;
    QVERIFY(!rewritten.contains("e621e1f8"));
    // No room is written as null, and any null read in was a room that is now left out.
    QVERIFY(!rewritten.contains("null"));
    // Skipped keys do not come back when the week is written again.
    QVERIFY(!rewritten.contains("colour"));
}

void TestScheduleJson::keepsLargeIntegersExact_data()
{
    QTest::addColumn<QByteArray>("number");
    QTest::addColumn<qint64>("expected");
    // Beyond 2^53 a double would round these; they must come back exact.
    QTest::newRow("2^53+1") << QByteArray("9007199254740993") << qint64(9007199254740993LL);
    // A fraction of zeros still makes a whole number, and the digits before it stay exact.
    QTest::newRow("2^53+1 with fraction") << QByteArray("9007199254740993.000") << qint64(9007199254740993LL);
    QTest::newRow("max") << QByteArray("9223372036854775807") << std::numeric_limits<qint64>::max();
    QTest::newRow("min") << QByteArray("-9223372036854775808") << std::numeric_limits<qint64>::min();
    // 922337203685477580.7 × 10 is 9223372036854775807. The exponent moves the decimal point in
    // the text, with no rounding through a double.
    QTest::newRow("max in exponent form") << QByteArray("922337203685477580.7e1") << std::numeric_limits<qint64>::max();
}

void TestScheduleJson::keepsLargeIntegersExact()
{
    QFETCH(QByteArray, number);
    QFETCH(qint64, expected);
    const QByteArray text = R"([{"dayOfWeek":)" + number + R"(,"firstBellTime":0,"items":[]}])";
    const Week week = decoded(text.constData());
    // A failed read gives an empty week, so this check fails after decoded has printed the reason.
    QCOMPARE(week.size(), 1);
    QCOMPARE(week.first().dayOfWeek, expected);
}

void TestScheduleJson::readsFirstBellTimeExactly_data()
{
    QTest::addColumn<QByteArray>("number");
    QTest::addColumn<double>("expected");
    QTest::newRow("negative zero") << QByteArray("-0") << -0.0;
    // The sign of zero is kept when the number has a fraction part too.
    QTest::newRow("negative zero with fraction") << QByteArray("-0.0") << -0.0;
    QTest::newRow("smallest subnormal") << QByteArray("5e-324") << std::numeric_limits<double>::denorm_min();
    QTest::newRow("largest") << QByteArray("1.7976931348623157e308") << std::numeric_limits<double>::max();
    // 30 digits are beyond any integer type, so this is read as the nearest double.
    QTest::newRow("integer beyond 64 bits") << QByteArray("123456789012345678901234567890") << 1.2345678901234568e29;
    QTest::newRow("year 1 at 08:30") << QByteArray("-62135565000") << -62135565000.0;
    QTest::newRow("one tenth") << QByteArray("0.1") << 0.1;
    // This sits just above half of the smallest subnormal and rounds up. 2.4703282292062327e-324
    // below sits just under half and reads as zero.
    QTest::newRow("rounds up to the smallest subnormal")
        << QByteArray("2.4703282292062328e-324") << std::numeric_limits<double>::denorm_min();
    // Zero times any power of ten is zero, and the huge exponent must not overflow along the way.
    QTest::newRow("zero with a huge exponent") << QByteArray("0e999999999999999999") << 0.0;
}

void TestScheduleJson::readsFirstBellTimeExactly()
{
    QFETCH(QByteArray, number);
    QFETCH(double, expected);
    const QByteArray text = R"([{"dayOfWeek":0,"firstBellTime":)" + number + R"(,"items":[]}])";
    const Week week = decoded(text.constData());
    QCOMPARE(week.size(), 1);
    // The comparison is on bits, so -0 must come back negative.
    QCOMPARE(bitsOf(week.first().firstBellTime.secondsSinceReferenceDate), bitsOf(expected));
}

// A number whose magnitude is below the smallest subnormal double reads as
// zero, as it would through any reader of JSON numbers: the instant keeps the
// text's sign, the whole-number fields read 0. Numbers too large for a double
// stay refused, and so does any fraction a double can tell from zero.
void TestScheduleJson::readsNumbersTooSmallForADoubleAsZero_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("number");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("expected"); // its bits for firstBellTime, its value for the others

    // Each row is named by key and number, so the same number gives three separate rows.
    const auto row = [](const char *key, const char *number, bool accepted, double expected = 0.0) {
        QTest::addRow("%s %s", key, number) << QByteArray(key) << QByteArray(number) << accepted << expected;
    };
    for (const char *key : {"firstBellTime", "dayOfWeek", "durationMinutes"}) {
        // Only the instant is a double and can hold -0. The two integer keys read -0 as plain 0.
        const bool bell = qstrcmp(key, "firstBellTime") == 0;
        row(key, "1e-400", true, 0.0);
        row(key, "-1e-400", true, bell ? -0.0 : 0.0);
        // 0.000001e-330 is 1e-336, below the smallest subnormal, about 4.9e-324.
        row(key, "0.000001e-330", true, 0.0);
        // The many digits before the exponent make it about -1.23e-332, still below the smallest
        // subnormal.
        row(key, "-123456789e-340", true, bell ? -0.0 : 0.0);
        row(key, "2.4703282292062327e-324", true, 0.0); // just below half the smallest subnormal
        // The exponent has more digits than a 64-bit integer holds. A reader must still see that
        // the value is below every double, not fail.
        row(key, "1E-99999999999999999999999", true, 0.0);
        row(key, "1e400", false);
        row(key, "-1e400", false);
        // 1e-5 times ten to an exponent with 20 digits is far above the largest double, so a small
        // mantissa does not save it.
        row(key, "0.00001e99999999999999999999", false);
    }
    // Fractions a double can hold are still no whole numbers.
    for (const char *key : {"dayOfWeek", "durationMinutes"}) {
        // 5e-324 is a double but not a whole number, so it is refused for the integer keys, unlike
        // 1e-400, which reads as 0.
        row(key, "5e-324", false);
        row(key, "-1e-310", false);
        row(key, "0.5", false);
    }
    // More digits than any small cap on the exponent would allow for: the
    // value is 1e-400 all the same.
    const QByteArray manyZeros = '1' + QByteArray(1'100'000, '0') + "e-1100400";
    QTest::newRow("durationMinutes, a million zeros and a larger negative exponent")
        << QByteArray("durationMinutes") << manyZeros << true << 0.0;
    QTest::newRow("dayOfWeek, a million zeros and a larger negative exponent")
        << QByteArray("dayOfWeek") << manyZeros << true << 0.0;
    // 1e-310 is a subnormal a double can hold, so the instant keeps it exactly rather than reading
    // it as zero.
    row("firstBellTime", "1e-310", true, 1e-310);
    row("firstBellTime", "-5e-324", true, -std::numeric_limits<double>::denorm_min());
}

void TestScheduleJson::readsNumbersTooSmallForADoubleAsZero()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, number);
    QFETCH(bool, accepted);
    QFETCH(double, expected);

    // Puts the number under the key being tested and fills the other members with sound values, so
    // any error can only come from that number.
    const QByteArray day = key == "firstBellTime" ? R"({"dayOfWeek":1,"firstBellTime":)" + number + R"(,"items":[]})"
        : key == "dayOfWeek"
        ? R"({"dayOfWeek":)" + number + R"(,"firstBellTime":0,"items":[]})"
        : R"({"dayOfWeek":1,"firstBellTime":0,"items":[{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F",)"
          R"("type":"LESSON","title":"A","durationMinutes":)"
            + number + R"(,"iconName":"i"}]})";
    // The day is the only one in the week, at position 0.
    const ScheduleJson::DecodeResult result = ScheduleJson::decodeWeek("[" + day + "]");
    if (!accepted) {
        QVERIFY2(!result.week, "a number out of range was read");
        // A refused number must be reported under its own key.
        QVERIFY2(result.error.contains(QString::fromLatin1(key)), qPrintable(result.error));
        return;
    }
    QVERIFY2(result.week, qPrintable(result.error));
    // What was read is written as an ordinary number and reads back the same.
    const std::optional<QByteArray> rewritten = ScheduleJson::encodeWeek(*result.week).bytes;
    QVERIFY(rewritten);
    const ScheduleJson::DecodeResult reread = ScheduleJson::decodeWeek(*rewritten);
    QVERIFY2(reread.week, qPrintable(reread.error));
    // Both the first read and the reread must hold the expected value.
    for (const Week &week : {*result.week, *reread.week}) {
        const DaySchedule &read = week.first();
        if (key == "firstBellTime")
            QCOMPARE(bitsOf(read.firstBellTime.secondsSinceReferenceDate), bitsOf(expected));
        else if (key == "dayOfWeek")
            QCOMPARE(read.dayOfWeek, qint64(expected));
        else
            QCOMPARE(read.items.first().durationMinutes, qint64(expected));
    }
}

QTEST_GUILESS_MAIN(TestScheduleJson)
#include "test_schedule_json.moc"
