/*
 * Collects the lesson titles or rooms of every day and groups them by their trimmed, case-folded
 * form. For each group it counts the uses and keeps each spelling met. The groups are then ordered
 * by whether they begin with the typed text, by use count and by key. Each group offers its most
 * used spelling, until the limit is reached.
 */
#include "app/RecentTexts.h"

#include <QHash>

#include <algorithm>

namespace {

struct Candidate
{
    QString key; // trimmed, case-folded: what makes two texts the same
    int uses = 0;
    // The spellings met and how often, in the order first met.
    QList<std::pair<QString, int>> spellings;

    QString spelling() const
    {
        // The most used; among equals the first met.
        auto best = spellings.cbegin();
        // Only a strictly greater count moves `best`, so with "Алгебра" twice and "алгебра" twice,
        // the one met first wins.
        for (auto it = spellings.cbegin(); it != spellings.cend(); ++it) {
            if (it->second > best->second)
                best = it;
        }
        return best->first;
    }
};

std::optional<QString> textOf(const ScheduleItem &item, RecentTextKind kind)
{
    if (item.type != ScheduleType::Lesson)
        return std::nullopt;
    if (kind == RecentTextKind::Title)
        return item.title;
    // A lesson without a room gives nullopt here and is skipped just like a break.
    return item.room;
}

} // namespace

QStringList recentTexts(const Week &week, RecentTextKind kind, const QString &typed, int limit)
{
    // Blank typing or a limit of zero or less returns an empty list before the week is read.
    const QString wanted = typed.trimmed().toCaseFolded();
    if (wanted.isEmpty() || limit <= 0)
        return {};

    QList<Candidate> candidates;
    QHash<QString, qsizetype> byKey;
    for (const DaySchedule &day : week) {
        for (const ScheduleItem &item : day.items) {
            const std::optional<QString> text = textOf(item, kind);
            if (!text)
                continue;
            const QString trimmed = text->trimmed();
            if (trimmed.isEmpty())
                continue;
            const QString key = trimmed.toCaseFolded();
            // Matching is on the case-folded key: "алг" matches both "Алгебра" and "Геометрия и
            // алгебра".
            if (!key.contains(wanted))
                continue;
            // byKey maps each key to its index in candidates, so later items with the same key add
            // to the one entry.
            if (!byKey.contains(key)) {
                byKey.insert(key, candidates.size());
                candidates.append(Candidate{key, 0, {}});
            }
            Candidate &candidate = candidates[byKey.value(key)];
            ++candidate.uses;
            auto spelling = std::find_if(candidate.spellings.begin(), candidate.spellings.end(),
                                         [&](const auto &known) { return known.first == trimmed; });
            if (spelling == candidate.spellings.end())
                candidate.spellings.append({trimmed, 1});
            else
                ++spelling->second;
        }
    }

    std::stable_sort(candidates.begin(), candidates.end(), [&](const Candidate &a, const Candidate &b) {
        const bool aPrefix = a.key.startsWith(wanted);
        const bool bPrefix = b.key.startsWith(wanted);
        if (aPrefix != bPrefix)
            return aPrefix;
        if (a.uses != b.uses)
            return a.uses > b.uses;
        // With the same prefix result and use count, the keys (the case-folded texts) decide in
        // QString's code-unit order.
        return a.key < b.key;
    });

    const QString typedAsIs = typed.trimmed();
    QStringList result;
    for (const Candidate &candidate : std::as_const(candidates)) {
        const QString spelling = candidate.spelling();
        // Only the exact trimmed spelling typed is skipped: typing "алгебра" still offers
        // "Алгебра".
        if (spelling == typedAsIs)
            continue;
        result << spelling;
        if (result.size() == limit)
            break;
    }
    return result;
}
