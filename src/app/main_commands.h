// The main window's commands: their identifiers, menu texts and keys, in the order the menus show
// them. The main menu and the view's context menu carry the same actions, made from this table.
#pragma once

#include <QtGlobal>
#include <array>

namespace pitchloom {

enum class Command {
    OpenFile = 32771,
    EmptyList = 32805,
    Exit = 57665,
    StartPause = 32797,
    Cancel = 32798,
    ConvertingList = 59410,
    MidiOption = 32774,
    Preference = 32773,
    AlwaysOnTop = 32824,
    Help = 32809,
    TipOfTheDay = 32808,
    OnlineInformation = 32810,
    OnlineFaq = 32811,
    OnlineForum = 32812,
    OnlineCheckUpdate = 32813,
    About = 57664,
};

// Which top-level menu holds a command.
enum class MenuGroup { File, Convert, View, Options, Help };

struct CommandEntry {
    Command command;
    MenuGroup group;
    const char* text;      // translated in the "MainMenu" context; after a tab, the key's name
    const char* shortcut;  // "" for none
    bool checkable;
    bool separatorBefore;
};

inline constexpr std::array<CommandEntry, 16> kCommands{{
    {Command::OpenFile, MenuGroup::File, QT_TRANSLATE_NOOP("MainMenu", "&Open File...\tCtrl+O"),
     "Ctrl+O", false, false},
    {Command::EmptyList, MenuGroup::File, QT_TRANSLATE_NOOP("MainMenu", "&Empty List\tCtrl+E"),
     "Ctrl+E", false, false},
    {Command::Exit, MenuGroup::File, QT_TRANSLATE_NOOP("MainMenu", "E&xit"), "", false, true},
    {Command::StartPause, MenuGroup::Convert, QT_TRANSLATE_NOOP("MainMenu", "&Start\tSPACE"),
     "Space", false, false},
    {Command::Cancel, MenuGroup::Convert, QT_TRANSLATE_NOOP("MainMenu", "Ca&ncel"), "", false,
     false},
    {Command::ConvertingList, MenuGroup::View,
     QT_TRANSLATE_NOOP("MainMenu", "Converting &List\tCtrl+L"), "Ctrl+L", true, false},
    {Command::AlwaysOnTop, MenuGroup::View, QT_TRANSLATE_NOOP("MainMenu", "Always on &Top"), "",
     true, false},
    {Command::MidiOption, MenuGroup::Options,
     QT_TRANSLATE_NOOP("MainMenu", "&MIDI Option...\tCtrl+M"), "Ctrl+M", false, false},
    {Command::Preference, MenuGroup::Options,
     QT_TRANSLATE_NOOP("MainMenu", "&Preference...\tCtrl+P"), "Ctrl+P", false, false},
    {Command::Help, MenuGroup::Help, QT_TRANSLATE_NOOP("MainMenu", "&Help...\tF1"), "F1", false,
     false},
    {Command::TipOfTheDay, MenuGroup::Help, QT_TRANSLATE_NOOP("MainMenu", "&Tip of the Day..."), "",
     false, false},
    {Command::OnlineInformation, MenuGroup::Help,
     QT_TRANSLATE_NOOP("MainMenu", "Online &Information..."), "", false, true},
    {Command::OnlineFaq, MenuGroup::Help, QT_TRANSLATE_NOOP("MainMenu", "Online &FAQ..."), "",
     false, false},
    {Command::OnlineForum, MenuGroup::Help,
     QT_TRANSLATE_NOOP("MainMenu", "Online &User's Forum..."), "", false, false},
    {Command::OnlineCheckUpdate, MenuGroup::Help,
     QT_TRANSLATE_NOOP("MainMenu", "Online &Check Update..."), "", false, false},
    {Command::About, MenuGroup::Help, QT_TRANSLATE_NOOP("MainMenu", "&About Tonquill Pitchloom..."),
     "", false, true},
}};

// The Start command's text while the engine runs paused, and while it runs.
inline constexpr char kResumeText[] = QT_TRANSLATE_NOOP("MainMenu", "&Resume\tSPACE");
inline constexpr char kPauseText[] = QT_TRANSLATE_NOOP("MainMenu", "&Pause\tSPACE");

inline constexpr std::array<const char*, 5> kMenuTitles{
    QT_TRANSLATE_NOOP("MainMenu", "&File"), QT_TRANSLATE_NOOP("MainMenu", "&Convert"),
    QT_TRANSLATE_NOOP("MainMenu", "&View"), QT_TRANSLATE_NOOP("MainMenu", "&Options"),
    QT_TRANSLATE_NOOP("MainMenu", "&Help")};

}  // namespace pitchloom
