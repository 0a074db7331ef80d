#pragma once

#include "model/ScheduleItem.h"

#include <optional>
#include <variant>

// Where the tracked day stands at one instant.
namespace TrackerStates {
struct PreSchool
{
    double secondsUntilStart = 0; // first start - now, > 0
    ScheduleItem firstItem;
};
struct Active
{
    ScheduleItem item;
    double secondsRemaining = 0; // entry end - now, > 0
    double progress = 0; // elapsed share, 0 <= progress < 1
    std::optional<ScheduleItem> nextItem;
};
struct Idle
{ };
struct Empty
{ };
struct Completed
{ };
} // namespace TrackerStates

// A tracker state. Equality is tolerant: only item ids count, seconds within
// 1.0 and progress within 0.01 are equal.
class TrackerState
{
public:
    using Value = std::variant<TrackerStates::PreSchool, TrackerStates::Active, TrackerStates::Idle,
                               TrackerStates::Empty, TrackerStates::Completed>;

    TrackerState()
        : m_value(TrackerStates::Idle{})
    {
    }
    TrackerState(Value value)
        : m_value(std::move(value))
    {
    }

    const Value &value() const { return m_value; }
    template<typename Case>
    bool is() const
    {
        return std::holds_alternative<Case>(m_value);
    }
    template<typename Case>
    const Case *get() const
    {
        return std::get_if<Case>(&m_value);
    }

    friend bool operator==(const TrackerState &a, const TrackerState &b);

private:
    Value m_value;
};
