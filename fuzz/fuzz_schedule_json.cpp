// Arbitrary bytes through the stored-week reader. Besides surviving any input
// under the sanitizers, whatever the reader accepts must come back unchanged
// after it is written and read again (the sign of a -0 first bell included),
// and writing it a second time must give the very same bytes.

#include "model/ScheduleJson.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fault(const char *what, const QByteArray &detail = {})
{
    std::fprintf(stderr, "fuzz_schedule_json: %s\n", what);
    if (!detail.isEmpty())
        std::fprintf(stderr, "  %s\n", detail.constData());
    std::abort();
}

bool sameBits(double a, double b)
{
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
}

bool sameWeek(const Week &a, const Week &b)
{
    if (a != b)
        return false;
    for (qsizetype d = 0; d < a.size(); ++d) {
        if (!sameBits(a.at(d).firstBellTime.secondsSinceReferenceDate, b.at(d).firstBellTime.secondsSinceReferenceDate))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Raw data, not a copy: a read past the input's end is then caught by
    // AddressSanitizer instead of landing on a copy's terminating zero.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));

    const ScheduleJson::DecodeResult decoded = ScheduleJson::decodeWeek(bytes);
    if (!decoded.week) {
        if (decoded.error.isEmpty())
            fault("refused a week without saying why");
        return 0;
    }
    if (!decoded.error.isEmpty())
        fault("accepted a week and reported an error", decoded.error.toUtf8());

    const ScheduleJson::EncodeResult encoded = ScheduleJson::encodeWeek(*decoded.week);
    if (!encoded.bytes)
        fault("could not write a week it had read", encoded.error.toUtf8());

    const ScheduleJson::DecodeResult reread = ScheduleJson::decodeWeek(*encoded.bytes);
    if (!reread.week)
        fault("refused a week it had written", reread.error.toUtf8() + "\n  " + *encoded.bytes);
    if (!sameWeek(*decoded.week, *reread.week))
        fault("a week changed on its way through writing and reading", *encoded.bytes);

    const ScheduleJson::EncodeResult rewritten = ScheduleJson::encodeWeek(*reread.week);
    if (rewritten.bytes != encoded.bytes)
        fault("writing the same week twice gave different bytes", *encoded.bytes);
    return 0;
}
