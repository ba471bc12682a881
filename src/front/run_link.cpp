/*
 * Writes a session or a list of arguments as a link's query and reads such a query back. The
 * readers all go through ForEachPart, which splits and decodes, and each picks its parts by name:
 * the run options for ReadLink and LinkArguments, lock and embed for their own readers.
 * LockedLinkQuery joins both directions: it takes a link apart into arguments, puts the session's
 * locked values in place of the link's and writes the list again. What cannot be read is refused
 * with EOptionError.
 */
#include "front/run_link.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "front/html_text.h"
#include "front/option_values.h"
#include "front/presets.h"
#include "model/escaped_text.h"

namespace quarnel {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// %XX escapes undone; a "+" is a plus sign, as the page writes a blank %20.
std::string Decoded(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      decoded += text[i];
      continue;
    }
    // A missing character counts as -1 like a wrong one, so a text ending in "%4" is refused and
    // not read past its end. "%2C" gives 2 and 12, byte 44, a comma.
    const int high = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
    const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
    if (high < 0 || low < 0) {
      throw EOptionError("the link has a \"%\" that is not followed by two hexadecimal digits: " +
                         QuotedText(text.substr(i, 3)));
    }
    decoded += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return decoded;
}

// As a browser's encodeURIComponent writes it, the decimal comma kept.
std::string Encoded(std::string_view text) {
  static constexpr std::string_view Plain = "-_.!~*'(),";
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : text) {
    // A char may be negative, which isalnum must not be given and which would index Hex out of
    // bounds after the shift. A blank, byte 32, becomes "%20".
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) != 0 || Plain.find(c) != std::string_view::npos) {
      encoded += c;
    } else {
      encoded += '%';
      encoded += Hex[byte >> 4];
      encoded += Hex[byte & 15];
    }
  }
  return encoded;
}

// A name or value that cannot be taken is shown cut short, every byte in
// sight.
std::string Shortened(std::string_view text) {
  // The limit counts bytes before escaping, so the cut never falls inside an escape, though the
  // shown text can be longer than 40.
  constexpr std::size_t Longest = 40;
  return text.size() <= Longest ? EscapedText(text) : EscapedText(text.substr(0, Longest)) + "…";
}

// The page's own names, which are no run options.
constexpr std::string_view LockName = "--lock";
constexpr std::string_view EmbedName = "--embed";
constexpr std::string_view AllLocked = "all";

// Each name=value of a query (with or without its "?"), both decoded, the
// name as an option's ("--seed"); a name without "=" has no value.
template <class TTake>
void ForEachPart(std::string_view query, TTake take) {
  if (query.starts_with('?')) query.remove_prefix(1);
  while (!query.empty()) {
    // Parts are split before they are decoded, so an "&" or "=" written as an escape stays inside
    // its name or value.
    const std::size_t end = query.find('&');
    const std::string_view part = query.substr(0, end);
    // At the last part end is npos, and end + 1 would wrap to 0 and read the same part for ever.
    query = end == std::string_view::npos ? std::string_view{} : query.substr(end + 1);
    if (part.empty()) continue;
    // Only the first "=" separates; later ones belong to the value.
    const std::size_t equals = part.find('=');
    take("--" + Decoded(part.substr(0, equals)),
         equals == std::string_view::npos ? std::nullopt : std::optional(Decoded(part.substr(equals + 1))));
  }
}

// The value of lock= for the locks: "all" or the names in the form's order.
std::string LockValue(const TLinkLocks& locks) {
  // The short form needs every field and every box locked. With no lock at all the value is empty,
  // by which the callers know to leave lock= out.
  const auto locked = [](bool lock) { return lock; };
  if (std::all_of(locks.Fields.begin(), locks.Fields.end(), locked) &&
      std::all_of(locks.Boxes.begin(), locks.Boxes.end(), locked)) {
    return std::string(AllLocked);
  }
  std::string value;
  for (const TFieldInfo& info : Fields) {
    if (locks.Fields[static_cast<std::size_t>(info.Field)]) value += (value.empty() ? "" : ",") + std::string(info.Name);
  }
  for (const TCheckBoxInfo& info : CheckBoxes) {
    if (locks.Boxes[static_cast<std::size_t>(info.Box)]) value += (value.empty() ? "" : ",") + std::string(info.Name);
  }
  return value;
}

}  // namespace

TRunOptions ReadLink(std::string_view query, std::string_view decimalSymbol) {
  const std::vector<TRunOption> table = RunOptionTable(".");
  TRunOptions options;
  // One "?" is the query's own, as ForEachPart reads it.
  options.DecimalSymbol = query.empty() || query == "?" ? std::string(decimalSymbol) : std::string(".");
  ForEachPart(query, [&](const std::string& name, std::optional<std::string> value) {
    if (name == LockName || name == EmbedName) return;
    const TRunOption* option = FindRunOption(table, name);
    if (option == nullptr) throw EOptionError("The page takes no option " + Shortened(name));
    CheckValueGiven(name, option->Value.empty(), value.has_value());
    option->Take(options, value.value_or(std::string()));
  });
  return options;
}

// Gives a flat list without checking names against the option table: "seed=7&aging" becomes
// --seed, 7, --aging. A flag adds one entry and an option with a value two, which the walk in
// LockedLinkQuery relies on.
std::vector<std::string> LinkArguments(std::string_view query) {
  std::vector<std::string> arguments;
  ForEachPart(query, [&](const std::string& name, const std::optional<std::string>& value) {
    if (name == LockName || name == EmbedName) return;
    arguments.push_back(name);
    if (value) arguments.push_back(*value);
  });
  return arguments;
}

// Locks only add up: neither a later name nor a second lock= part takes one back.
TLinkLocks ReadLinkLocks(std::string_view query) {
  TLinkLocks locks;
  ForEachPart(query, [&](const std::string& name, const std::optional<std::string>& value) {
    if (name != LockName) return;
    CheckValueGiven(name, false, value.has_value());
    std::string_view names = *value;
    while (!names.empty()) {
      const std::size_t end = names.find(',');
      const std::string_view lockName = names.substr(0, end);
      names = end == std::string_view::npos ? std::string_view{} : names.substr(end + 1);
      if (lockName.empty()) continue;
      if (lockName == AllLocked) {
        locks.Fields.fill(true);
        locks.Boxes.fill(true);
        // The names after "all" are still read, so an unknown one among them is refused all the
        // same.
        continue;
      }
      const auto field =
          std::find_if(Fields.begin(), Fields.end(), [&](const TFieldInfo& info) { return info.Name == lockName; });
      const auto box = std::find_if(CheckBoxes.begin(), CheckBoxes.end(),
                                    [&](const TCheckBoxInfo& info) { return info.Name == lockName; });
      if (field != Fields.end()) {
        locks.Fields[static_cast<std::size_t>(field->Field)] = true;
      } else if (box != CheckBoxes.end()) {
        locks.Boxes[static_cast<std::size_t>(box->Box)] = true;
      } else {
        throw EOptionError("The link locks '" + Shortened(lockName) +
                           "', which is no field of the page: it locks fields by their names, as E_thresh, or all");
      }
    }
  });
  return locks;
}

bool ReadLinkEmbed(std::string_view query) {
  // Stays false without an embed part; where there are several, the last one decides.
  bool embed = false;
  ForEachPart(query, [&](const std::string& name, const std::optional<std::string>& value) {
    if (name != EmbedName) return;
    CheckValueGiven(name, false, value.has_value());
    if (*value != "0" && *value != "1") throw EOptionError("--embed wants 1 or 0, not '" + Shortened(*value) + "'");
    embed = *value == "1";
  });
  return embed;
}

std::string EmbedSnippet(std::string_view link) {
  std::string source(link);
  // Added before the escaping, so that the new "&" passes through HtmlEscaped with the rest of the
  // link.
  source += source.find('?') == std::string::npos ? "?embed=1" : "&embed=1";
  return "<iframe src=\"" + HtmlEscaped(source) + "\" width=\"560\" height=\"360\" style=\"border: 0\" title=\"Quarnel\"></iframe>";
}

std::string LockNote(const TLinkLocks& locks) {
  std::string names;
  // Captions carry the form's punctuation, so trailing colons and blanks are cut before the names
  // are joined into a sentence.
  const auto add = [&names](std::string_view caption) {
    while (!caption.empty() && (caption.back() == ':' || caption.back() == ' ')) caption.remove_suffix(1);
    names += (names.empty() ? "" : ", ") + std::string(caption);
  };
  for (const TFieldInfo& info : Fields) {
    if (locks.Fields[static_cast<std::size_t>(info.Field)]) add(info.Caption);
  }
  for (const TCheckBoxInfo& info : CheckBoxes) {
    if (locks.Boxes[static_cast<std::size_t>(info.Box)]) add(info.Caption);
  }
  return names.empty() ? std::string() : "Locked by the link: " + names + ".";
}

std::string LinkNote(const TSession& session) {
  if (session.EditedSinceSetUp()) {
    return "The texts changed during this run: the link sets it up with the texts as they are now and does not "
           "repeat the way the run went.";
  }
  // Only an earlier failure needs a note. After a failure at the last step LinkQuery counts that
  // step in, and the link does repeat the run.
  if (session.FailedStep() == TSession::TFailedStep::Earlier) {
    return "A step of this run failed and the run went on from what it left: the link sets the run up and does not "
           "repeat the way it went.";
  }
  return {};
}

std::string LinkQuery(const TSession& session, const TLinkLocks& locks) {
  const TFieldTexts& texts = session.Texts();
  std::string query = "seed=" + std::to_string(session.SetupSeed());
  for (const TFieldInfo& info : Fields) {
    const std::string text = texts.FieldText(info.Field);
    // The default is compared in the session's own decimal symbol, so a default written with a
    // comma is not taken for a changed text.
    if (text != DefaultText(info.Field, texts.DecimalSymbol())) {
      query += "&" + std::string(info.Option) + "=" + Encoded(text);
    }
  }
  for (const TCheckBoxInfo& info : CheckBoxes) {
    if (texts.IsChecked(info.Box)) query += "&" + std::string(info.Option);
  }
  // Written even when it is ".", since the field texts above stand in the link just as the session
  // spells them.
  query += "&decimal-symbol=" + Encoded(texts.DecimalSymbol());
  const TSimulation& simulation = session.Simulation();
  // An existing lattice gives its real size; before there is one, the size in the options has to
  // do.
  const std::int32_t columns = session.LatticeExists() ? simulation.ColCount() : session.Options().Columns;
  const std::int32_t rows = session.LatticeExists() ? simulation.RowCount() : session.Options().Rows;
  if (columns != DefaultLatticeSide || rows != DefaultLatticeSide) {
    query += "&lattice=" + std::to_string(columns) + "x" + std::to_string(rows);
  }
  const std::string locked = LockValue(locks);
  if (!locked.empty()) query += "&lock=" + Encoded(locked);
  // Right after a failed step, to that step: the run fails there again and
  // ends where this one did.
  const bool toFailedStep = session.FailedStep() == TSession::TFailedStep::Last;
  // Widened to 64 bits first, so adding 1 cannot overflow at the largest step count. With a
  // StepCount of 12 and the last step failed, the link says steps=13.
  return query + "&steps=" + std::to_string(std::int64_t{simulation.StepCount} + (toFailedStep ? 1 : 0));
}

std::string LockedLinkQuery(std::string_view query, const TSession& session, const TLinkLocks& locks) {
  const std::string locked = LockValue(locks);
  // Without locks the query comes back untouched, its "?" included; with locks it is rebuilt
  // without one.
  if (locked.empty()) return std::string(query);
  if (query.starts_with('?')) query.remove_prefix(1);
  // The locked texts as the session has them, written with the link's
  // decimal symbol, as the link's own numbers are.
  TRunOptions kept;
  kept.DecimalSymbol = session.Texts().DecimalSymbol();
  for (const TFieldInfo& info : Fields) {
    if (locks.Fields[static_cast<std::size_t>(info.Field)]) kept.Text(info.Field) = session.Texts().FieldText(info.Field);
  }
  // One link has one decimal symbol, so a locked "0,06" from the session must become "0.06" in a
  // link that uses ".". ReadLink also throws here for an option the page does not know, before the
  // list is taken apart.
  kept = InDecimalSymbol(std::move(kept), ReadLink(query, ".").DecimalSymbol);
  // The link's options but those the locks hold, then theirs.
  const auto isLocked = [&locks](std::string_view option) {
    return std::any_of(Fields.begin(), Fields.end(),
                       [&](const TFieldInfo& info) {
                         return locks.Fields[static_cast<std::size_t>(info.Field)] && option == info.Option;
                       }) ||
           std::any_of(CheckBoxes.begin(), CheckBoxes.end(), [&](const TCheckBoxInfo& info) {
             return locks.Boxes[static_cast<std::size_t>(info.Box)] && option == info.Option;
           });
  };
  const std::vector<TRunOption> table = RunOptionTable(".");
  const std::vector<std::string> arguments = LinkArguments(query);
  std::vector<std::string> taken;
  for (std::size_t a = 0; a < arguments.size();) {
    const TRunOption* option = FindRunOption(table, arguments[a]);
    // A flag spans one entry, other options two, and the minimum keeps the range inside the list:
    // for --seed 7 --aging the ranges end at 2 and 3.
    const std::size_t end = std::min(a + (option != nullptr && option->Value.empty() ? 1 : 2), arguments.size());
    const auto from = arguments.begin() + static_cast<std::ptrdiff_t>(a);
    // Drops the "--" that ForEachPart put in front, as info.Option is spelled without it.
    if (!isLocked(std::string_view(arguments[a]).substr(2))) {
      taken.insert(taken.end(), from, from + static_cast<std::ptrdiff_t>(end - a));
    }
    a = end;
  }
  // The link's own values for locked fields were left out above, so each appears once, with the
  // session's text. Unlocked fields have no text in kept and are passed over.
  for (const TFieldInfo& info : Fields) {
    if (!kept.Text(info.Field)) continue;
    taken.push_back("--" + std::string(info.Option));
    taken.push_back(*kept.Text(info.Field));
  }
  for (const TCheckBoxInfo& info : CheckBoxes) {
    // A flag can only switch a box on. A locked box that is not checked is told by its absence,
    // which holds because the link's own flag was dropped above.
    if (locks.Boxes[static_cast<std::size_t>(info.Box)] && session.Texts().IsChecked(info.Box)) {
      taken.push_back("--" + std::string(info.Option));
    }
  }
  // LinkArguments left out any lock= the link had, so this is the only one.
  return LinkQuery(taken) + "&lock=" + Encoded(locked);
}

std::string LinkQuery(const std::vector<std::string>& arguments) {
  const std::vector<TRunOption> table = RunOptionTable(".");
  std::string query;
  for (std::size_t a = 0; a < arguments.size(); ++a) {
    const std::string& name = arguments[a];
    const TRunOption* option = FindRunOption(table, name);
    const bool takesValue = option == nullptr || !option->Value.empty();
    // The value is consumed here, before --threads is skipped; otherwise its number would be read
    // as the next name. A name missing from the table counts as taking a value.
    const std::string value = takesValue && a + 1 < arguments.size() ? arguments[++a] : std::string();
    if (name == "--threads") continue;
    query += (query.empty() ? "" : "&") + name.substr(2) + (takesValue ? "=" + Encoded(value) : std::string());
  }
  return query;
}

}  // namespace quarnel
