#pragma once
// The parameter set: the window's eight fields and three check boxes. The
// model reads them through TParameterSource at the moment it needs a value,
// afresh every time, so a text that does not convert fails right there.
//
// The tables below are the one place that says what each field and check
// box is called, what it means and what it starts with; the window, the
// batch runner's options and its help are all made from them.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel {

// The fields and check boxes by what they hold; their object names in the
// window (E_thresh, Cb_aging, …) stand in the tables' Name column.
enum class TField { Iterations, Diffusion, InterfaceConst, DeathAge, Threshold, InterfaceSize, Noise, Multiplier };
enum class TCheckBox { Aging, RandomSeed, JustTheField };

enum class TFieldKind { Integer, Real };

// When the model reads a field: at a set-up alone (window creation and
// "new Setup"), or at every step, where the step's stages need it.
enum class TReadAt { Setup, Step };

struct TFieldInfo {
  TField Field;
  std::string_view Name;     // the edit field's object name
  std::string_view Caption;  // the caption of the label that names it
  // The text before the user touches it; a real field's "." stands for the
  // decimal symbol of the regional settings.
  std::string_view Default;
  TFieldKind Kind;
  TReadAt ReadAt;
  // The order of the reads: within a set-up, or within a step.
  int ReadOrder;
  // Also read by every reset, for the chart's step range.
  bool ReadAtReset;
  std::string_view Option;  // its name on the command line, without "--"
  std::string_view Help;    // what the value does, in a few words
};

// In the order of TField. A step reads the death age (aging), the
// multiplier (recolouring), then the threshold, interface size and noise
// (solidification).
inline constexpr std::array<TFieldInfo, 8> Fields{{
    {TField::Iterations, "E_iterate", "iteration steps :", "5", TFieldKind::Integer, TReadAt::Setup, 0, false,
     "iterations", "diffusion sub-steps per step, plus one"},
    {TField::Diffusion, "E_diffEff", "diffusion const. :", "1.0", TFieldKind::Real, TReadAt::Setup, 1, false,
     "diffusion", "how far the heat spreads in one step"},
    {TField::InterfaceConst, "E_interEff", "interface const. :", "1.5", TFieldKind::Real, TReadAt::Setup, 2, false,
     "interface-const", "how much each solid neighbour takes off the interface term"},
    {TField::DeathAge, "E_death", "die at age :", "500", TFieldKind::Integer, TReadAt::Step, 0, true, "death-age",
     "steps a solid cell lives while aging is on; the chart's step range"},
    {TField::Threshold, "E_thresh", "undercooling threshold:", "0.09", TFieldKind::Real, TReadAt::Step, 2, false,
     "threshold", "the potential at or below which a liquid cell next to the crystal freezes"},
    {TField::InterfaceSize, "E_interf", "interface size :", "0.02", TFieldKind::Real, TReadAt::Step, 3, false,
     "interface-size", "weight of the solid neighbours in the freezing limit"},
    {TField::Noise, "E_noise", "noise amplitude :", "0.4", TFieldKind::Real, TReadAt::Step, 4, false, "noise",
     "relative random spread of the threshold"},
    {TField::Multiplier, "E_multi", "pot. multi. :", "2", TFieldKind::Real, TReadAt::Step, 1, false, "multiplier",
     "contrast of the potential in the picture's grays"},
}};

struct TCheckBoxInfo {
  TCheckBox Box;
  std::string_view Name;
  std::string_view Caption;
  std::string_view Option;
  std::string_view Help;
};

// In the order of TCheckBox; all three start unchecked.
inline constexpr std::array<TCheckBoxInfo, 3> CheckBoxes{{
    {TCheckBox::Aging, "Cb_aging", "activate aging", "aging", "solid cells older than the death age melt"},
    {TCheckBox::RandomSeed, "Cb_rand", "random seed", "random-seed", "a new setup starts from four random seeds"},
    {TCheckBox::JustTheField, "Cb_Field", "just the field", "field", "the picture shows the potential alone"},
}};

constexpr const TFieldInfo& Info(TField field) { return Fields[static_cast<std::size_t>(field)]; }
constexpr const TCheckBoxInfo& Info(TCheckBox box) { return CheckBoxes[static_cast<std::size_t>(box)]; }

// A field's default text, real fields written with the given decimal symbol.
std::string DefaultText(TField field, std::string_view decimalSymbol);
// What a field does and, for a set-up field, when it is taken.
std::string FieldHelp(TField field);
// The fields read at that moment, in the order they are read.
std::vector<TField> FieldsReadAt(TReadAt moment);

class TParameterSource {
 public:
  virtual ~TParameterSource() = default;
  virtual std::string FieldText(TField field) const = 0;
  virtual bool IsChecked(TCheckBox box) const = 0;
  // The decimal symbol of the user's regional settings: one character.
  virtual std::string DecimalSymbol() const = 0;
};

// The integer in a field (throws EConvertError).
std::int32_t ReadInteger(const TParameterSource& source, TField field);
// The real in a field, kept as a double (throws EConvertError, or EOverflow
// when the value does not fit a double).
double ReadReal(const TParameterSource& source, TField field);

// A parameter set held in memory, starting from the defaults.
class TFieldTexts : public TParameterSource {
 public:
  explicit TFieldTexts(std::string decimalSymbol = ",");

  std::string FieldText(TField field) const override { return FTexts[Slot(field)]; }
  bool IsChecked(TCheckBox box) const override { return FChecked[static_cast<std::size_t>(box)]; }
  std::string DecimalSymbol() const override { return FDecimalSymbol; }

  void SetText(TField field, std::string text) { FTexts[Slot(field)] = std::move(text); }
  void SetChecked(TCheckBox box, bool checked) { FChecked[static_cast<std::size_t>(box)] = checked; }

 private:
  static std::size_t Slot(TField field) { return static_cast<std::size_t>(field); }

  std::string FDecimalSymbol;
  std::array<std::string, Fields.size()> FTexts;
  std::array<bool, CheckBoxes.size()> FChecked{};
};

}  // namespace quarnel
