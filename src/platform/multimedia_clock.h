// The multimedia clock: an unsigned 32-bit millisecond counter that wraps about every 49.7 days,
// and the difference of two of its readings.
#pragma once

#include <cstdint>
#include <functional>

namespace pitchloom {

// A source of clock readings; the driver takes one so that tests can set the time.
using MultimediaClock = std::function<std::uint32_t()>;

// Milliseconds of the monotonic clock, truncated to 32 bits.
std::uint32_t MultimediaTime();

// later - earlier when later >= earlier; when the counter wrapped in between,
// 0xFFFFFFFF - earlier + later (one millisecond short of the modular difference, kept so that
// elapsed times match those the profile was learned with).
constexpr std::uint32_t ClockDifference(std::uint32_t later, std::uint32_t earlier) {
    return later >= earlier ? later - earlier : 0xFFFFFFFFu - earlier + later;
}

}  // namespace pitchloom
