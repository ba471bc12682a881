#include "front/picture_run.h"

#include "formats/picture_texts.h"
#include "front/option_values.h"
#include "front/run_link.h"
#include "front/run_options.h"
#include "model/version.h"

namespace quarnel {

namespace {

// The run; or only its set-up where the texts changed during the run, or
// where the run went on from what a failed step left, and the link no
// longer repeats it.
constexpr std::string_view RunKeyword = "Quarnel run";
constexpr std::string_view SetupKeyword = "Quarnel setup";
constexpr std::string_view FailedKeyword = "Quarnel setup after a failed step";

std::string_view Keyword(const TSession& session) {
  if (session.EditedSinceSetUp()) return SetupKeyword;
  return session.FailedStep() == TSession::TFailedStep::Earlier ? FailedKeyword : RunKeyword;
}

// Why a picture's texts cannot be replayed, by the keyword that holds them.
struct TUnrepeatable {
  std::string_view Keyword;
  std::string_view Reason;
};
constexpr TUnrepeatable Unrepeatable[] = {
    {SetupKeyword, "the texts changed during its run, which its link does not repeat"},
    {FailedKeyword, "a step of its run failed and the run went on from what that step left, which its link does not "
                    "repeat"},
};

std::vector<std::string> RunOf(const TPngTexts& texts, std::string_view name) {
  for (const auto& [keyword, text] : texts) {
    if (keyword == RunKeyword) {
      std::vector<std::string> arguments = LinkArguments(text);
      // Without a seed the run would start from the clock: another run.
      TRunOptions run;
      ApplyArguments(RunOptionTable("."), run, arguments);
      if (!run.Seed) {
        throw EOptionError(
            PictureRefusal(name, "its run names no seed, so it cannot be repeated (it would start from the clock)"));
      }
      return arguments;
    }
    for (const TUnrepeatable& unrepeatable : Unrepeatable) {
      if (keyword == unrepeatable.Keyword) throw EOptionError(PictureRefusal(name, unrepeatable.Reason));
    }
  }
  throw EOptionError(PictureRefusal(name, "it holds no run of Quarnel (a picture Quarnel saved holds its run)"));
}

}  // namespace

TPngTexts PictureRunTexts(const TSession& session) {
  return {{"Software", "Quarnel " + std::string(ProgramVersion())}, {std::string(Keyword(session)), LinkQuery(session)}};
}

std::string PictureRunComment(const TSession& session) { return TextsComment(PictureRunTexts(session)); }

std::string PictureRefusal(std::string_view name, std::string_view reason) {
  return std::string(name) + " cannot be replayed: " + std::string(reason);
}

std::vector<std::string> ReadPictureRun(TByteSource& file, std::string_view name) {
  TPngTexts texts;
  try {
    texts = PictureTexts(file);
  } catch (const EPngError& error) {
    throw EOptionError(PictureRefusal(name, error.what()));
  }
  return RunOf(texts, name);
}

std::vector<std::string> ReadPictureRun(std::string_view file, std::string_view name) {
  TMemorySource source(file);
  return ReadPictureRun(source, name);
}

}  // namespace quarnel
