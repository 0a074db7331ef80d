#include "app/TypedClockTime.h"

#include <optional>

namespace {

TypedClockTime refused(QString problem)
{
    TypedClockTime result;
    result.problem = std::move(problem);
    return result;
}

// ASCII digits only: other scripts' digits are not what the field shows back.
std::optional<int> number(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    int value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

TypedClockTime checked(int hour, int minute)
{
    if (hour > 23)
        return refused(QStringLiteral("Нет такого времени: часы — от 00 до 23"));
    if (minute > 59)
        return refused(QStringLiteral("Нет такого времени: минуты — от 00 до 59"));
    TypedClockTime result;
    result.accepted = true;
    result.hour = hour;
    result.minute = minute;
    return result;
}

} // namespace

TypedClockTime TypedClockTime::parse(const QString &typed)
{
    const QString format = QStringLiteral("Введите время как 08:00 или 0800");
    const QString text = typed.trimmed();

    qsizetype separator = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u':' || text[i] == u'.' || text[i] == u' ') {
            if (separator >= 0)
                return refused(format);
            separator = i;
        }
    }

    if (separator >= 0) {
        // "8:00", "08.00": one or two digits of hour, exactly two of minute
        // ("8:5" could mean 08:05 or 08:50, so it is not guessed).
        const QStringView view(text);
        const std::optional<int> hour = number(view.first(separator));
        const QStringView minuteDigits = view.sliced(separator + 1);
        const std::optional<int> minute = number(minuteDigits);
        if (!hour || !minute || separator > 2 || minuteDigits.size() != 2)
            return refused(format);
        return checked(*hour, *minute);
    }

    // Digits only: the last two are the minutes once there are three or four
    // ("800", "0800"); one or two are the hour alone.
    const std::optional<int> digits = number(text);
    if (!digits || text.size() > 4)
        return refused(format);
    if (text.size() <= 2)
        return checked(*digits, 0);
    return checked(*digits / 100, *digits % 100);
}
