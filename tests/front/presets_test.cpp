/*
 * Checks that a preset means the same run whichever way it is started. Its arguments are applied
 * as the batch runner does it, turned into a link and read back, and made into options for the
 * window; seed, texts and boxes must then agree. The decimal symbol is the one intended
 * difference: batch and link switch to ".", while the window keeps its own and gets its numbers
 * rewritten.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "front/option_values.h"
#include "front/presets.h"
#include "front/run_link.h"

namespace quarnel {
namespace {

// Every preset is a run: quarnel-batch's --preset, the page's link and the
// window's form all set up the same one.
TEST(Presets, EachIsOneRunForTheBatchRunnerTheLinkAndTheWindow) {
  // A comma is given everywhere, so that the "." found in batch and link below can only come from
  // the preset.
  const std::vector<TRunOption> table = RunOptionTable(",");
  std::set<std::string> names;
  for (const TPreset& preset : Presets) {
    // insert reports false for a name already in the set, so two presets sharing a name fail here.
    EXPECT_TRUE(names.insert(std::string(preset.Name)).second) << preset.Name;
    TRunOptions batch;
    batch.DecimalSymbol = ",";
    ApplyArguments(table, batch, {"--preset", std::string(preset.Name)});
    const TRunOptions link = ReadLink(LinkQuery(PresetArguments(preset)), ",");
    const TRunOptions window = PresetRun(preset, ",");
    ASSERT_TRUE(batch.Seed.has_value());
    EXPECT_EQ(link.Seed, batch.Seed);
    EXPECT_EQ(window.Seed, batch.Seed);
    EXPECT_EQ(link.Steps, batch.Steps);
    EXPECT_EQ(batch.DecimalSymbol, ".");
    EXPECT_EQ(link.DecimalSymbol, ".");
    for (const TFieldInfo& info : Fields) {
      EXPECT_EQ(link.Text(info.Field), batch.Text(info.Field)) << preset.Name;
      // A field the preset leaves alone has no text, and is compared as an empty one.
      std::string windowText = batch.Text(info.Field).value_or("");
      // Only real numbers have a decimal symbol to swap: "0.05" is expected as "0,05" in the
      // window, and whole numbers stay as they are.
      if (info.Kind == TFieldKind::Real && windowText.find('.') != std::string::npos) {
        windowText.replace(windowText.find('.'), 1, ",");
      }
      EXPECT_EQ(window.Text(info.Field).value_or(""), windowText) << preset.Name;
    }
    EXPECT_EQ(link.Checked, batch.Checked);
    EXPECT_EQ(window.Checked, batch.Checked);
    EXPECT_FALSE(preset.Look.empty());
  }
}

TEST(Presets, OptionsAfterAPresetChangeItAndAnUnknownOneIsRefused) {
  const std::vector<TRunOption> table = RunOptionTable(".");
  TRunOptions run;
  // Arguments apply in order, so the later ones win over the preset's; the seed 7 expected below
  // is the preset's, as no argument names one.
  ApplyArguments(table, run, {"--preset", "thin-branches", "--threshold", "0.1", "--steps", "5"});
  EXPECT_EQ(run.Text(TField::Threshold), "0.1");
  EXPECT_EQ(run.Steps, 5);
  EXPECT_EQ(run.Seed, 7u);
  try {
    ApplyArguments(table, run, {"--preset", "snowflake"});
    ADD_FAILURE() << "an unknown preset was taken";
  } catch (const EOptionError& error) {
    EXPECT_EQ(std::string(error.what()),
              "--preset wants one of dendrite, compact, thin-branches, no-noise, noisy, aging, four-seeds, not "
              "'snowflake'");
  }
}

}  // namespace
}  // namespace quarnel
