#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

class JsonDocument;

// One value of a JsonDocument, read exactly as written. Numbers keep their text,
// so a reader can tell 45 from 45.0, keep integers beyond 2^53 exact and keep the
// sign of -0.0, all of which QJsonDocument loses. A string stays as its bytes in
// the text until its QString is asked for, so keys and fixed words compare
// without building one. A small handle, valid while its document lives.
class JsonValue
{
public:
    enum class Kind : quint8 { Null, Bool, Number, String, Array, Object };

    Kind kind() const;
    bool boolean() const; // of a Bool
    QByteArrayView numberText() const; // of a Number: as written, already checked against the JSON grammar
    QString string() const; // of a String: its text, escapes resolved
    // Of a String: its bytes between the quotes as written, escapes unresolved.
    // Strings written with the same bytes have the same text.
    QByteArrayView writtenText() const;
    // Of a String written as plain ASCII (no escapes, no byte beyond 0x7F): its
    // bytes, which are then its text. Absent for any other value.
    std::optional<QLatin1StringView> plainAscii() const;
    // Whether this is a String whose text is exactly `text`.
    bool isString(QLatin1StringView text) const;
    // Elements of an array, members of an object.
    qsizetype size() const;

    // The value of the last member named `key` (later duplicates win, as in most
    // JSON readers); absent when this is not an object or has no such member.
    std::optional<JsonValue> member(QLatin1StringView key) const;
    // The same for several keys at once, in one pass over the members.
    template<std::size_t N>
    std::array<std::optional<JsonValue>, N> members(const std::array<QLatin1StringView, N> &keys) const
    {
        std::array<std::optional<JsonValue>, N> found;
        findMembers(keys.data(), found.data(), qsizetype(N));
        return found;
    }

    // The elements of an array in written order: `for (JsonValue e : array.elements())`.
    class Elements;
    Elements elements() const;

    // How the value is described in error messages: "the string \"x\"",
    // "the number 1.5", "an object", ...
    QString describe() const;

private:
    friend class JsonDocument;
    JsonValue(const JsonDocument *document, qsizetype index)
        : m_document(document)
        , m_index(index)
    {
    }
    qsizetype next() const; // the value after this one and everything inside it
    void findMembers(const QLatin1StringView *keys, std::optional<JsonValue> *found, qsizetype count) const;

    const JsonDocument *m_document;
    qsizetype m_index;
};

// A whole JSON text, checked, as one flat list of its values in written order:
// a container is followed by its contents, an object's members as key and value.
// One allocation for the list instead of one per value and string.
class JsonDocument
{
public:
    JsonValue root() const { return JsonValue(this, 0); }

private:
    friend class JsonValue;
    friend class JsonTextParser;

    struct Node
    {
        JsonValue::Kind kind = JsonValue::Kind::Null;
        bool flag = false; // Bool: its value; String: written without escapes
        qsizetype begin = 0; // String: first byte after the opening quote; Number: first byte
        qsizetype size = 0; // String, Number: bytes in the text; Array, Object: elements or members
        qsizetype extent = 0; // String: UTF-16 units of its text; Array, Object: the node after its contents
    };

    QByteArray m_text;
    std::vector<Node> m_nodes;
};

class JsonValue::Elements
{
public:
    class Iterator
    {
    public:
        JsonValue operator*() const { return m_value; }
        Iterator &operator++()
        {
            m_value.m_index = m_value.next();
            return *this;
        }
        bool operator==(const Iterator &other) const { return m_value.m_index == other.m_value.m_index; }

    private:
        friend class Elements;
        explicit Iterator(JsonValue value)
            : m_value(value)
        {
        }
        JsonValue m_value;
    };

    Iterator begin() const { return Iterator(JsonValue(m_document, m_first)); }
    Iterator end() const { return Iterator(JsonValue(m_document, m_end)); }

private:
    friend class JsonValue;
    Elements(const JsonDocument *document, qsizetype first, qsizetype end)
        : m_document(document)
        , m_first(first)
        , m_end(end)
    {
    }
    const JsonDocument *m_document;
    qsizetype m_first;
    qsizetype m_end;
};

namespace StrictJsonReader {

struct Result
{
    std::optional<JsonDocument> document; // present on success
    QString error; // the first problem, with its byte offset
};

// Reads one JSON text (RFC 8259): UTF-8 only, nothing but white space after the
// value, a leading UTF-8 byte order mark ignored. Nesting deeper than 256 levels
// is refused rather than risking the stack on hostile input. The document shares
// `text`'s bytes.
Result read(const QByteArray &text);

// The exact value of a number text when it is a whole number that fits in a
// signed 64-bit integer, whatever its form (45, 45.0, 4.5e1, -0). A fraction is
// refused, except one too small for a double (1e-400), which reads as 0 as it
// does in doubleValue().
std::optional<qint64> integerValue(QByteArrayView numberText);

// The double nearest to a number text. A magnitude below the smallest subnormal
// underflows to zero with the text's sign (1e-400 → 0, -1e-400 → -0); absent
// when the magnitude lies beyond the largest double (overflow).
std::optional<double> doubleValue(QByteArrayView numberText);

} // namespace StrictJsonReader
