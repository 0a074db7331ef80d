#include "platform/desktop/IniText.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QStringDecoder>
#include <QStringList>
#include <QVariantList>

#include <algorithm>
#include <cctype>

// The rules below are those QSettings::IniFormat follows in Qt 6.4, checked
// against it by the tests: a line ends at a line break or a ';' outside
// quotes, "\" joins the next line, '=' outside quotes splits key from value,
// ';' starts a comment, "[name]" starts a section; values lose blanks around
// them unless quoted, unquoted commas make a list, "\xHHHH", "\OOO" and the C
// escapes stand for characters; keys write '/' as "\" and other characters as
// %HH or %UHHHH.
//
// Two departures. This store's earlier writer wrote byte values with their
// quotes and commas bare ("@ByteArray([{"dayOfWeek":0,...}])"), which Qt reads
// as a list of texts; such a line is read as the bytes it was written with.
// And a byte order mark is skipped as a whole, where Qt keeps the blanks after
// it in the first key and takes a "[section]" right after it for no section.

namespace {

// ---- reading -----------------------------------------------------------------

// What Qt skips before a line: not '\f' or '\v', which start a line ("\f[x]"
// is no section) and are only trimmed off keys.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

int hexValue(char c)
{
    return hexValue(QLatin1Char(c));
}

int octValue(char c)
{
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

QByteArrayView trimmedBlanks(QByteArrayView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

// One line as the INI reader sees it: it may run over several lines of the
// file when a quote is open or a "\" joins them.
struct Line
{
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype equals = -1; // offset in the file, -1 when there is none
    bool openQuote = false;
    bool legacy = false; // an earlier writer's byte value, see above
};

// Skips blanks, line breaks and comment lines, then reads one line.
bool readLine(QByteArrayView data, qsizetype &pos, Line &line)
{
    const qsizetype size = data.size();
    for (;;) {
        while (pos < size && isSpace(data[pos]))
            ++pos;
        if (pos < size && data[pos] == ';') {
            while (pos < size && data[pos] != '\n' && data[pos] != '\r')
                ++pos;
            continue;
        }
        break;
    }
    if (pos >= size)
        return false;

    line = Line{pos, pos, -1, false, false};
    qsizetype i = pos;
    bool inQuotes = false;
    while (i < size) {
        const char ch = data[i];
        if ((ch == '\n' || ch == '\r' || ch == ';') && !inQuotes)
            break;
        ++i;
        if (ch == '=') {
            if (!inQuotes && line.equals < 0)
                line.equals = i - 1;
        } else if (ch == '\\') {
            // The next character never ends the line; "\" + CRLF counts as one break.
            if (i < size) {
                const char next = data[i++];
                if (i < size && ((next == '\n' && data[i] == '\r') || (next == '\r' && data[i] == '\n')))
                    ++i;
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        }
    }
    line.end = i;
    line.openQuote = inQuotes;
    pos = i;
    return true;
}

struct ValueText
{
    QString text;
    QStringList list;
    bool isList = false;
};

// A value's text after '=': quotes, escapes, blanks and commas resolved.
ValueText unescapedValue(QByteArrayView s)
{
    static constexpr char namedEscapes[][2]
        = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},  {'r', '\r'}, {'t', '\t'},
           {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    ValueText out;
    QStringDecoder fromUtf8(QStringDecoder::Utf8);
    bool lastFedAscii = false;
    QString &current = out.text;
    bool inQuotes = false;
    bool quoted = false;
    const qsizetype size = s.size();
    qsizetype i = 0;
    // Blanks at the end are dropped, but never those written as escapes or
    // inside quotes: they are all before this length.
    qsizetype keep = 0;
    const auto chopBlanks = [&] {
        while (current.size() > keep && (current.back() == u' ' || current.back() == u'\t'))
            current.chop(1);
    };
    const auto skipBlanks = [&] {
        while (i < size && isBlank(s[i]))
            ++i;
        keep = current.size();
    };

    skipBlanks();
    while (i < size) {
        const char ch = s[i];
        if (ch == '\\') {
            if (++i >= size)
                goto done; // a "\" at the very end stands for nothing; no blanks are dropped
            const char escaped = s[i++];
            bool named = false;
            for (const auto &code : namedEscapes) {
                if (escaped == code[0]) {
                    current += QLatin1Char(code[1]);
                    named = true;
                    break;
                }
            }
            if (!named) {
                const bool hex = escaped == 'x';
                if (hex && i >= size)
                    goto done;
                if ((hex && hexValue(s[i]) >= 0) || octValue(escaped) >= 0) {
                    // As many digits as follow, folded into one UTF-16 unit.
                    char16_t unit = hex ? 0 : char16_t(octValue(escaped));
                    const int shift = hex ? 4 : 3;
                    for (;;) {
                        const int digit = i < size ? (hex ? hexValue(s[i]) : octValue(s[i])) : -1;
                        if (digit < 0)
                            break;
                        unit = char16_t((unit << shift) + digit);
                        ++i;
                    }
                    current += QChar(unit);
                    if (i >= size)
                        goto done;
                } else if (escaped == '\n' || escaped == '\r') {
                    if (i < size && (s[i] == '\n' || s[i] == '\r') && s[i] != escaped)
                        ++i;
                }
                // Any other escaped character stands for nothing.
            }
            keep = current.size();
        } else if (ch == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipBlanks();
        } else if (ch == ',' && !inQuotes) {
            if (!quoted)
                chopBlanks();
            out.isList = true;
            out.list.append(current);
            current.clear();
            quoted = false;
            ++i;
            skipBlanks();
        } else {
            qsizetype j = i + 1;
            while (j < size && s[j] != '\\' && s[j] != '"' && s[j] != ',')
                ++j;
            const QByteArrayView run = s.sliced(i, j - i);
            // Plain ASCII after plain ASCII needs no decoder: its state is
            // settled then (and is past the start, where it would drop a
            // byte order mark). This spares a string per run between escapes.
            if (lastFedAscii && std::all_of(run.begin(), run.end(), [](char c) { return uchar(c) < 0x80; })) {
                current += QLatin1StringView(run);
            } else {
                current += fromUtf8(run);
                lastFedAscii = uchar(run.back()) < 0x80;
            }
            i = j;
        }
    }
    if (!quoted)
        chopBlanks();
done:
    if (out.isList)
        out.list.append(current);
    return out;
}

struct Decoded
{
    QVariant value;
    bool lossy = false; // a byte value with characters beyond Latin-1 (read as '?')
};

// A single text as QSettings turns it into a value: the '@' forms, else text.
Decoded variantFromText(const QString &s)
{
    if (s.startsWith(u'@') && s.endsWith(u')')) {
        if (s.startsWith(QLatin1String("@ByteArray("))) {
            const QStringView inside = QStringView(s).sliced(11).chopped(1);
            bool lossy = false;
            for (const QChar c : inside)
                lossy = lossy || c.unicode() > 0xFF;
            return {QVariant(inside.toLatin1()), lossy};
        }
        if (s.startsWith(QLatin1String("@String(")))
            return {QVariant(QStringView(s).sliced(8).chopped(1).toString())};
        for (const char *typed : {"@Variant(", "@DateTime(", "@Rect(", "@Size(", "@Point("}) {
            if (s.startsWith(QLatin1String(typed)))
                return {QVariant::fromValue(IniTypedValue{s})};
        }
        if (s == QLatin1String("@Invalid()"))
            return {QVariant()};
    }
    if (s.startsWith(QLatin1String("@@")))
        return {QVariant(s.sliced(1))};
    return {QVariant(s)};
}

struct LineValue
{
    QVariant value;
    bool unreadable = false;
};

LineValue decodedValue(QByteArrayView raw)
{
    const ValueText text = unescapedValue(raw);
    LineValue out;
    if (!text.isList) {
        const Decoded decoded = variantFromText(text.text);
        out.value = decoded.value;
        out.unreadable = out.unreadable || decoded.lossy;
        return out;
    }
    // A list is a QStringList unless an item has an '@' form ("@@" is a plain '@').
    bool typed = false;
    for (const QString &item : text.list)
        typed = typed || (item.startsWith(u'@') && !item.startsWith(QLatin1String("@@")));
    if (!typed) {
        QStringList items = text.list;
        for (QString &item : items) {
            if (item.startsWith(u'@'))
                item.remove(0, 1);
        }
        out.value = items;
        return out;
    }
    QVariantList items;
    for (const QString &item : text.list) {
        const Decoded decoded = variantFromText(item);
        items.append(decoded.value);
        out.unreadable = out.unreadable || decoded.lossy;
    }
    out.value = items;
    return out;
}

// Qt reads text as UTF-8 and drops or replaces what is not.
bool isUtf8(QByteArrayView text)
{
    QStringDecoder strict(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    [[maybe_unused]] const QString decoded = strict(text);
    return !strict.hasError();
}

// A key or section name: "\" is '/', %HH and %UHHHH are characters.
QString unescapedKey(QByteArrayView raw)
{
    const QString decoded = QString::fromUtf8(raw);
    QString out;
    const qsizetype size = decoded.size();
    for (qsizetype i = 0; i < size;) {
        const QChar ch = decoded[i];
        if (ch == u'\\') {
            out += u'/';
            ++i;
            continue;
        }
        if (ch != u'%' || i == size - 1) {
            out += ch;
            ++i;
            continue;
        }
        qsizetype first = i + 1;
        int digits = 2;
        if (decoded[first] == u'U') {
            ++first;
            digits = 4;
        }
        int unit = first + digits <= size ? 0 : -1;
        for (int d = 0; d < digits && unit >= 0; ++d) {
            const int value = hexValue(decoded[first + d]);
            unit = value < 0 ? -1 : unit * 16 + value;
        }
        if (unit < 0) {
            out += u'%'; // not an escape: a plain '%'
            ++i;
            continue;
        }
        out += QChar(char16_t(unit));
        i = first + digits;
    }
    return out;
}

// "[name]": the prefix its keys get ("" for General).
QString sectionPrefix(QByteArrayView header, bool &malformed)
{
    const qsizetype close = header.indexOf(']');
    malformed = close < 0 || !header.sliced(close + 1).trimmed().isEmpty();
    const QByteArrayView name = (close < 0 ? header.sliced(1) : header.sliced(1, close - 1)).trimmed();
    if (name.compare("general", Qt::CaseInsensitive) == 0)
        return QString();
    if (name.compare("%general", Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(name.sliced(1)) + u'/';
    return unescapedKey(name) + u'/';
}

// ---- the earlier writer's byte values ---------------------------------------

bool isLegacyKeyChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.'
        || c == '/' || c == '-' || c == '%';
}

// Its escapes were "\\" and "\xHH" only; everything else stood for itself.
std::optional<QByteArray> legacyBytes(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out.append(text[i]);
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '\\') {
            out.append('\\');
            ++i;
            continue;
        }
        if (i + 3 >= text.size() || text[i + 1] != 'x')
            return std::nullopt;
        const int high = hexValue(text[i + 2]);
        const int low = hexValue(text[i + 3]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out.append(char(high * 16 + low));
        i += 3;
    }
    return out;
}

// The bytes of a line the earlier writer wrote, when the line at `start` is
// one: "key=@ByteArray(...)" on one line with bare quotes inside, which Qt
// cannot read as a byte value.
std::optional<QByteArray> legacyLine(QByteArrayView data, qsizetype start, qsizetype &physicalEnd)
{
    qsizetype end = data.indexOf('\n', start);
    if (end < 0)
        end = data.size();
    physicalEnd = end;
    QByteArrayView text = data.sliced(start, end - start);
    while (!text.isEmpty() && isSpace(text.back()))
        text.chop(1);
    const qsizetype equals = text.indexOf('=');
    if (equals <= 0)
        return std::nullopt;
    const QByteArrayView key = trimmedBlanks(text.first(equals));
    if (key.isEmpty() || !std::all_of(key.begin(), key.end(), isLegacyKeyChar))
        return std::nullopt;
    const QByteArrayView value = trimmedBlanks(text.sliced(equals + 1));
    if (!value.startsWith("@ByteArray(") || !value.endsWith(")"))
        return std::nullopt;
    const QByteArrayView inside = value.sliced(11, value.size() - 12);
    if (!inside.contains('"'))
        return std::nullopt;
    return legacyBytes(inside);
}

// ---- writing -----------------------------------------------------------------

constexpr char hexDigits[] = "0123456789abcdef";

void appendHexEscape(QByteArray &out, char16_t unit)
{
    out += "\\x";
    bool started = false;
    for (int shift = 12; shift >= 0; shift -= 4) {
        const int digit = (unit >> shift) & 0xF;
        if (digit != 0 || started || shift == 0) {
            out += hexDigits[digit];
            started = true;
        }
    }
}

void appendUtf8(QByteArray &out, char32_t c)
{
    if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
    }
    out += char(0x80 | (c & 0x3F));
}

bool isHexDigit(char16_t c)
{
    return hexValue(QChar(c)) >= 0;
}

// One item of a value, escaped so that the reader above (and Qt's) gets back
// exactly `text`. `latin1Only`: characters from 0x7F up are escaped too, as a
// byte value's must be (raw bytes would be read as UTF-8).
void appendEscaped(QByteArray &out, const QString &text, bool latin1Only)
{
    const qsizetype start = out.size();
    out.reserve(start + text.size() * 2 + 2);
    bool needsQuotes = false;
    // A "\x" escape takes every hex digit after it, so one that follows an
    // escape is escaped as well. U+FEFF is escaped because the UTF-8 reader
    // drops it where it comes first.
    bool afterHexEscape = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (afterHexEscape && isHexDigit(c)) {
            appendHexEscape(out, c);
            continue;
        }
        afterHexEscape = false;
        if (c == ';' || c == ',' || c == '=')
            needsQuotes = true;
        if (c == '\\' || c == '"') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == 0x7F || (latin1Only && c >= 0x80) || c == 0xFEFF) {
            appendHexEscape(out, c);
            afterHexEscape = true;
        } else if (c < 0x80) {
            out += char(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            appendUtf8(out, QChar::surrogateToUcs4(c, text[i + 1].unicode()));
            ++i;
        } else if (QChar::isSurrogate(c)) {
            appendHexEscape(out, c); // UTF-8 cannot carry half a pair
            afterHexEscape = true;
        } else {
            appendUtf8(out, c);
        }
    }
    if (needsQuotes || (out.size() > start && (out[start] == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

// The text form of one value, before escaping.
QString itemText(const QVariant &value, bool &latin1Only)
{
    latin1Only = false;
    if (!value.isValid())
        return QStringLiteral("@Invalid()");
    if (value.typeId() == QMetaType::QByteArray) {
        latin1Only = true;
        return QStringLiteral("@ByteArray(") + QString::fromLatin1(value.toByteArray()) + u')';
    }
    if (value.metaType() == QMetaType::fromType<IniTypedValue>()) {
        const QString text = value.value<IniTypedValue>().text;
        latin1Only = text.startsWith(QLatin1String("@Variant(")) || text.startsWith(QLatin1String("@DateTime("));
        return text;
    }
    const QString text = value.toString();
    return text.startsWith(u'@') ? u'@' + text : text;
}

void appendValue(QByteArray &out, const QVariant &value)
{
    QVariantList items;
    if (value.typeId() == QMetaType::QStringList) {
        for (const QString &item : value.toStringList())
            items.append(item);
    } else if (value.typeId() == QMetaType::QVariantList) {
        items = value.toList();
    } else {
        bool latin1Only = false;
        const QString text = itemText(value, latin1Only);
        appendEscaped(out, text, latin1Only);
        return;
    }
    if (items.isEmpty()) {
        out += "@Invalid()"; // what Qt writes for an empty list
        return;
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += ", ";
        bool latin1Only = false;
        const QString text = itemText(items[i], latin1Only);
        appendEscaped(out, text, latin1Only);
    }
}

void appendKey(QByteArray &out, const QString &key)
{
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t c = key[i].unicode();
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
            || c == '-' || c == '.';
        if (c == '/' && i + 1 < key.size()) {
            out += '\\'; // a last '/' is %2F: "\=" would hide the '='
        } else if (plain) {
            out += char(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += char(std::toupper(hexDigits[c >> 4]));
            out += char(std::toupper(hexDigits[c & 0xF]));
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += char(std::toupper(hexDigits[(c >> shift) & 0xF]));
        }
    }
}

} // namespace

IniContents parseIni(QByteArrayView text)
{
    IniContents contents;
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);

    struct Entry
    {
        QByteArrayView line;
        qsizetype equalsAt = -1; // within line
        bool openQuote = false;
        std::optional<QByteArray> legacy;
    };
    // Lines by section, each section's lines in file order; Qt reads a section
    // given twice as one and reads the sections in the order of their names.
    QMap<QString, QList<Entry>> sections;
    QString section;

    qsizetype pos = 0;
    Line line;
    while (readLine(text, pos, line)) {
        Entry entry;
        qsizetype physicalEnd = 0;
        if (std::optional<QByteArray> bytes = legacyLine(text, line.start, physicalEnd)) {
            // Only where Qt would not read a byte value from the same text.
            const bool qtReadsBytes = line.equals >= 0
                && decodedValue(text.sliced(line.equals + 1, line.end - line.equals - 1)).value.typeId()
                    == QMetaType::QByteArray;
            if (!qtReadsBytes) {
                line.end = physicalEnd;
                line.equals = text.indexOf('=', line.start);
                line.openQuote = false;
                pos = physicalEnd;
                entry.legacy = std::move(bytes);
            }
        }
        entry.line = text.sliced(line.start, line.end - line.start);
        entry.equalsAt = line.equals < 0 ? -1 : line.equals - line.start;
        entry.openQuote = line.openQuote;
        if (entry.line.startsWith('[')) {
            bool malformed = false;
            section = sectionPrefix(entry.line, malformed);
            if (malformed || entry.openQuote || !isUtf8(entry.line))
                contents.unreadableLines.append(entry.line.toByteArray());
            continue;
        }
        sections[section].append(std::move(entry));
    }

    QHash<QString, QByteArrayView> lineOfKey;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        for (const Entry &entry : it.value()) {
            if (entry.equalsAt < 0) {
                contents.unreadableLines.append(entry.line.toByteArray());
                continue;
            }
            const QString key = unescapedKey(entry.line.first(entry.equalsAt).trimmed());
            LineValue value;
            if (entry.legacy)
                value.value = *entry.legacy;
            else
                value = decodedValue(entry.line.sliced(entry.equalsAt + 1));
            if (key.isEmpty() || value.unreadable || entry.openQuote || !isUtf8(entry.line)) {
                contents.unreadableLines.append(entry.line.toByteArray());
                if (key.isEmpty())
                    continue;
            }
            const QString fullKey = it.key() + key;
            const auto earlier = contents.values.constFind(fullKey);
            if (earlier != contents.values.cend() && earlier.value() != value.value)
                contents.unreadableLines.append(lineOfKey.value(fullKey).toByteArray());
            contents.values.insert(fullKey, value.value);
            lineOfKey.insert(fullKey, entry.line);
        }
    }
    return contents;
}

QByteArray iniText(const QSettings::SettingsMap &values)
{
    // Every key goes under [General]; a key's '/' is written "\", which Qt
    // reads back as the same key as one under a section.
    QByteArray out("[General]\n");
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.key().isEmpty())
            continue;
        appendKey(out, it.key());
        out += '=';
        appendValue(out, it.value());
        out += '\n';
    }
    return out;
}
