#include "platform/NotificationText.h"

#include <QTextBoundaryFinder>

namespace NotificationText {

namespace {

bool opensIsolate(QChar c)
{
    // LEFT-TO-RIGHT, RIGHT-TO-LEFT and FIRST STRONG ISOLATE.
    return c.unicode() >= 0x2066 && c.unicode() <= 0x2068;
}

// Cut at a grapheme boundary, so no accent or surrogate pair is split.
QString cut(const QString &text)
{
    if (text.size() <= maxUserTextLength) // never more clusters than code units
        return text;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype clusters = 0;
    qsizetype keepUpTo = 0;
    while (graphemes.toNextBoundary() != -1) {
        ++clusters;
        if (clusters == maxUserTextLength - 1)
            keepUpTo = graphemes.position();
        if (clusters > maxUserTextLength)
            return text.left(keepUpTo) + u'…';
    }
    return text;
}

} // namespace

QString withoutNul(const QString &text)
{
    if (!text.contains(QChar(u'\0')))
        return text;
    QString cleaned = text;
    cleaned.remove(QChar(u'\0'));
    return cleaned;
}

QString alone(const QString &userText)
{
    return cut(withoutNul(userText));
}

QString isolated(const QString &userText)
{
    const QString text = alone(userText);
    QString wrapped;
    wrapped.reserve(text.size() + 2);
    wrapped += QChar(firstStrongIsolate);
    int open = 0;
    for (const QChar c : text) {
        if (opensIsolate(c)) {
            ++open;
        } else if (c == QChar(popDirectionalIsolate)) {
            // A closer without an opener of the text's own would close ours.
            if (open == 0)
                continue;
            --open;
        }
        wrapped += c;
    }
    for (; open > 0; --open)
        wrapped += QChar(popDirectionalIsolate);
    wrapped += QChar(popDirectionalIsolate);
    return wrapped;
}

} // namespace NotificationText
