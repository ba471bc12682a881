#pragma once
// An option among the arguments, as quarnel-batch and quarnel-sweep read
// it: "--name VALUE", "--name=VALUE", or a switch alone.
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace quarnel::batch {

struct TOptionArgument {
  std::string_view Name;
  std::optional<std::string_view> InlineValue;  // given after "="
};

// "--name=value" apart at its first "="; any other argument is a name alone.
TOptionArgument SplitOptionArgument(std::string_view argument);

// The value of the option at args[at]: the one given after "=", else the
// next argument (at then moves on to it); none for a switch. Values are
// taken as they stand, also when they start with "-": a negative death age
// is a text like any other. Throws EOptionError where a switch was given a
// value or another option none.
std::string_view TakeOptionValue(std::span<const std::string_view> args, std::size_t& at,
                                 const TOptionArgument& argument, bool isSwitch);

}  // namespace quarnel::batch
