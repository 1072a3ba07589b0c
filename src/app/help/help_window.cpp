/*
 * Builds the help window and turns topic strings into qrc addresses of the HTML pages built into
 * the program. TopicUrl drops any prefix up to "::" and splits off the anchor after "#". It falls
 * back to the contents page for an empty, nested or unknown page name, and picks the Korean folder
 * when the default locale is Korean and a Korean copy exists. A single window is shared through
 * Instance, which creates it on demand, tracks it with a QPointer and deletes it when the
 * application quits. ShowTopic loads a page and brings the window forward, and a language change
 * reloads the page on display.
 */
#include "app/help/help_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

// The pages live in the program's resources (help.qrc), so the help is found wherever the
// program runs from: the build folder, the tests, or an installed copy.
static void InitHelpResources() { Q_INIT_RESOURCE(help); }

namespace pitchloom {

namespace {

// The qrc: URL form is what the browser loads; kHelpResources names the same folder as a resource
// path for QFile::exists.
constexpr char kHelpRoot[] = "qrc:/help/";
constexpr char kHelpResources[] = ":/help/";
// The Korean pages, beside the English ones under the same names.
constexpr char kKoreanFolder[] = "ko/";
// The separator is two characters long, which is why TopicUrl skips past it with mid(separator +
// 2).
constexpr char kChmSeparator[] = "::";
constexpr QSize kInitialSize{720, 560};

// The static is created on first use. The QPointer turns null when the window is deleted, so
// Instance can make a new one.
QPointer<HelpWindow>& TheInstance() {
    static QPointer<HelpWindow> instance;
    return instance;
}

// The folder of the pages in the language in use ("" for English).
QString LanguageFolder(const QString& page) {
    // QLocale() here is the default locale, not the system's. The check is made page by page, so a
    // page with no Korean copy comes from the English folder even while Korean is in use.
    const QString korean = QLatin1String(kKoreanFolder) + page;
    return QLocale().language() == QLocale::Korean &&
                   QFile::exists(QLatin1String(kHelpResources) + korean)
               ? QLatin1String(kKoreanFolder)
               : QString();
}

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    // TopicUrl also calls this, because it is static and can run before any window exists.
    InitHelpResources();
    setObjectName(QStringLiteral("helpWindow"));

    m_browser = new QTextBrowser(this);
    m_browser->setOpenExternalLinks(true);
    auto* back = m_back = new QPushButton(this);
    auto* forward = m_forward = new QPushButton(this);
    auto* contents = m_contents = new QPushButton(this);
    SetTexts();
    // Both buttons start disabled; the browser's backwardAvailable and forwardAvailable signals
    // enable them once there is history.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(contents, &QPushButton::clicked, this, [this] { ShowTopic(QString()); });
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addWidget(contents);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);
    resize(kInitialSize);
}

QUrl HelpWindow::TopicUrl(const QString& topic) {
    InitHelpResources();
    // Example: " x.chm::faq.html " is trimmed, loses "x.chm::", and leaves page "faq.html" with no
    // anchor.
    QString rest = topic.trimmed();
    const qsizetype separator = rest.indexOf(QLatin1String(kChmSeparator));
    if (separator >= 0) {
        // Only the first "::" counts; everything before it, together with the separator, is
        // dropped.
        rest = rest.mid(separator + 2);
    }
    const qsizetype hash = rest.indexOf(QLatin1Char('#'));
    QString page = hash < 0 ? rest : rest.left(hash);
    // Everything after the first '#' is kept as the anchor, even if it holds another '#'.
    const QString anchor = hash < 0 ? QString() : rest.mid(hash + 1);
    // Only a page of the help itself: a topic never reaches outside it.
    if (page.isEmpty() || page.contains(QLatin1Char('/')) ||
        !QFile::exists(QLatin1String(kHelpResources) + page)) {
        // The anchor is dropped together with the page it belonged to, so the contents page opens
        // at its top.
        page = QLatin1String(kHelpContentsPage);
        return QUrl(QLatin1String(kHelpRoot) + LanguageFolder(page) + page);
    }
    QUrl url(QLatin1String(kHelpRoot) + LanguageFolder(page) + page);
    if (!anchor.isEmpty()) {
        url.setFragment(anchor);
    }
    return url;
}

void HelpWindow::ShowTopic(const QString& topic) {
    m_browser->setSource(TopicUrl(topic));
    show();
    raise();
    activateWindow();
}

void HelpWindow::SetTexts() {
    setWindowTitle(tr("Tonquill Pitchloom Help"));
    m_back->setText(tr("&Back"));
    m_forward->setText(tr("&Forward"));
    m_contents->setText(tr("&Contents"));
}

void HelpWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Other change events are left to QWidget; only a language change is handled here.
    if (event->type() != QEvent::LanguageChange) return;
    SetTexts();
    // The page shown turns into the same page in the new language.
    const QUrl shown = m_browser->source();
    if (!shown.isEmpty()) {
        // The topic is rebuilt from the file name alone. A page shown from "ko/" therefore maps
        // back to its English name, and TopicUrl picks the folder again for the new locale.
        QString topic = shown.fileName();
        if (shown.hasFragment()) topic += QLatin1Char('#') + shown.fragment();
        m_browser->setSource(TopicUrl(topic));
    }
}

QUrl HelpWindow::currentUrl() const { return m_browser->source(); }

HelpWindow* HelpWindow::Instance() {
    QPointer<HelpWindow>& instance = TheInstance();
    if (instance.isNull()) {
        instance = new HelpWindow;
        // Each new window adds its own quit connection. A window made again after a deletion gets
        // another one, and extra calls then delete nothing.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, &HelpWindow::DeleteInstance);
    }
    return instance.data();
}

// Deleting a null pointer does nothing, so calling this with no window open has no effect.
void HelpWindow::DeleteInstance() { delete TheInstance().data(); }

void ShowHelpTopic(const QString& topic) { HelpWindow::Instance()->ShowTopic(topic); }

}  // namespace pitchloom
