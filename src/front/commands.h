#pragma once
// The commands beyond the window's two buttons, in one table: the window's
// menu and keys, the page's buttons and keys, and the help that lists them
// are made from it.
#include <array>
#include <string_view>

namespace quarnel {

enum class TCommand {
  StartStop,
  Step,
  NewSetup,
  NewSetupWithSeed,
  Faster,
  Slower,
  SavePicture,
  SaveChart,
  ExportData,
  CopyPicture,
  SaveDump,
  RecordMovie,
  SaveState,
  OpenState,
  CopyLink,
  Measures,
  Keys,
  Presets,
  Share,
  About,
  StopAtEdge,
};

// The menus of the window's menu bar, in its order.
enum class TMenu { File, Run, View, Presets, Help };
inline constexpr std::array<std::string_view, 5> MenuTitles{"File", "Run", "View", "Presets", "Help"};

struct TCommandInfo {
  TCommand Command;
  // The action's object name in the window, the button's id on the page.
  std::string_view Name;
  std::string_view MenuText;  // the window's menu; empty: not in it
  // The page's button under the form; empty: none.
  std::string_view ButtonText;
  // Keys in Qt's portable notation ("Ctrl+Shift+S"), several separated by
  // "; "; empty: none. The page leaves the browser its own keys (Ctrl+N new
  // window, Ctrl+D bookmark, Ctrl+± zoom) and takes Alt instead, and Ctrl
  // also as the Mac's Cmd.
  std::string_view WindowKeys;
  std::string_view PageKeys;
  std::string_view Help;
  // The menu of the menu bar that holds it, when it has a MenuText.
  TMenu Menu;
};

inline constexpr std::array<TCommandInfo, 21> Commands{{
    {TCommand::StartStop, "StartStop", "Start / stop", "", "F5", "F5", "start / stop (the button)", TMenu::Run},
    {TCommand::Step, "StepButton", "Step", "Step", "F10", "F10", "one step, while stopped", TMenu::Run},
    {TCommand::NewSetup, "NewSetup", "New setup", "", "Ctrl+N", "Alt+N", "new setup (the button), from a new seed",
     TMenu::Run},
    {TCommand::NewSetupWithSeed, "SeedButton", "New setup with seed…", "New setup with seed…", "Ctrl+Shift+N",
     "Alt+Shift+N", "new setup with a seed you give", TMenu::Run},
    {TCommand::Faster, "Faster", "Faster", "", "Ctrl++; Ctrl+=", "Alt++; Alt+=", "pace: one step faster", TMenu::Run},
    {TCommand::Slower, "Slower", "Slower", "", "Ctrl+-", "Alt+-", "pace: one step slower", TMenu::Run},
    {TCommand::SavePicture, "SavePicture", "Save picture…", "Save picture", "Ctrl+S", "Ctrl+S",
     "save the lattice picture as PNG", TMenu::File},
    {TCommand::SaveChart, "SaveChart", "Save chart…", "Save chart", "Ctrl+Shift+S", "Ctrl+Shift+S",
     "save the chart as PNG", TMenu::File},
    {TCommand::ExportData, "ExportData", "Export data…", "Export data", "Ctrl+E", "Ctrl+E",
     "export the run since the last new setup as CSV", TMenu::File},
    {TCommand::CopyPicture, "CopyPicture", "Copy picture", "", "Ctrl+C", "Ctrl+C",
     "copy the lattice picture (when no text is selected)", TMenu::File},
    {TCommand::SaveDump, "SaveDump", "", "Download dump", "", "Alt+Shift+D", "download the dump of the lattice",
     TMenu::File},
    {TCommand::RecordMovie, "RecordMovie", "Record movie…", "Record GIF", "Ctrl+R", "Alt+R",
     "record a movie, a frame every N steps, until pressed again", TMenu::File},
    {TCommand::SaveState, "SaveState", "Save state…", "", "", "", "save the run as a state file", TMenu::File},
    {TCommand::OpenState, "OpenState", "Open…", "", "Ctrl+Shift+O", "",
     "open a state file, or a picture Quarnel saved, in place of the run", TMenu::File},
    {TCommand::CopyLink, "CopyLink", "", "Copy link", "", "", "copy the link of this setup at its step", TMenu::File},
    {TCommand::Measures, "Measures", "Measures…", "Measures", "Ctrl+M", "Alt+M",
     "the crystal's measures, live, and one of them against the step", TMenu::View},
    {TCommand::Keys, "Keys", "Keys…", "", "F1", "", "these keys, in a box that hides nothing while you read",
     TMenu::Help},
    {TCommand::Presets, "Presets", "Presets", "Presets", "", "", "setups that show distinct crystals, to start from",
     TMenu::Presets},
    {TCommand::Share, "Share", "", "Share", "", "",
     "the link of this setup at its step, its QR code and the HTML that embeds it", TMenu::File},
    {TCommand::About, "About", "About Quarnel…", "About", "", "", "the program's version", TMenu::Help},
    // The window's standing stop rule, ticked in its menu; a link gives the
    // page its own (until=).
    {TCommand::StopAtEdge, "StopAtEdge", "Stop when it touches the edge", "", "", "",
     "stop the run when the crystal comes to touch the lattice's edge", TMenu::Run},
}};

constexpr const TCommandInfo& Info(TCommand command) { return Commands[static_cast<std::size_t>(command)]; }

// In the order of TCommand.
static_assert([] {
  for (std::size_t i = 0; i < Commands.size(); ++i) {
    if (static_cast<std::size_t>(Commands[i].Command) != i) return false;
  }
  return true;
}());

}  // namespace quarnel
