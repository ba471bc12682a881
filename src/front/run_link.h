#pragma once
// A link to the page holds a run as quarnel-batch's options do, with the
// same names and values: ?seed=7&threshold=0.1&steps=300. Such a link
// repeats the run and stops at that step.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "front/run_options.h"
#include "model/session.h"

namespace quarnel {

// The run a link's query asks for (with or without its "?"). A link is read
// alike wherever it is opened: its numbers are written with "." unless it
// names another decimal symbol; an empty query keeps the given one (the
// regional settings'). Throws EOptionError with quarnel-batch's sentence
// for the first value it cannot take.
TRunOptions ReadLink(std::string_view query, std::string_view decimalSymbol);

// The run options of a link as quarnel-batch's arguments ("--seed", "7",
// "--aging"), decoded, the page's own names left out.
std::vector<std::string> LinkArguments(std::string_view query);

// The fields and check boxes a link locks, by their object names:
// lock=E_thresh,E_noise, or lock=all for every one. A teacher's task keeps
// its values: the page shows them read-only, and its links lock them too.
struct TLinkLocks {
  std::array<bool, quarnel::Fields.size()> Fields{};
  std::array<bool, quarnel::CheckBoxes.size()> Boxes{};
};
// Throws EOptionError for a name that is no field or box of the form.
TLinkLocks ReadLinkLocks(std::string_view query);
// What the page says of the locks; empty when nothing is locked.
std::string LockNote(const TLinkLocks& locks);
// The query of a link the page opens in place of its own (a preset, a
// dropped picture) while its locks hold: that link's run, but the locked
// fields and boxes as the session has them, and locked alike. Without locks,
// the query as it is.
std::string LockedLinkQuery(std::string_view query, const TSession& session, const TLinkLocks& locks);

// Whether the link asks for the page to be embedded (embed=1): the lattice,
// the chart, start / stop and the step counter alone, scaled to the frame.
bool ReadLinkEmbed(std::string_view query);
// The HTML that embeds the page of that link (a whole address) in another.
std::string EmbedSnippet(std::string_view link);

// The query (without "?") of a link to the session's set-up at its step:
// the seed, every text that differs from its default, the ticked boxes, the
// decimal symbol, a lattice other than the window's, the locks and the
// step count (right after a failed step, that step's).
std::string LinkQuery(const TSession& session, const TLinkLocks& locks = {});
// The query of a link to a run given as quarnel-batch's arguments
// ("--threshold", "0.1", "--aging", ...): each option by its name, a value
// encoded as the page writes it; the threads are the page's own.
std::string LinkQuery(const std::vector<std::string>& arguments);
// What is said where the link is copied, after "Link copied.": nothing
// while the link repeats the run, else that a text or a box changed during
// it or that it went on after a failed step.
std::string LinkNote(const TSession& session);

}  // namespace quarnel
