#pragma once

#include "VantikWidget/VantikAttributes.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The stored form of the live status's payload, read the same way by the app and
// by whatever draws it: compact UTF-8 JSON objects keyed by the field names,
// instants as seconds since 2001-01-01T00:00:00Z in the shortest text that reads
// back to the same double, "room" left out when absent.
namespace VantikAttributesJson {

struct EncodeResult
{
    std::optional<QByteArray> bytes; // present on success
    QString error; // why writing failed
};

struct AttributesDecodeResult
{
    std::optional<VantikAttributes> attributes; // present on success
    QString error; // the first problem found
};

struct ContentStateDecodeResult
{
    std::optional<VantikAttributes::ContentState> state; // present on success
    QString error; // the first problem found
};

// Never fails: the attributes hold only text.
EncodeResult encodeAttributes(const VantikAttributes &attributes);
// Fails only for an instant or a progress that is not a finite number.
EncodeResult encodeContentState(const VantikAttributes::ContentState &state);

// Keys other than the fields' are ignored; every field's key is required except
// "room", which may also be null, both giving an absent room.
AttributesDecodeResult decodeAttributes(const QByteArray &bytes);
ContentStateDecodeResult decodeContentState(const QByteArray &bytes);

} // namespace VantikAttributesJson
