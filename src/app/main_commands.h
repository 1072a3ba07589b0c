// The main window's commands: their identifiers, menu texts and keys, in the order the menus show
// them. The main menu and the view's context menu carry the same actions, made from this table.
#pragma once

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
    {Command::OpenFile, MenuGroup::File, "&Open File...\tCtrl+O", "Ctrl+O", false, false},
    {Command::EmptyList, MenuGroup::File, "&Empty List\tCtrl+E", "Ctrl+E", false, false},
    {Command::Exit, MenuGroup::File, "E&xit", "", false, true},
    {Command::StartPause, MenuGroup::Convert, "&Start\tSPACE", "Space", false, false},
    {Command::Cancel, MenuGroup::Convert, "Ca&ncel", "", false, false},
    {Command::ConvertingList, MenuGroup::View, "Converting &List\tCtrl+L", "Ctrl+L", true, false},
    {Command::AlwaysOnTop, MenuGroup::View, "Always on &Top", "", true, false},
    {Command::MidiOption, MenuGroup::Options, "&MIDI Option...\tCtrl+M", "Ctrl+M", false, false},
    {Command::Preference, MenuGroup::Options, "&Preference...\tCtrl+P", "Ctrl+P", false, false},
    {Command::Help, MenuGroup::Help, "&Help...\tF1", "F1", false, false},
    {Command::TipOfTheDay, MenuGroup::Help, "&Tip of the Day...", "", false, false},
    {Command::OnlineInformation, MenuGroup::Help, "Online &Information...", "", false, true},
    {Command::OnlineFaq, MenuGroup::Help, "Online &FAQ...", "", false, false},
    {Command::OnlineForum, MenuGroup::Help, "Online &User's Forum...", "", false, false},
    {Command::OnlineCheckUpdate, MenuGroup::Help, "Online &Check Update...", "", false, false},
    {Command::About, MenuGroup::Help, "&About Tonquill Pitchloom...", "", false, true},
}};

// The Start command's text while the engine runs paused, and while it runs.
inline constexpr char kResumeText[] = "&Resume\tSPACE";
inline constexpr char kPauseText[] = "&Pause\tSPACE";

inline constexpr std::array<const char*, 5> kMenuTitles{"&File", "&Convert", "&View", "&Options",
                                                        "&Help"};

}  // namespace pitchloom
