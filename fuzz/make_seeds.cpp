// Writes the fuzzers' seed corpora: real weeks and live-status payloads as the
// app stores them, through the same encoders, plus the looser spellings the
// readers accept (white space, a byte order mark, lower-case ids, 45.0, null
// rooms, escapes), so fuzzing starts from inputs that reach every check.
//
//   fuzz_make_seeds <corpus dir>   (writes <dir>/fuzz_schedule_json/*, <dir>/fuzz_vantik_attributes_json/*)
//
// Files named regression-* beside the seeds are inputs that once broke a
// reader; they are kept by hand and never rewritten here.

#include "VantikWidget/VantikAttributesJson.h"
#include "model/ScheduleJson.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QUuid>

#include <cstdio>
#include <limits>

namespace {

// Fixed identifiers, so that writing the seeds again gives the same files.
QUuid idNumber(int n)
{
    // Only the first field changes with n, so each n gives a distinct id while the other fields
    // stay fixed.
    return QUuid(0x3f2a0000u + uint(n), 0x1c4e, 0x4b7a, 0x9d, 0x21, 0x5e, 0x0c, 0x7a, 0x44, 0x18, 0xb3);
}

// Shared by lesson and pause, so ids follow the order items are built in, and the same calls in
// the same order give the same files. writeWeeks builds fullWeek twice, and the second build takes
// later ids.
int nextId = 0;

// A null room means no room at all, while an empty string is a room that is present but empty;
// fullWeek uses both.
ScheduleItem lesson(const char *title, const char *room, qint64 minutes, const char *icon)
{
    return ScheduleItem{idNumber(nextId++),
                        ScheduleType::Lesson,
                        QString::fromUtf8(title),
                        room ? std::optional<QString>(QString::fromUtf8(room)) : std::nullopt,
                        minutes,
                        QString::fromLatin1(icon)};
}

ScheduleItem pause(qint64 minutes)
{
    return ScheduleItem{idNumber(nextId++),
                        ScheduleType::Break,
                        QStringLiteral("Перемена"),
                        std::nullopt,
                        minutes,
                        QStringLiteral("cup.and.saucer.fill")};
}

// 08:30 on 2026-09-01 in Moscow, as the editor stores a first bell the user set.
constexpr double septemberBell = 809933400.0;
// The first bell a new week gets: 08:30 on 0001-01-01, in UTC and in a zone
// whose offset that far back is local mean time (seconds, not whole minutes).
constexpr double defaultBellUtc = -63113873400.0;
constexpr double defaultBellLocalMeanTime = -63113882417.0;

// Five days numbered 0 to 4, with rooms present, empty and missing, both default first bells, a
// day with no items and a bell half a second past septemberBell.
Week fullWeek()
{
    return {
        {0,
         Instant{septemberBell},
         {lesson("Алгебра", "301", 45, "triangle.fill"), pause(10), lesson("Русский язык", "205", 45, "pencil"),
          pause(20), lesson("Литература", "", 45, "book.fill"), pause(10),
          lesson("История", "112", 45, "globe.europe.africa.fill")}},
        {1,
         Instant{septemberBell},
         {lesson("Физика", "310", 45, "flask.fill"), pause(10),
          lesson("Информатика", "Компьютерный класс", 45, "desktopcomputer"), pause(20),
          lesson("Музыка", nullptr, 45, "music.note")}},
        {2, Instant{defaultBellUtc}, {lesson("Биология", "118", 45, "leaf.fill")}},
        {3, Instant{defaultBellLocalMeanTime}, {}},
        {4,
         Instant{septemberBell + 0.5},
         {lesson("Обществознание", "112", 45, "brain.head.profile"), pause(5),
          lesson("ОБЖ", "104", 40, "exclamationmark.shield.fill")}},
    };
}

// Values at the edge of each field: a negative-zero bell, quotes, backslashes, control characters
// and emoji in strings, zero, negative and largest durations, the smallest qint64 and out-of-week
// day numbers, a subnormal bell, 1e21 and 0.1.
Week oddWeek()
{
    return {
        {0,
         Instant{-0.0},
         {lesson("Кавычки \" и \\ косая, табуляция\tи\nперевод строки, \x01", "каб. \"5\"", 0, ""),
          lesson("Эмодзи 📚 и 🧪", "🏫", std::numeric_limits<qint64>::max(), "star.fill")}},
        {std::numeric_limits<qint64>::min(), Instant{5e-324}, {pause(-1)}},
        {7, Instant{1e21}, {}},
        {-1, Instant{0.1}, {lesson("", nullptr, 1, "")}},
    };
}

bool write(const QString &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir + QLatin1Char('/') + name);
    // Truncate lets a rerun replace a longer old seed. A short write counts as a failure, the same
    // as a failed open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        return false;
    }
    return true;
}

QByteArray encoded(const Week &week)
{
    // value() throws when the encoder refuses a week, so the run stops instead of writing an empty
    // seed.
    return ScheduleJson::encodeWeek(week).bytes.value();
}

// The writes are chained with &&, so the first failure skips every later file and makes the result
// false.
bool writeWeeks(const QString &dir)
{
    const QByteArray full = encoded(fullWeek());
    const QByteArray firstDay = encoded(Week{fullWeek().first()});
    // Written by hand to use spellings the encoders do not produce: unicode escapes including a
    // surrogate pair, an escaped slash, a null room, a duration in exponent form and an extra key.
    const QByteArray item
        = R"([{"dayOfWeek":0,"firstBellTime":809933400,"items":[{"id":"3f2a0000-1c4e-4b7a-9d21-5e0c7a4418b3",)"
          R"("type":"LESSON","title":"\u0410\u043b\u0433\u0435\u0431\u0440\u0430 \ud83d\udcda\/","room":null,)"
          R"("durationMinutes":4.5e1,"iconName":"pencil","color":"red"}]}])";
    // The first object repeats dayOfWeek, and whole numbers appear as 0.0, 1E0 and -0, with the
    // bell in exponent form.
    const QByteArray lateNumbers = R"([{"dayOfWeek":0.0,"firstBellTime":-0,"items":[],"dayOfWeek":1E0},)"
                                   R"({"dayOfWeek":-0,"firstBellTime":8.099334e+8,"items":[]}])";
    // Too small for a double: read as zero (the first bell keeping its sign).
    const QByteArray tinyNumbers
        = R"([{"dayOfWeek":1e-400,"firstBellTime":-1e-400,"items":[{"id":"3F2A0000-1C4E-4B7A-9D21-5E0C7A4418B3",)"
          R"("type":"BREAK","title":"","durationMinutes":-2.4703282292062327e-324,"iconName":""}]},)"
          R"({"dayOfWeek":2,"firstBellTime":0.000001e-330,"items":[]}])";
    // firstDay is const and replace edits in place, so the seed works on a copy. It gets a line
    // break and indent after each comma and a space on each side of each colon.
    return write(dir, QStringLiteral("full-week.json"), full)
        && write(dir, QStringLiteral("odd-values.json"), encoded(oddWeek()))
        && write(dir, QStringLiteral("empty-week.json"), encoded(Week{}))
        && write(dir, QStringLiteral("default-first-bells.json"),
                 encoded(Week{{0, Instant{defaultBellUtc}, {}}, {1, Instant{defaultBellLocalMeanTime}, {}}}))
        && write(dir, QStringLiteral("one-day.json"), firstDay)
        && write(dir, QStringLiteral("byte-order-mark-and-spaces.json"),
                 "\xEF\xBB\xBF \r\n\t" + QByteArray(firstDay).replace(",", ",\n  ").replace(":", " : ") + "\n")
        && write(dir, QStringLiteral("escapes-null-room-and-forms.json"), item)
        && write(dir, QStringLiteral("duplicate-keys-and-number-forms.json"), lateNumbers)
        && write(dir, QStringLiteral("numbers-too-small-for-a-double.json"), tinyNumbers);
}

// Payload seeds go through both readers, since the fuzzer passes every input to the attributes
// reader and the content-state reader alike.
bool writePayloads(const QString &dir)
{
    // Times are seconds from septemberBell: the lesson runs from 0 to 2700 (45 minutes), the break
    // from 2700 to 3300 (10 minutes), and the waiting state ends at the first bell.
    VantikAttributes::ContentState lessonState{QStringLiteral("Алгебра"),     QStringLiteral("301"),
                                               QStringLiteral("УРОК"),        Instant{septemberBell},
                                               Instant{septemberBell + 2700}, 0.25};
    VantikAttributes::ContentState breakState{QStringLiteral("Перемена"),    std::nullopt,
                                              QStringLiteral("ПЕРЕМЕНА"),    Instant{septemberBell + 2700},
                                              Instant{septemberBell + 3300}, 0.0};
    // An empty room rather than none, a start with a fractional second, and progress 1.0 next to
    // the 0.25 and 0.0 of the other states.
    VantikAttributes::ContentState waiting{
        QStringLiteral("До начала: Алгебра"), QStringLiteral(""),     QStringLiteral("ОЖИДАНИЕ"),
        Instant{septemberBell - 600.5},       Instant{septemberBell}, 1.0};
    const auto state = [](const VantikAttributes::ContentState &s) {
        return VantikAttributesJson::encodeContentState(s).bytes.value();
    };
    const auto attributes = [](const char *dayName) {
        return VantikAttributesJson::encodeAttributes(VantikAttributes{QString::fromUtf8(dayName)}).bytes.value();
    };
    // The loose state has spaces around it, exponent and negative-zero numbers, a null room,
    // escapes, keys in a different order, a dayName key and an unknown nested value.
    return write(dir, QStringLiteral("state-lesson.json"), state(lessonState))
        && write(dir, QStringLiteral("state-break.json"), state(breakState))
        && write(dir, QStringLiteral("state-waiting.json"), state(waiting))
        && write(dir, QStringLiteral("attributes-monday.json"), attributes("Пн"))
        && write(dir, QStringLiteral("attributes-none.json"), attributes(""))
        && write(dir, QStringLiteral("state-loose.json"),
                 R"( {"progress":5e-1,"room":null,"title":"\u0424\u0438\u0437\u0438\u043a\u0430 \"7\"",)"
                 R"( "type":"УРОК","startTime":-0.0,"endTime":1E3,"dayName":"Пт","extra":[1,{"a":true}]} )");
}

} // namespace

int main(int argc, char **argv)
{
    // Exactly one argument, the corpus root. A usage error exits with 2 and a write failure with
    // 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus dir>\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString weeks = root + QStringLiteral("/fuzz_schedule_json");
    const QString payloads = root + QStringLiteral("/fuzz_vantik_attributes_json");
    // mkpath also creates missing parent folders and succeeds when a folder already exists, so the
    // tool can run again over an existing corpus.
    if (!QDir().mkpath(weeks) || !QDir().mkpath(payloads)) {
        std::fprintf(stderr, "cannot create the corpus folders under %s\n", argv[1]);
        return 1;
    }
    // Payloads are written only if every week seed was written.
    return writeWeeks(weeks) && writePayloads(payloads) ? 0 : 1;
}
