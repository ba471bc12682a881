#pragma once
// The options that say which run: how many steps, the eight texts, the check
// boxes, the decimal symbol, the seed, the threads and the lattice. They are
// quarnel-batch's options and the names of a link to the page, read by one
// table.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "front/stop_rules.h"
#include "model/session.h"

namespace quarnel {

struct TRunOptions : TSessionOptions {
  std::int32_t Steps = 500;
  bool StepsGiven = false;
  // Rules that end the run before Steps, the first that holds.
  std::vector<TStopRule> Until;
};

struct TRunOption {
  std::string Name;   // as the command line spells it: "--seed"
  std::string Value;  // the placeholder of its value; empty for a switch
  std::string Help;   // its line of help
  // Takes a value (a switch is given none); throws EOptionError.
  std::function<void(TRunOptions&, std::string_view)> Take;
  // Part of a set-up, which a state file brings along.
  bool SetUp = false;
};

// In the order the help lists them; the help shows the fields' defaults
// with that decimal symbol. The fields and check boxes come from the
// model's tables.
std::vector<TRunOption> RunOptionTable(std::string_view decimalSymbol);

// The option of that name ("--seed"), or null.
const TRunOption* FindRunOption(const std::vector<TRunOption>& table, std::string_view name);

// A switch takes no value and any other option needs one: throws
// EOptionError where the option was given otherwise.
void CheckValueGiven(std::string_view name, bool isSwitch, bool valueGiven);

// Takes options given as arguments ("--seed", "7", "--aging"), in order,
// through the table; throws EOptionError.
void ApplyArguments(const std::vector<TRunOption>& table, TRunOptions& options,
                    const std::vector<std::string>& arguments);

}  // namespace quarnel
