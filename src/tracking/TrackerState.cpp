#include "tracking/TrackerState.h"

#include <cmath>

namespace {

// Numbers that move every tick count as unchanged within these bounds, so a
// redraw is only worth it once a whole second or a hundredth of progress passed.
constexpr double secondsTolerance = 1.0;
constexpr double progressTolerance = 0.01;

bool sameItem(const std::optional<ScheduleItem> &a, const std::optional<ScheduleItem> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || a->id == b->id;
}

bool equalCases(const TrackerStates::PreSchool &a, const TrackerStates::PreSchool &b)
{
    return std::fabs(a.secondsUntilStart - b.secondsUntilStart) < secondsTolerance && a.firstItem.id == b.firstItem.id;
}

bool equalCases(const TrackerStates::Active &a, const TrackerStates::Active &b)
{
    return a.item.id == b.item.id && std::fabs(a.secondsRemaining - b.secondsRemaining) < secondsTolerance
        && std::fabs(a.progress - b.progress) < progressTolerance && sameItem(a.nextItem, b.nextItem);
}

// The cases without values are equal to themselves.
template<typename Case>
bool equalCases(const Case &, const Case &)
{
    return true;
}

} // namespace

bool operator==(const TrackerState &a, const TrackerState &b)
{
    if (a.value().index() != b.value().index())
        return false;
    return std::visit(
        [&b](const auto &left) {
            using Case = std::decay_t<decltype(left)>;
            return equalCases(left, *b.get<Case>());
        },
        a.value());
}
