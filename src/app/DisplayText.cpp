#include "app/DisplayText.h"

namespace DisplayText {

QString shown(const QString &text)
{
    if (text.size() <= maximumLength)
        return text;
    qsizetype cut = maximumLength - 1; // room for the ellipsis
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + QChar(0x2026);
}

} // namespace DisplayText
