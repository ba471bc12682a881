#include "front/picture_run.h"

#include "formats/picture_texts.h"
#include "front/option_values.h"
#include "front/run_link.h"
#include "model/version.h"

namespace quarnel {

namespace {

// The run, or only its set-up where the texts changed during the run and
// the link no longer repeats it.
constexpr std::string_view RunKeyword = "Quarnel run";
constexpr std::string_view SetupKeyword = "Quarnel setup";

}  // namespace

TPngTexts PictureRunTexts(const TSession& session) {
  return {{"Software", "Quarnel " + std::string(ProgramVersion())},
          {std::string(session.EditedSinceSetUp() ? SetupKeyword : RunKeyword), LinkQuery(session)}};
}

std::string PictureRunComment(const TSession& session) { return TextsComment(PictureRunTexts(session)); }

std::vector<std::string> ReadPictureRun(std::string_view file, std::string_view name) {
  TPngTexts texts;
  try {
    texts = PictureTexts(file);
  } catch (const EPngError& error) {
    throw EOptionError(std::string(name) + " cannot be replayed: " + error.what());
  }
  for (const auto& [keyword, text] : texts) {
    if (keyword == RunKeyword) return LinkArguments(text);
    if (keyword == SetupKeyword) {
      throw EOptionError(std::string(name) +
                         " cannot be replayed: the texts changed during its run, which its link does not repeat");
    }
  }
  throw EOptionError(std::string(name) + " cannot be replayed: it holds no run of Quarnel (a picture Quarnel saved "
                                         "holds its run)");
}

}  // namespace quarnel
