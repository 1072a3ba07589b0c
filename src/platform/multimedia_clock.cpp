/*
 * Reads the monotonic steady clock in whole milliseconds and keeps only the low 32 bits.
 */
#include "platform/multimedia_clock.h"

#include <chrono>

namespace pitchloom {

std::uint32_t MultimediaTime() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    // Truncation is modular: 4294967296 ms reads as 0, and 4294967297 ms as 1.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}

}  // namespace pitchloom
