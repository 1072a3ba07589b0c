#include "app/help/help_window.h"

#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

// The pages live in the program's resources (help.qrc), so the help is found wherever the
// program runs from: the build folder, the tests, or an installed copy.
static void InitHelpResources() { Q_INIT_RESOURCE(help); }

namespace pitchloom {

namespace {

constexpr char kHelpRoot[] = "qrc:/help/";
constexpr char kChmSeparator[] = "::";
constexpr QSize kInitialSize{720, 560};

QPointer<HelpWindow>& TheInstance() {
    static QPointer<HelpWindow> instance;
    return instance;
}

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    InitHelpResources();
    setWindowTitle(tr("Tonquill Pitchloom Help"));
    setObjectName(QStringLiteral("helpWindow"));

    m_browser = new QTextBrowser(this);
    m_browser->setOpenExternalLinks(true);
    auto* back = new QPushButton(tr("&Back"), this);
    auto* forward = new QPushButton(tr("&Forward"), this);
    auto* contents = new QPushButton(tr("&Contents"), this);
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
    QString rest = topic.trimmed();
    const qsizetype separator = rest.indexOf(QLatin1String(kChmSeparator));
    if (separator >= 0) {
        rest = rest.mid(separator + 2);
    }
    const qsizetype hash = rest.indexOf(QLatin1Char('#'));
    QString page = hash < 0 ? rest : rest.left(hash);
    const QString anchor = hash < 0 ? QString() : rest.mid(hash + 1);
    // Only a page of the help itself: a topic never reaches outside it.
    if (page.isEmpty() || page.contains(QLatin1Char('/')) ||
        !QFile::exists(QStringLiteral(":/help/") + page)) {
        QUrl url(QLatin1String(kHelpRoot) + QLatin1String(kHelpContentsPage));
        return url;
    }
    QUrl url(QLatin1String(kHelpRoot) + page);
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

QUrl HelpWindow::currentUrl() const { return m_browser->source(); }

HelpWindow* HelpWindow::Instance() {
    QPointer<HelpWindow>& instance = TheInstance();
    if (instance.isNull()) {
        instance = new HelpWindow;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, &HelpWindow::DeleteInstance);
    }
    return instance.data();
}

void HelpWindow::DeleteInstance() { delete TheInstance().data(); }

void ShowHelpTopic(const QString& topic) { HelpWindow::Instance()->ShowTopic(topic); }

}  // namespace pitchloom
