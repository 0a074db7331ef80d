#pragma once

#include <QString>

// The countdown text of a duration in seconds: truncated toward zero to whole
// seconds, then "mm:ss" below an hour and "hh:mm:ss" from an hour on (hours are
// not limited to two digits).
QString formatTimeInterval(double seconds);
