#pragma once
// The parameter set: the window's eight fields and three check boxes. The
// model reads them through TParameterSource at the moment it needs a value,
// afresh every time, so a text that does not convert fails right there.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quarnel {

enum class TField { E_iterate, E_diffEff, E_interEff, E_death, E_thresh, E_interf, E_noise, E_multi };
enum class TCheckBox { Cb_aging, Cb_rand, Cb_Field };

constexpr std::array<TField, 8> AllFields{TField::E_iterate, TField::E_diffEff, TField::E_interEff,
                                          TField::E_death,   TField::E_thresh,  TField::E_interf,
                                          TField::E_noise,   TField::E_multi};

class TParameterSource {
 public:
  virtual ~TParameterSource() = default;
  virtual std::string FieldText(TField field) const = 0;
  virtual bool IsChecked(TCheckBox box) const = 0;
  // The decimal symbol of the user's regional settings: one character.
  virtual std::string DecimalSymbol() const = 0;
};

// A field's text before the user touches it; real fields are written with
// the given decimal symbol.
std::string DefaultText(TField field, std::string_view decimalSymbol);

// The field and check box names as the window calls them.
std::string_view FieldName(TField field);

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
  std::array<std::string, AllFields.size()> FTexts;
  std::array<bool, 3> FChecked{};
};

}  // namespace quarnel
