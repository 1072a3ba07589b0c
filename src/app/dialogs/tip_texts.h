// The Tip of the Day texts, strings 57345 to 57361: tip n (1-17) is string 57344 + n.
#pragma once

#include <QString>

namespace pitchloom {

inline constexpr int kStrFirstTip = 57345;
inline constexpr int kTipCount = 17;

// Tip number n in the user's language; empty outside 1-17.
QString TipText(int number);

}  // namespace pitchloom
