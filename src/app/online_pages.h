// Where the four Online commands lead: the maker's pages when the build names them (the CMake
// cache variable PITCHLOOM_ONLINE_ADDRESSES), else the matching page of the program's own help,
// so that no command ever opens a dead address.
#pragma once

#include <QString>
#include <QUrl>

#include "app/main_commands.h"

namespace pitchloom {

// The web address of an Online command; empty when the build names none (or not a web one).
QUrl OnlineAddress(Command command, const QString& configured);
QUrl OnlineAddress(Command command);
// The help page that stands in for it.
QString OnlineHelpPage(Command command);

}  // namespace pitchloom
