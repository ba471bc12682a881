// A link to the page, as anyone may type or send it: the run it asks for,
// its locks and whether it embeds the page. Each refusal is an EOptionError
// with a sentence that shows every byte; a link that is taken gives the run
// quarnel-batch's arguments give, and the page's own link of that run
// (Copy link) reads back as the same run with the same locks.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "front/option_values.h"
#include "front/run_link.h"
#include "fuzz_checks.h"

namespace quarnel::fuzz {
namespace {

void ReadTheLink(std::string_view query) {
  TRunOptions run;
  TLinkLocks locks;
  try {
    run = ReadLink(query, ".");
    locks = ReadLinkLocks(query);
    ReadLinkEmbed(query);
  } catch (const EOptionError& error) {
    RequireVisible(error.what());
    return;
  }
  // The regional decimal symbol stands only for an empty link.
  const bool empty = query.empty() || query == "?";
  Require(ReadLink(query, ",").DecimalSymbol == (empty ? std::string(",") : run.DecimalSymbol),
          "the regional decimal symbol stands for more than an empty link");

  // The batch runner's reading of the same options.
  TRunOptions asArguments;
  ApplyArguments(RunOptionTable("."), asArguments, LinkArguments(query));
  Require(SameRun(run, asArguments), "the link and its arguments are two runs");
  Require(SameRun(ReadLink(LinkQuery(LinkArguments(query)), "."), run),
          "the link written from its arguments is another run");

  // Copy link, before the set-up: a seed of its own (none would be the
  // clock's), one thread, no lattice allocated.
  TSessionOptions options = run;
  if (!options.Seed) options.Seed = 1;
  options.Threads = 1;
  const TSession session(options);
  const std::string copied = LinkQuery(session, locks);
  const TRunOptions back = ReadLink(copied, ".");
  Require(back.Seed == options.Seed && back.Columns == run.Columns && back.Rows == run.Rows &&
              back.DecimalSymbol == run.DecimalSymbol && back.Checked == run.Checked,
          "the copied link sets up another run");
  const TFieldTexts texts = SessionTexts(options);
  const TFieldTexts textsBack = SessionTexts(back);
  for (const TFieldInfo& info : Fields) {
    Require(texts.FieldText(info.Field) == textsBack.FieldText(info.Field), "the copied link has another text");
  }
  const TLinkLocks locksBack = ReadLinkLocks(copied);
  Require(locksBack.Fields == locks.Fields && locksBack.Boxes == locks.Boxes, "the copied link locks other fields");
  RequireVisible(LockNote(locks));
}

}  // namespace
}  // namespace quarnel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quarnel::fuzz::ReadTheLink(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
