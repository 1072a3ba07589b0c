/*
 * Wraps each dialog so that it opens modally on the stack and reports whether OK closed it. Also
 * creates the conversion list window. When that window's parent is a MainWindow, the window's
 * open, drop and shown signals are wired to the main window, and it receives the main window's
 * direct-child actions.
 */
#include "app/dialogs/app_windows.h"

#include <QAction>

#include "app/dialogs/about_dialog.h"
#include "app/dialogs/midi_option_dialog.h"
#include "app/dialogs/preference_dialog.h"
#include "app/dialogs/tip_dialog.h"
#include "app/help/help_window.h"
#include "app/list/converting_list_dlg.h"
#include "app/main_window.h"

namespace pitchloom {

bool ShowPreferenceDialog(QWidget* parent, SettingsStore& settings, bool languageChoice) {
    PreferenceDialog dialog(settings, languageChoice, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool ShowMidiOptionDialog(QWidget* parent, SettingsStore& settings) {
    MidiOptionDialog dialog(settings, parent);
    return dialog.exec() == QDialog::Accepted;
}

void ShowTipOfTheDay(QWidget* parent, SettingsStore& settings) {
    TipDialog dialog(settings, parent);
    dialog.exec();
}

void ShowAboutDialog(QWidget* parent) {
    AboutDialog dialog(parent);
    dialog.exec();
}

void ShowHelpPage(QWidget*, const QString& page) { ShowHelpTopic(page); }

QWidget* CreateListWindow(ConversionListModel& list, SettingsStore& settings, QWidget* parent) {
    auto* window = new CConvertingListDlg(list, settings, parent);
    // With any other parent the window gets no main-window actions, and its requests stay
    // unconnected.
    if (auto* main = qobject_cast<MainWindow*>(parent)) {
        window->SetMainWindowActions(main->findChildren<QAction*>(Qt::FindDirectChildrenOnly));
        QObject::connect(window, &CConvertingListDlg::openFileRequested, main,
                         [main] { main->action(Command::OpenFile)->trigger(); });
        QObject::connect(window, &CConvertingListDlg::filesDropped, main,
                         [main](const QStringList& paths) { main->AddWaveFiles(paths, true); });
        QObject::connect(window, &CConvertingListDlg::shownChanged, main,
                         &MainWindow::UpdateCommands);
    }
    // The window belongs to `parent` through Qt's object tree. With a null parent, deleting it is
    // left to the caller.
    window->ShowAsStored();
    return window;
}

}  // namespace pitchloom
