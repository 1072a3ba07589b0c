/*
 * Shows the Tip of the Day on a white panel and steps through the numbered tips with Next Tip. The
 * constructor takes the next tip number from the settings, and its own NextTip call shows that tip
 * and advances the counter. Every way of closing ends in done, which writes the Show Tips check
 * box and the number of the tip after the one on screen back to the settings. showEvent centres
 * the window on the primary screen each time it appears.
 */
#include "app/dialogs/tip_dialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/dialogs/tip_texts.h"
#include "conversion/settings_store.h"

namespace pitchloom {

TipDialog::TipDialog(SettingsStore& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_next(settings.Read(settings::kTipNumber)) {
    setWindowTitle(tr("Tip of the Day"));

    // The tip and its frame are painted on white.
    auto* page = new QFrame;
    page->setObjectName(QStringLiteral("tipPage"));
    page->setFrameShape(QFrame::StyledPanel);
    page->setAutoFillBackground(true);
    // Only the page's palette changes, so the check box and buttons outside the page keep the
    // normal colours.
    QPalette white = page->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    page->setPalette(white);
    auto* heading = new QLabel(tr("Did you know..."));
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    // The heading is 1.3 times the default size; for example, 9 pt becomes 11.7 pt.
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    heading->setFont(headingFont);
    m_tip = new QLabel;
    m_tip->setObjectName(QStringLiteral("tip"));
    m_tip->setWordWrap(true);
    m_tip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_tip->setMinimumSize(340, 110);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(heading);
    pageLayout->addWidget(m_tip, 1);

    m_showTips = new QCheckBox(tr("Show Tips on StartUp"));
    m_showTips->setObjectName(QStringLiteral("showTips"));
    m_showTips->setChecked(settings.IsSet(settings::kShowTips));
    auto* next = new QPushButton(tr("&Next Tip"));
    next->setObjectName(QStringLiteral("nextTip"));
    auto* close = new QPushButton(tr("Close"));
    close->setObjectName(QStringLiteral("close"));
    // Close is the default button, so Enter closes the dialog rather than showing the next tip.
    close->setDefault(true);
    connect(next, &QPushButton::clicked, this, &TipDialog::NextTip);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_showTips);
    buttons->addStretch();
    buttons->addWidget(next);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page, 1);
    layout->addLayout(buttons);

    // Shows the first tip before the dialog is seen and advances m_next, so the number stored on
    // closing already points past it.
    NextTip();
}

void TipDialog::NextTip() {
    // A stored number outside 1..kTipCount becomes 0. TipText returns an empty string for 0, and
    // the counter then restarts at 1.
    if (m_next < 1 || m_next > kTipCount) {
        m_next = 0;
    }
    m_tip->setText(TipText(m_next));
    // The counter wraps after the last tip. With 17 tips, showing tip 17 sets m_next to 1, and
    // showing tip 5 sets it to 6.
    m_next = m_next >= kTipCount ? 1 : m_next + 1;
}

QString TipDialog::tipText() const { return m_tip->text(); }

// The dialog has no Cancel: closing it any way (Close, Escape, the title bar) keeps the tip
// count and the check box, as Close does.
void TipDialog::done(int result) {
    // Accept, reject and closing from the title bar all end here, so both values are written
    // however the dialog is left.
    m_settings.Write(settings::kShowTips, m_showTips->isChecked() ? 1 : 0);
    m_settings.Write(settings::kTipNumber, m_next);
    QDialog::done(result);
}

void TipDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centres the frame, title bar included, in the part of the primary screen left free by
    // panels. Without a primary screen, the window stays where the system placed it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

}  // namespace pitchloom
