// Arbitrary bytes through both readers of the live status's payload (the day's
// attributes and the changing content state). Whatever either accepts must be
// written again without failing and read back equal.

#include "VantikWidget/VantikAttributesJson.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fault(const char *what, const QByteArray &detail = {})
{
    std::fprintf(stderr, "fuzz_vantik_attributes_json: %s\n", what);
    if (!detail.isEmpty())
        std::fprintf(stderr, "  %s\n", detail.constData());
    std::abort();
}

void checkAttributes(const QByteArray &bytes)
{
    const VantikAttributesJson::AttributesDecodeResult decoded = VantikAttributesJson::decodeAttributes(bytes);
    if (!decoded.attributes) {
        if (decoded.error.isEmpty())
            fault("refused attributes without saying why");
        return;
    }
    const VantikAttributesJson::EncodeResult encoded = VantikAttributesJson::encodeAttributes(*decoded.attributes);
    if (!encoded.bytes)
        fault("could not write attributes it had read", encoded.error.toUtf8());
    const VantikAttributesJson::AttributesDecodeResult reread = VantikAttributesJson::decodeAttributes(*encoded.bytes);
    if (!reread.attributes)
        fault("refused attributes it had written", reread.error.toUtf8() + "\n  " + *encoded.bytes);
    if (*reread.attributes != *decoded.attributes)
        fault("attributes changed on their way through writing and reading", *encoded.bytes);
}

void checkContentState(const QByteArray &bytes)
{
    const VantikAttributesJson::ContentStateDecodeResult decoded = VantikAttributesJson::decodeContentState(bytes);
    if (!decoded.state) {
        if (decoded.error.isEmpty())
            fault("refused a content state without saying why");
        return;
    }
    const VantikAttributesJson::EncodeResult encoded = VantikAttributesJson::encodeContentState(*decoded.state);
    if (!encoded.bytes)
        fault("could not write a content state it had read", encoded.error.toUtf8());
    const VantikAttributesJson::ContentStateDecodeResult reread
        = VantikAttributesJson::decodeContentState(*encoded.bytes);
    if (!reread.state)
        fault("refused a content state it had written", reread.error.toUtf8() + "\n  " + *encoded.bytes);
    if (*reread.state != *decoded.state)
        fault("a content state changed on its way through writing and reading", *encoded.bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Raw data, not a copy: a read past the input's end is then caught by
    // AddressSanitizer instead of landing on a copy's terminating zero.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    checkAttributes(bytes);
    checkContentState(bytes);
    return 0;
}
