#pragma once
// The window's form: its 26 components in the order the layout creates
// them, with their places, captions and tab order, and beside them the
// status line and the pace. The window builds its widgets from this table
// and the page its elements, so both show the same form.
#include <array>
#include <optional>
#include <string_view>

#include "model/parameters.h"

namespace quarnel {

enum class TComponentKind { Label, Panel, Button, Chart, Edit, CheckBox, Timer, StatusLine, PaceBox };

struct TBox {
  int Left, Top, Width, Height;
};

struct TComponentInfo {
  std::string_view Name;  // the object name, also the page element's id
  TComponentKind Kind;
  TBox Place;  // in the window's client area; none for the timer
  // A label or button's own caption; empty where the fields' or check
  // boxes' table gives it (ComponentCaption).
  std::string_view Caption;
  bool RightAligned;
  // The field an edit shows or a label names; the check box a check box is.
  std::optional<TField> Field;
  std::optional<TCheckBox> CheckBox;
  int TabOrder;  // -1: none stored
};

inline constexpr int NoTab = -1;

// In the order of creation.
inline constexpr std::array<TComponentInfo, 26> FormComponents{{
    {"lbl_Steps", TComponentKind::Label, {670, 108, 39, 12}, "lbl_Steps", false, {}, {}, NoTab},
    {"lbl_timesteps", TComponentKind::Label, {613, 108, 50, 12}, "Timesteps :", true, {}, {}, NoTab},
    {"Lbl_Sphere", TComponentKind::Label, {464, 76, 63, 12}, "", true, TField::InterfaceSize, {}, NoTab},
    {"Lbl_statProb", TComponentKind::Label, {418, 52, 109, 12}, "", false, TField::Threshold, {}, NoTab},
    {"Lbl_death", TComponentKind::Label, {613, 52, 50, 12}, "", false, TField::DeathAge, {}, NoTab},
    {"Label1", TComponentKind::Label, {451, 100, 76, 12}, "", true, TField::Noise, {}, NoTab},
    {"Label2", TComponentKind::Label, {299, 428, 68, 12}, "", true, TField::Iterations, {}, NoTab},
    {"Label3", TComponentKind::Label, {611, 76, 52, 12}, "", false, TField::Multiplier, {}, NoTab},
    {"Label4", TComponentKind::Label, {148, 428, 75, 12}, "", true, TField::InterfaceConst, {}, NoTab},
    {"Label5", TComponentKind::Label, {12, 428, 75, 12}, "", true, TField::Diffusion, {}, NoTab},
    {"ZeichenPanel", TComponentKind::Panel, {8, 9, 404, 404}, "", false, {}, {}, 0},
    {"B_setup", TComponentKind::Button, {526, 8, 75, 25}, "new Setup", false, {}, {}, 1},
    {"B_stop", TComponentKind::Button, {444, 8, 75, 25}, "start / stop", false, {}, {}, 2},
    {"Chart1", TComponentKind::Chart, {416, 144, 369, 320}, "", false, {}, {}, NoTab},
    {"E_interf", TComponentKind::Edit, {534, 72, 43, 20}, "", false, TField::InterfaceSize, {}, 4},
    {"E_thresh", TComponentKind::Edit, {534, 48, 43, 20}, "", false, TField::Threshold, {}, 5},
    {"Cb_aging", TComponentKind::CheckBox, {624, 0, 89, 17}, "", false, {}, TCheckBox::Aging, 6},
    {"E_death", TComponentKind::Edit, {670, 48, 35, 20}, "", false, TField::DeathAge, {}, 7},
    {"E_noise", TComponentKind::Edit, {534, 96, 43, 20}, "", false, TField::Noise, {}, 8},
    {"E_iterate", TComponentKind::Edit, {374, 424, 35, 20}, "", false, TField::Iterations, {}, 9},
    {"E_multi", TComponentKind::Edit, {670, 72, 35, 20}, "", false, TField::Multiplier, {}, 10},
    {"E_interEff", TComponentKind::Edit, {230, 424, 43, 20}, "", false, TField::InterfaceConst, {}, 11},
    {"E_diffEff", TComponentKind::Edit, {94, 424, 35, 20}, "", false, TField::Diffusion, {}, 12},
    {"Cb_rand", TComponentKind::CheckBox, {624, 16, 89, 17}, "", false, {}, TCheckBox::RandomSeed, 13},
    {"Cb_Field", TComponentKind::CheckBox, {712, 72, 73, 17}, "", false, {}, TCheckBox::JustTheField, 14},
    {"Timer1", TComponentKind::Timer, {0, 0, 0, 0}, "", false, {}, {}, NoTab},
}};

// Beyond the window's own components, below the chart.
inline constexpr std::array<TComponentInfo, 2> StatusBand{{
    {"StatusLine", TComponentKind::StatusLine, {8, 468, 600, 14}, "", false, {}, {}, NoTab},
    {"PaceBox", TComponentKind::PaceBox, {616, 465, 169, 20}, "", false, {}, {}, NoTab},
}};

// The window's outer size, frame included.
inline constexpr int FormWidth = 800;
inline constexpr int FormHeight = 512;

// A window larger than its laid-out client area (maximised, on a projector)
// shows the whole form larger by this factor; a few pixels more (a window
// manager's frame settling) leave it as laid out, and it never shrinks.
inline double FormScale(int clientWidth, int clientHeight, int layoutWidth, int layoutHeight) {
  const double across = static_cast<double>(clientWidth) / layoutWidth;
  const double down = static_cast<double>(clientHeight) / layoutHeight;
  const double scale = across < down ? across : down;
  return scale < 1.05 ? 1 : scale;
}

// The caption a label, button or check box shows.
constexpr std::string_view ComponentCaption(const TComponentInfo& component) {
  if (component.Kind == TComponentKind::CheckBox) return Info(*component.CheckBox).Caption;
  if (component.Field) return Info(*component.Field).Caption;
  return component.Caption;
}

// The component of that name.
const TComponentInfo& Component(std::string_view name);

}  // namespace quarnel
