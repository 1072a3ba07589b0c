// HelpWindow: the program's help, HTML pages built into the program and shown in one window of
// their own (a QTextBrowser with Back, Forward and Contents).
//
// A topic names a page and, after "#", an anchor on it: "messages.html#ERRLNK_SAVE". Topics as
// the string table spells them ("tqloom.chm::messages.html#ERRLNK_SAVE") are accepted too: the
// part up to "::" is dropped. An empty topic, or a page the help does not hold, opens the
// contents page. Pages are shown in the language in use: the Korean pages sit in "ko/" under the
// English pages' names; a page without a Korean version is shown in English.
#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

class QPushButton;
class QTextBrowser;

namespace pitchloom {

// Pages of the help.
inline constexpr char kHelpContentsPage[] = "index.html";
inline constexpr char kHelpMidiOptionPage[] = "midioption.html";
inline constexpr char kHelpMessagesPage[] = "messages.html";
// What the main window's "Online ..." commands open while no web address is configured.
inline constexpr char kHelpOnlineInformationPage[] = "information.html";
inline constexpr char kHelpOnlineFaqPage[] = "faq.html";
inline constexpr char kHelpOnlineForumPage[] = "forum.html";
inline constexpr char kHelpOnlineUpdatePage[] = "update.html";

class HelpWindow final : public QWidget {
    Q_OBJECT

  public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // The address of a topic inside the built-in help.
    static QUrl TopicUrl(const QString& topic);

    // Shows the topic, then shows and raises the window.
    void ShowTopic(const QString& topic);
    // The page and anchor shown.
    QUrl currentUrl() const;
    QTextBrowser* browser() const { return m_browser; }

    // The program's one help window, made on first use and deleted when the application quits
    // (or by DeleteInstance).
    static HelpWindow* Instance();
    static void DeleteInstance();

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void SetTexts();

    QTextBrowser* m_browser;
    QPushButton* m_back;
    QPushButton* m_forward;
    QPushButton* m_contents;
};

// Opens the topic in the program's help window.
void ShowHelpTopic(const QString& topic = QString());

}  // namespace pitchloom
