// Measuring and shortening UTF-8 text in terminal columns: East Asian wide characters (Hangul,
// CJK ideographs, full-width forms) take two columns, every other character one.
#pragma once

#include <string>
#include <string_view>

namespace pitchloom::cli {

int ColumnsOfText(std::string_view text);

// The end of `text` behind "…", within `columns` columns (at least 1); `text` itself when it
// fits. Characters are never split.
std::string EllipsizedFront(std::string_view text, int columns);

}  // namespace pitchloom::cli
