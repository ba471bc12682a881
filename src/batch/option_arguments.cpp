/*
 * Splits an option from its inline value, then settles which text is its value, moving at only
 * when the next argument is used.
 */
#include "batch/option_arguments.h"

#include "front/run_options.h"

namespace quarnel::batch {

TOptionArgument SplitOptionArgument(std::string_view argument) {
  if (argument.starts_with("--")) {
    if (const std::size_t equals = argument.find('='); equals != std::string_view::npos) {
      return {argument.substr(0, equals), argument.substr(equals + 1)};
    }
  }
  return {argument, std::nullopt};
}

std::string_view TakeOptionValue(std::span<const std::string_view> args, std::size_t& at,
                                 const TOptionArgument& argument, bool isSwitch) {
  // Has to come first: it throws when the value is missing, before args[++at] would read past the
  // end.
  CheckValueGiven(argument.Name, isSwitch, argument.InlineValue || (!isSwitch && at + 1 < args.size()));
  if (argument.InlineValue) return *argument.InlineValue;
  return isSwitch ? std::string_view{} : args[++at];
}

}  // namespace quarnel::batch
