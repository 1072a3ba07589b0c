// The built-in help: topics as the program names them open the right page at the right anchor,
// every error has its explained anchor, and every link between the pages leads somewhere.
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>

#include "app/help/help_window.h"
#include "job/string_table.h"

namespace pitchloom {

namespace {

// Reads a page from the ":/help/" resource folder and returns an empty string when it cannot be
// opened, so the checks below treat a missing page and an empty page alike as a failure.
QString PageText(const QString& page) {
    QFile file(QStringLiteral(":/help/") + page);
    if (!file.open(QIODevice::ReadOnly)) {
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

// These pages are the starting points of the link check; a page missing from this list is still
// read if one of these pages links to it.
const char* const kPages[] = {kHelpContentsPage,          kHelpMidiOptionPage, kHelpMessagesPage,
                              kHelpOnlineInformationPage, kHelpOnlineFaqPage,  kHelpOnlineForumPage,
                              kHelpOnlineUpdatePage};

}  // namespace

class HelpTest : public QObject {
    Q_OBJECT

  private slots:
    // Instance() keeps one help window for the whole program, so it is deleted once after the last
    // test rather than per test.
    void cleanupTestCase() { HelpWindow::DeleteInstance(); }

    // A topic of the form "file::page#anchor" keeps its page and anchor, and a bare page name is
    // taken as it is. An empty topic, the help file name alone, an unknown page and a path that
    // climbs out of the help folder all fall back to the contents page. An unknown page loses its
    // anchor too, as "#X" shows.
    void topicsBecomePagesAndAnchors_data() {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("url");
        QTest::newRow("error topic") << "tqloom.chm::messages.html#ERRLNK_SAVE"
                                     << "qrc:/help/messages.html#ERRLNK_SAVE";
        QTest::newRow("page topic") << "tqloom.chm::midioption.html"
                                    << "qrc:/help/midioption.html";
        QTest::newRow("bare page") << "faq.html"
                                   << "qrc:/help/faq.html";
        QTest::newRow("no topic") << ""
                                  << "qrc:/help/index.html";
        QTest::newRow("help file only") << "tqloom.chm"
                                        << "qrc:/help/index.html";
        QTest::newRow("unknown page") << "tqloom.chm::nothing.html#X"
                                      << "qrc:/help/index.html";
        QTest::newRow("outside the help") << "../../etc/passwd"
                                          << "qrc:/help/index.html";
    }
    void topicsBecomePagesAndAnchors() {
        QFETCH(QString, topic);
        QFETCH(QString, url);
        // Comparing QUrl values checks the scheme, path and fragment together.
        QCOMPARE(HelpWindow::TopicUrl(topic), QUrl(url));
    }

    void everyErrorTopicHasItsExplainedAnchor() {
        const QString messages = PageText(QLatin1String(kHelpMessagesPage));
        // Each error string id from the first to the last error text is checked; its help topic is
        // the string found kErrorHelpTopicOffset ids further on in the same table.
        for (int error = kStrFirstErrorText; error <= kStrLastErrorText; ++error) {
            const QString topic = QString::fromLatin1(StringText(error + kErrorHelpTopicOffset));
            const QUrl url = HelpWindow::TopicUrl(topic);
            // Only the path is compared; the anchor found in the topic is then looked up in the
            // page text.
            QCOMPARE(url.path(), QStringLiteral("/help/messages.html"));
            // The anchor, a heading with the error's own text, and what the user can do.
            const qsizetype at =
                messages.indexOf(QStringLiteral("<a name=\"%1\"></a>").arg(url.fragment()));
            QVERIFY2(at >= 0, qPrintable(url.fragment()));
            // The search for the next heading starts at the anchor itself, so the anchor must sit
            // inside its own heading, after that heading's <h2>. Otherwise the section would end
            // just before the heading and miss the error's text.
            const qsizetype next = messages.indexOf(QStringLiteral("<h2>"), at);
            // With no later heading, mid(at, -1) takes the rest of the page. For example, an
            // anchor at 100 and a next <h2> at 400 give a 300-character section.
            const QString section = messages.mid(at, next < 0 ? -1 : next - at);
            QVERIFY2(section.contains(QString::fromLatin1(StringText(error))),
                     qPrintable(url.fragment()));
            QVERIFY2(section.contains(QStringLiteral("What you can do")),
                     qPrintable(url.fragment()));
        }
    }

    void everyPageLoadsAndEveryLinkLeadsSomewhere() {
        // Captures each href value up to its closing quote; the pattern needs double quotes.
        const QRegularExpression link(QStringLiteral("href=\"([^\"]+)\""));
        for (const char* page : kPages) {
            const QString text = PageText(QLatin1String(page));
            QVERIFY2(!text.isEmpty(), page);
            for (const QRegularExpressionMatch& m : link.globalMatch(text)) {
                const QString target = m.captured(1);
                // The target is split at its first '#': "messages.html#ERRLNK_SAVE" gives the file
                // "messages.html" and the anchor "ERRLNK_SAVE", and "#top" gives an empty file,
                // meaning the same page.
                const QString file = target.section(QLatin1Char('#'), 0, 0);
                const QString anchor = target.section(QLatin1Char('#'), 1);
                // Any target is read from under ":/help/", so a link to anything outside the help
                // resources reads as empty and fails the check below.
                const QString targetText = file.isEmpty() ? text : PageText(file);
                QVERIFY2(!targetText.isEmpty(), qPrintable(QLatin1String(page) + " -> " + target));
                if (!anchor.isEmpty()) {
                    // The anchor may sit anywhere in the target page as a name attribute; the
                    // check does not tie it to a heading.
                    QVERIFY2(targetText.contains(QStringLiteral("name=\"%1\"").arg(anchor)),
                             qPrintable(QLatin1String(page) + " -> " + target));
                }
            }
        }
    }

    void windowShowsTheTopic() {
        HelpWindow* help = HelpWindow::Instance();
        // A second Instance() call must return the same window, not a new one.
        QCOMPARE(HelpWindow::Instance(), help);  // one help window
        // The explained text of the read error must be in the shown page as well as in the URL.
        ShowHelpTopic(QStringLiteral("tqloom.chm::messages.html#ERRLNK_READ"));
        QVERIFY(help->isVisible());
        QCOMPARE(help->currentUrl(), QUrl(QStringLiteral("qrc:/help/messages.html#ERRLNK_READ")));
        QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("Cannot read")));
        // With no topic the window goes to the contents page. The page shown before stays in its
        // history, so going back is possible.
        ShowHelpTopic();
        QCOMPARE(help->currentUrl(), QUrl(QStringLiteral("qrc:/help/index.html")));
        QVERIFY(help->browser()->isBackwardAvailable());
    }
};

}  // namespace pitchloom

QTEST_MAIN(pitchloom::HelpTest)
#include "help_test.moc"
