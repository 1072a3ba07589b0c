/*
 * Maps the four Online commands to a web address and to a help page through one shared table. The
 * row order decides which space-separated entry of the configured string belongs to which command.
 */
#include "app/online_pages.h"

#include <QStringList>
#include <array>

#include "app/online_addresses.h"

namespace pitchloom {

namespace {

struct OnlinePage {
    Command command;
    const char* helpPage;
};

// The Nth row takes the Nth configured address; e.g. Forum, at index 2, takes the third word.
constexpr std::array<OnlinePage, 4> kOnlinePages{{
    {Command::OnlineInformation, "information.html"},
    {Command::OnlineFaq, "faq.html"},
    {Command::OnlineForum, "forum.html"},
    {Command::OnlineCheckUpdate, "update.html"},
}};

int PageIndex(Command command) {
    for (std::size_t i = 0; i < kOnlinePages.size(); ++i) {
        if (kOnlinePages[i].command == command) return static_cast<int>(i);
    }
    // -1 for any command that is not listed.
    return -1;
}

}  // namespace

QUrl OnlineAddress(Command command, const QString& configured) {
    // SkipEmptyParts makes a run of spaces count as one separator.
    const QStringList addresses = configured.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const int index = PageIndex(command);
    // With fewer addresses than rows, the later commands get an empty URL.
    if (index < 0 || index >= addresses.size()) return {};
    const QUrl url(addresses[index], QUrl::StrictMode);
    // Only web pages are opened from here, never a local program or file.
    if (!url.isValid() ||
        (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) {
        return {};
    }
    return url;
}

QUrl OnlineAddress(Command command) {
    return OnlineAddress(command, QString::fromUtf8(kOnlineAddresses));
}

QString OnlineHelpPage(Command command) {
    const int index = PageIndex(command);
    // A command that is not listed falls back to "index.html".
    return QString::fromLatin1(index < 0 ? "index.html" : kOnlinePages[index].helpPage);
}

}  // namespace pitchloom
