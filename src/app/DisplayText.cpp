/*
 * Cuts an over-long text to `maximum` characters with its ellipsis, stepping back one so no
 * surrogate pair is split.
 */
#include "app/DisplayText.h"

namespace DisplayText {

QString shown(const QString &text, qsizetype maximum)
{
    if (text.size() <= maximum)
        return text;
    qsizetype cut = maximum - 1; // room for the ellipsis
    if (cut > 0 && text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + QChar(0x2026);
}

} // namespace DisplayText
