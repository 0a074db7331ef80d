// The live status payload's stored form: what is written, what is read back and
// what is refused.

#include "VantikWidget/VantikAttributesJson.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QtTest>

#include <limits>

using ContentState = VantikAttributes::ContentState;

namespace {

// endTime has a fraction while startTime is whole, so the written text shows both integer and
// fractional forms. The room is set, so its key appears.
ContentState lesson()
{
    ContentState state;
    state.title = QStringLiteral("Алгебра");
    state.room = QStringLiteral("214");
    state.type = QStringLiteral("УРОК");
    state.startTime = Instant{740000000.0};
    state.endTime = Instant{740002700.5};
    state.progress = 0.25;
    return state;
}

// The encoded lesson is the base that the damaged and altered inputs below start from. value()
// requires encoding to succeed.
QByteArray validStateJson()
{
    return VantikAttributesJson::encodeContentState(lesson()).bytes.value();
}

// Rebuilds the JSON with one member changed. A value of Undefined means "remove the key", which is
// how the missing-key rows are made.
QByteArray withMember(const QByteArray &json, const QString &key, const QJsonValue &value)
{
    QJsonObject object = QJsonDocument::fromJson(json).object();
    if (value.isUndefined())
        object.remove(key);
    else
        object.insert(key, value);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

class TestVantikPayload : public QObject
{
    Q_OBJECT

private slots:
    void writesCompactJsonKeyedByFieldNames()
    {
        // The output is compact with no spaces, keys are in field order, whole numbers have no
        // fraction, and endTime keeps its .5.
        QCOMPARE(VantikAttributesJson::encodeContentState(lesson()).bytes.value(),
                 QStringLiteral(R"({"title":"Алгебра","room":"214","type":"УРОК","startTime":740000000,)"
                                R"("endTime":740002700.5,"progress":0.25})")
                     .toUtf8());
        VantikAttributes attributes;
        attributes.dayName = QStringLiteral("Пт");
        // The attributes hold only dayName.
        QCOMPARE(VantikAttributesJson::encodeAttributes(attributes).bytes.value(),
                 QStringLiteral(R"({"dayName":"Пт"})").toUtf8());
    }

    // Numbers are written in the shortest text that reads back exactly, whole
    // numbers as integers, tiny and huge magnitudes with an exponent. (Negative
    // zero reads back as zero, which compares equal.)
    void numberTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("zero") << 0.0 << QByteArray("0");
        QTest::newRow("negative zero") << -0.0 << QByteArray("-0");
        QTest::newRow("whole seconds") << 740000000.0 << QByteArray("740000000");
        QTest::newRow("year 1 first bell") << -63113873400.0 << QByteArray("-63113873400");
        QTest::newRow("one third") << 1.0 / 3.0 << QByteArray("0.3333333333333333");
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << QByteArray("0.30000000000000004");
        // This row and the next mark where plain decimals stop: 1e-7 is still plain, 9e-8 takes an
        // exponent.
        QTest::newRow("smallest plain") << 1e-7 << QByteArray("0.0000001");
        QTest::newRow("below plain") << 9e-8 << QByteArray("9e-08");
        // 2^53 - 1 is still written as an integer. One more, in the next row, switches to exponent
        // form.
        QTest::newRow("largest exact integer") << 9007199254740991.0 << QByteArray("9007199254740991");
        QTest::newRow("beyond exact integers") << 9007199254740992.0 << QByteArray("9.007199254740992e+15");
        QTest::newRow("huge") << 1e21 << QByteArray("1e+21");
        QTest::newRow("smallest subnormal") << std::numeric_limits<double>::denorm_min() << QByteArray("5e-324");
        // The most negative finite double, written with its sign and all 17 significant digits.
        QTest::newRow("largest double") << -std::numeric_limits<double>::max()
                                        << QByteArray("-1.7976931348623157e+308");
    }

    void numberTexts()
    {
        QFETCH(double, value);
        QFETCH(QByteArray, text);
        ContentState state = lesson();
        state.progress = value;
        const QByteArray json = VantikAttributesJson::encodeContentState(state).bytes.value();
        // progress is the last member written, so its text can be found by suffix just before the
        // closing brace.
        QVERIFY2(json.endsWith(QByteArray(",\"progress\":") + text + '}'), json.constData());
        const auto decoded = VantikAttributesJson::decodeContentState(json);
        QVERIFY2(decoded.state, qPrintable(decoded.error));
        // Reading back must give the exact double, not merely a nearby one.
        QCOMPARE(decoded.state->progress, value);
    }

    void contentRoundTrip_data()
    {
        QTest::addColumn<ContentState>("state");

        QTest::newRow("lesson") << lesson();
        ContentState noRoom = lesson();
        // An absent room must drop the key from the output entirely.
        noRoom.room.reset();
        QTest::newRow("room absent") << noRoom;
        ContentState emptyRoom = lesson();
        // An empty room is still present, so its key is written with an empty text.
        emptyRoom.room = QString();
        QTest::newRow("room present but empty") << emptyRoom;
        ContentState waiting;
        waiting.title = QStringLiteral("До начала: Физика");
        waiting.type = QStringLiteral("ОЖИДАНИЕ");
        // 0.1 + 0.2 is not exactly 0.3, so only a shortest exact text reads back the same double.
        waiting.startTime = Instant{0.1 + 0.2};
        waiting.endTime = Instant{-63113904000.123456}; // year 1, with a fraction
        waiting.progress = 1.0 / 3.0;
        QTest::newRow("awkward doubles") << waiting;
        ContentState extremes = lesson();
        extremes.startTime = Instant{std::numeric_limits<double>::max()};
        extremes.endTime = Instant{std::numeric_limits<double>::denorm_min()};
        // Negating lowest gives the largest finite double.
        extremes.progress = -std::numeric_limits<double>::lowest();
        QTest::newRow("extreme doubles") << extremes;
        ContentState escapes = lesson();
        // Quote, backslash, slash, the C0 control characters and a character outside the BMP,
        // which needs a surrogate pair in UTF-16.
        escapes.title = QStringLiteral("\"кавычки\" \\ /\n\t\r\b\f") + QChar(0x01) + QChar(0x1f) + QStringLiteral("😀");
        // A closing script tag and U+2028, the line separator.
        escapes.room = QStringLiteral("</script>\u2028");
        QTest::newRow("characters JSON must escape") << escapes;
        ContentState zeroWidth = lesson();
        // U+FEFF at the start and end of texts must survive as content rather than be dropped as a
        // byte-order mark.
        zeroWidth.title = QChar(0xFEFF) + QStringLiteral("Алгебра") + QChar(0xFEFF);
        zeroWidth.room = QString(QChar(0xFEFF));
        QTest::newRow("texts starting with U+FEFF") << zeroWidth;
    }

    void contentRoundTrip()
    {
        QFETCH(ContentState, state);
        const VantikAttributesJson::EncodeResult encoded = VantikAttributesJson::encodeContentState(state);
        QVERIFY2(encoded.bytes, qPrintable(encoded.error));
        // Qt's own JSON parser must also accept what the encoder writes.
        QVERIFY(QJsonDocument::fromJson(*encoded.bytes).isObject()); // any JSON reader accepts it
        const VantikAttributesJson::ContentStateDecodeResult decoded
            = VantikAttributesJson::decodeContentState(*encoded.bytes);
        QVERIFY2(decoded.state, qPrintable(decoded.error));
        QCOMPARE(*decoded.state, state);
        // The room key exists exactly when the optional has a value, even an empty one.
        QCOMPARE(QJsonDocument::fromJson(*encoded.bytes).object().contains(QStringLiteral("room")),
                 state.room.has_value());
    }

    void attributesRoundTrip_data()
    {
        QTest::addColumn<QString>("dayName");
        QTest::newRow("Пн") << QStringLiteral("Пн");
        QTest::newRow("empty") << QString();
        QTest::newRow("starting with U+FEFF") << QChar(0xFEFF) + QStringLiteral("Пн");
    }

    void attributesRoundTrip()
    {
        QFETCH(QString, dayName);
        VantikAttributes attributes;
        attributes.dayName = dayName;
        const VantikAttributesJson::AttributesDecodeResult decoded
            = VantikAttributesJson::decodeAttributes(*VantikAttributesJson::encodeAttributes(attributes).bytes);
        QVERIFY2(decoded.attributes, qPrintable(decoded.error));
        QCOMPARE(*decoded.attributes, attributes);
    }

    void escapedSurrogatePairReadsAsOneCharacter()
    {
        const QByteArray json
            = QByteArray(validStateJson()).replace(QStringLiteral("Алгебра").toUtf8(), R"(\ud83d\udcda)");
        const auto decoded = VantikAttributesJson::decodeContentState(json);
        QVERIFY2(decoded.state, qPrintable(decoded.error));
        QCOMPARE(decoded.state->title, QStringLiteral("📚"));
    }

    void roomNullOrMissingReadsAsAbsent_data()
    {
        QTest::addColumn<QJsonValue>("room");
        // An explicit null reads the same as a missing key, and both give an absent room.
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined);
    }

    void roomNullOrMissingReadsAsAbsent()
    {
        QFETCH(QJsonValue, room);
        const auto decoded
            = VantikAttributesJson::decodeContentState(withMember(validStateJson(), QStringLiteral("room"), room));
        QVERIFY2(decoded.state, qPrintable(decoded.error));
        QVERIFY(!decoded.state->room.has_value());
    }

    void extraKeysAreIgnored()
    {
        const auto decoded = VantikAttributesJson::decodeContentState(
            withMember(validStateJson(), QStringLiteral("staleDate"), QJsonValue(12.0)));
        QVERIFY2(decoded.state, qPrintable(decoded.error));
        // The unknown member is skipped, and the rest decodes to the original lesson.
        QCOMPARE(*decoded.state, lesson());
    }

    void rejectsBrokenContent_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("errorMentions");

        const QByteArray valid = validStateJson();
        // Each required key is refused both when missing and when null, and the error names the
        // key. room is left out because null or missing is allowed for it.
        for (const char *key : {"title", "type", "startTime", "endTime", "progress"}) {
            const QString name = QString::fromLatin1(key);
            QTest::addRow("missing %s", key) << withMember(valid, name, QJsonValue::Undefined) << name;
            QTest::addRow("%s null", key) << withMember(valid, name, QJsonValue::Null) << name;
        }
        QTest::newRow("title a number") << withMember(valid, QStringLiteral("title"), 5) << QStringLiteral("title");
        QTest::newRow("type an object") << withMember(valid, QStringLiteral("type"), QJsonObject())
                                        << QStringLiteral("type");
        QTest::newRow("room a number") << withMember(valid, QStringLiteral("room"), 214) << QStringLiteral("room");
        // false is not null, so a room given as false is refused rather than read as absent.
        QTest::newRow("room false") << withMember(valid, QStringLiteral("room"), false) << QStringLiteral("room");
        QTest::newRow("startTime a date text")
            << withMember(valid, QStringLiteral("startTime"), QStringLiteral("2024-06-15T12:00:00Z"))
            << QStringLiteral("startTime");
        QTest::newRow("endTime true") << withMember(valid, QStringLiteral("endTime"), true)
                                      << QStringLiteral("endTime");
        QTest::newRow("progress an array")
            << withMember(valid, QStringLiteral("progress"), QJsonArray{0.5}) << QStringLiteral("progress");
        QByteArray tooLarge = valid;
        // In the lesson's text "0.25" occurs only as the progress value. 1e999 overflows a double.
        tooLarge.replace("0.25", "1e999");
        QTest::newRow("number beyond double") << tooLarge << QStringLiteral("number");
        // The array wraps a valid object, but the top level must itself be an object.
        QTest::newRow("top-level array") << QByteArray("[") + valid + "]" << QStringLiteral("object");
        QTest::newRow("not JSON") << QByteArray("{\"title\":") << QStringLiteral("JSON");
        QTest::newRow("empty bytes") << QByteArray() << QStringLiteral("JSON");
        // A complete object followed by a stray byte is refused as a whole.
        QTest::newRow("trailing garbage") << valid + "x" << QStringLiteral("JSON");
        // Two hundred thousand open brackets must end in a JSON error rather than a result.
        QTest::newRow("deeply nested") << QByteArray(200000, '[') << QStringLiteral("JSON");
        // 0xff never occurs in UTF-8, even after a complete object.
        QTest::newRow("invalid UTF-8 after a valid object") << valid + "\xff" << QStringLiteral("JSON");
        // Half a surrogate pair is no text: writing it back would turn it into '?'.
        const auto withTitle = [&valid](const char *escaped) {
            // Swaps the title's UTF-8 bytes for raw escape text, so the surrogate escapes reach
            // the decoder as written.
            return QByteArray(valid).replace(QStringLiteral("Алгебра").toUtf8(), escaped);
        };
        // The cases are a high surrogate followed by a plain letter, a high surrogate at the end,
        // and a low surrogate before a high one.
        QTest::newRow("title with a lone high surrogate") << withTitle(R"(a\ud83db)") << QStringLiteral("title");
        QTest::newRow("title ending in a high surrogate") << withTitle(R"(a\ud83d)") << QStringLiteral("title");
        QTest::newRow("title with a pair in the wrong order")
            << withTitle(R"(\udcda\ud83d)") << QStringLiteral("title");
        QTest::newRow("room with a lone low surrogate")
            << QByteArray(valid).replace("\"214\"", R"("2\udcda14")") << QStringLiteral("room");
    }

    void rejectsBrokenContent()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, errorMentions);
        const VantikAttributesJson::ContentStateDecodeResult decoded = VantikAttributesJson::decodeContentState(json);
        QVERIFY(!decoded.state);
        // The error must name the key at fault, or the broader kind of failure.
        QVERIFY2(decoded.error.contains(errorMentions), qPrintable(decoded.error));
    }

    void rejectsBrokenAttributes_data()
    {
        QTest::addColumn<QByteArray>("json");
        // A similar but different key does not stand in for dayName.
        QTest::newRow("missing dayName") << QByteArray(R"({"day":"Пн"})");
        QTest::newRow("dayName a number") << QByteArray(R"({"dayName":0})");
        QTest::newRow("dayName null") << QByteArray(R"({"dayName":null})");
        // A bare string is valid JSON but not an object.
        QTest::newRow("a bare string") << QByteArray(R"("Пн")");
        QTest::newRow("dayName with a lone surrogate") << QByteArray(R"({"dayName":"\ud83d"})");
    }

    void rejectsBrokenAttributes()
    {
        QFETCH(QByteArray, json);
        const VantikAttributesJson::AttributesDecodeResult decoded = VantikAttributesJson::decodeAttributes(json);
        QVERIFY(!decoded.attributes);
        QVERIFY(!decoded.error.isEmpty());
    }

    void nonFiniteNumbersCannotBeWritten_data()
    {
        QTest::addColumn<ContentState>("state");
        QTest::addColumn<QString>("key");
        ContentState state = lesson();
        state.startTime = Instant{std::numeric_limits<double>::quiet_NaN()};
        QTest::newRow("startTime NaN") << state << QStringLiteral("startTime");
        state = lesson();
        state.endTime = Instant{-std::numeric_limits<double>::infinity()};
        QTest::newRow("endTime -inf") << state << QStringLiteral("endTime");
        state = lesson();
        state.progress = std::numeric_limits<double>::infinity();
        QTest::newRow("progress inf") << state << QStringLiteral("progress");
    }

    void nonFiniteNumbersCannotBeWritten()
    {
        QFETCH(ContentState, state);
        QFETCH(QString, key);
        const VantikAttributesJson::EncodeResult encoded = VantikAttributesJson::encodeContentState(state);
        // NaN and either infinity have no JSON form, so encoding yields no bytes and names the
        // field.
        QVERIFY(!encoded.bytes);
        QVERIFY2(encoded.error.contains(key), qPrintable(encoded.error));
    }

    void statesDifferingOnlyInProgressAreUnequal()
    {
        ContentState later = lesson();
        // nextafter moves progress by the smallest representable step above 0.25. Content equality
        // therefore has no tolerance, unlike TrackerState.
        later.progress = std::nextafter(later.progress, 1.0);
        QVERIFY(lesson() != later);
        QVERIFY(lesson() == lesson());
    }

    // Every prefix and a few thousand byte flips of a valid text: each is either
    // read or refused with a description, never anything worse.
    void damagedTextIsReadOrRefused()
    {
        const QByteArray valid = validStateJson();
        // Every proper prefix, the empty one included, is incomplete and must be refused with a
        // description.
        for (qsizetype length = 0; length < valid.size(); ++length) {
            const auto decoded = VantikAttributesJson::decodeContentState(valid.left(length));
            QVERIFY(!decoded.state);
            QVERIFY(!decoded.error.isEmpty());
        }
        // A fixed seed keeps the flips the same on every run.
        QRandomGenerator random(20260612);
        for (int round = 0; round < 4000; ++round) {
            QByteArray damaged = valid;
            // One to three positions each get a random byte. A flip may leave the text valid, so
            // either outcome is allowed.
            for (int flips = 1 + random.bounded(3); flips > 0; --flips)
                damaged[random.bounded(int(damaged.size()))] = char(random.bounded(256));
            const auto decoded = VantikAttributesJson::decodeContentState(damaged);
            // Exactly one of state and error is set: a state comes with an empty error, and a
            // refusal comes with a message.
            QCOMPARE(decoded.state.has_value(), decoded.error.isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(TestVantikPayload)
#include "test_vantik_payload.moc"
