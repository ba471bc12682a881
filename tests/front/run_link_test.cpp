/*
 * Checks the round trip between a run and the query of a link. ReadLink turns a query into run
 * options and LinkQuery writes one from a session or from command line arguments, while
 * ReadLinkLocks and ReadLinkEmbed take the lock and embed keys out of the same query. Links are
 * compared as whole strings in many places, so the order of keys, the escapes and the wording of
 * refusals are part of what callers can rely on. A refused link throws EOptionError, but a field's
 * text is not converted while the link is read: that fails later, in the session's step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "front/option_values.h"
#include "front/run_link.h"
#include "small_run.h"

namespace quarnel {
namespace {

TEST(RunLink, ALinkTakesTheRunOptionsByTheirCommandLineNames) {
  // "%2C" decodes to a comma, a key without a value ticks its box, and the empty pieces left by
  // "&&" are passed over. The "." handed in gives way to the symbol the link names.
  const TRunOptions run = ReadLink("?seed=7&threshold=0%2C1&aging&decimal-symbol=%2C&lattice=40x30&steps=300&"
                                   "threads=2&noise=1e+2&&",
                                   ".");
  ASSERT_TRUE(run.Seed.has_value());
  EXPECT_EQ(*run.Seed, 7u);
  EXPECT_EQ(run.Text(TField::Threshold), "0,1");
  EXPECT_EQ(run.Text(TField::Noise), "1e+2");  // a plus sign stays one
  EXPECT_FALSE(run.Text(TField::DeathAge).has_value());
  EXPECT_TRUE(run.IsChecked(TCheckBox::Aging));
  EXPECT_FALSE(run.IsChecked(TCheckBox::RandomSeed));
  EXPECT_EQ(run.DecimalSymbol, ",");
  EXPECT_EQ(run.Columns, 40);
  EXPECT_EQ(run.Rows, 30);
  EXPECT_TRUE(run.StepsGiven);
  EXPECT_EQ(run.Steps, 300);
}

TEST(RunLink, AnEmptyLinkIsTheWindowsRunWithTheGivenDecimalSymbol) {
  const TRunOptions run = ReadLink("", ",");
  EXPECT_FALSE(run.Seed.has_value());
  EXPECT_FALSE(run.StepsGiven);
  EXPECT_EQ(run.DecimalSymbol, ",");
  EXPECT_EQ(run.Columns, DefaultLatticeSide);
}

TEST(RunLink, ACopiedLinkSaysWhenItCannotRepeatTheRun) {
  TSession session(SmallRun(9, 7, 5));
  session.SetUp();
  session.Step();
  EXPECT_EQ(LinkNote(session), "");
  // The step already done ran with the earlier text, and a link holds one text for a field, so a
  // link written from here on cannot describe both parts of the run.
  session.SetText(TField::Threshold, "0.1");
  EXPECT_NE(LinkNote(session).find("does not repeat"), std::string::npos);
}

// A query has one "?" of its own, for the page's reader as for a picture's
// link read as quarnel-batch's arguments.
TEST(RunLink, AQueryHasOneQuestionMarkOfItsOwn) {
  EXPECT_EQ(ReadLink("?", ",").DecimalSymbol, ",");  // an empty link
  EXPECT_EQ(ReadLink("?seed=5", ".").Seed, 5u);
  // One leading "?" is dropped, then each key becomes an argument with "--" before it and its
  // value becomes the next argument. A second "?" therefore ends up in the name, as "--?seed",
  // which ReadLink refuses below.
  EXPECT_EQ(LinkArguments("?seed=5"), (std::vector<std::string>{"--seed", "5"}));
  EXPECT_EQ(LinkArguments("??seed=5"), (std::vector<std::string>{"--?seed", "5"}));
  try {
    ReadLink("??seed=5", ".");
    // Reached when nothing was thrown; without it a link that is wrongly accepted would pass the
    // test unnoticed.
    ADD_FAILURE() << "??seed=5 was taken";
  } catch (const EOptionError& error) {
    EXPECT_STREQ(error.what(), "The page takes no option --?seed");
  }
}

// A link shared across countries means the same run: its numbers are read
// with "." unless it names its decimal symbol, whatever the browser's.
TEST(RunLink, ALinksNumbersAreReadWithADotUnlessItNamesItsSymbol) {
  EXPECT_EQ(ReadLink("?seed=5&threshold=0.05", ",").DecimalSymbol, ".");
  // The comma handed in counts for an empty link alone: a seed is enough to make the link a run of
  // its own, read with ".".
  EXPECT_EQ(ReadLink("?seed=5", ",").DecimalSymbol, ".");
  EXPECT_EQ(ReadLink("?threshold=0%2C05&decimal-symbol=%2C", ".").DecimalSymbol, ",");
}

TEST(RunLink, ARefusedLinkSaysWhatQuarnelBatchSaysOfTheSameValue) {
  // Each query stands with the start of its refusal. A bad escape is quoted from its "%" on, at
  // most three characters, so "40%" gives '%' and "%ZZ" gives '%ZZ'. A very long name is cut: of
  // 100000 letters 38 are kept, which with the two dashes makes 40 characters before the ellipsis.
  // A backslash is doubled in the quote, so that a typed "\x00" cannot be mistaken for a NUL shown
  // as one.
  const std::pair<std::string, std::string> cases[] = {
      {"seed=-1", "--seed wants a whole number from 0 to 2^64-1, not '-1'"},
      {"seed", "--seed needs a value"},
      {"steps=ten", "--steps wants a count of steps, not 'ten'"},
      {"lattice=0x5", "--lattice wants COLSxROWS, each from 1 to 10000, not '0x5'"},
      {"decimal-symbol=5", "--decimal-symbol cannot be a digit, a sign, a blank or an exponent letter: '5'"},
      {"threads=abc", "--threads wants a number from 1 to 256, not 'abc'"},
      {"aging=0", "--aging takes no value"},
      {"dump=x", "The page takes no option --dump"},
      {"noise=40%", "the link has a \"%\" that is not followed by two hexadecimal digits: '%'"},
      {"threshold=%ZZ", "the link has a \"%\" that is not followed by two hexadecimal digits: '%ZZ'"},
      {std::string(100000, 'a'), "The page takes no option --" + std::string(38, 'a') + "…"},
      // Every byte of what the link says is in sight: a NUL cuts no message
      // short (the page's box shows it), a line break splits none.
      {"seed=%00", "--seed wants a whole number from 0 to 2^64-1, not '\\x00'"},
      {"steps=1%0A2", "--steps wants a count of steps, not '1\\x0a2'"},
      {"lattice=5x5%00", "--lattice wants COLSxROWS, each from 1 to 10000, not '5x5\\x00'"},
      {"decimal-symbol=%5C%5C", "--decimal-symbol wants one character, not '\\\\'"},
      {"%00=1", "The page takes no option --\\x00"},
      {"dump%0D%0A=x", "The page takes no option --dump\\x0d\\x0a"},
      {"noise=40%\x01", "the link has a \"%\" that is not followed by two hexadecimal digits: '%\\x01'"},
      {"preset=%7F", "--preset wants one of"},
  };
  for (const auto& [query, message] : cases) {
    try {
      ReadLink(query, ".");
      ADD_FAILURE() << query << " was taken";
    } catch (const EOptionError& error) {
      // Just the beginning is compared, because the refusal of a preset goes on with the choices
      // there are. The query is cut to 40 characters to keep a failure of the very long one
      // readable.
      EXPECT_EQ(std::string(error.what()).substr(0, message.size()), message) << query.substr(0, 40);
      // The length 5 is needed: the set begins with a NUL, and without a length the string would
      // end there and hold nothing to look for.
      EXPECT_EQ(std::string(error.what()).find_first_of(std::string("\0\n\r\x01\x7f", 5)), std::string::npos);
    }
  }
}

// A text the link brings is the field's as it is; where it does not
// convert, the run's failure quotes it with every byte in sight.
TEST(RunLink, ALinksTextThatDoesNotConvertIsQuotedVisiblyWhereTheRunFails) {
  TSessionOptions options = ReadLink("?seed=3&lattice=9x7&threshold=%00&steps=3", ".");
  // Built by count and character, since a string made from the literal "\0" would be empty and not
  // one byte long.
  EXPECT_EQ(options.Text(TField::Threshold), std::string(1, '\0'));
  options.Threads = 1;
  TSession session(options);
  // SetUp stands outside the try block: the text is converted in the step, and an exception from
  // the set-up would fail the test.
  session.SetUp();
  try {
    session.Step();
    ADD_FAILURE() << "the step ran";
  } catch (const EConvertError& error) {
    EXPECT_STREQ(error.what(), "'\\x00' is not a valid floating point value");
  }
}

TEST(RunLink, TheLinkOfASessionReadsBackAsItsRun) {
  TSessionOptions options = SmallRun(12, 9, 4242);
  options.DecimalSymbol = ",";
  options.WithPicture = false;
  TSession session(options);
  session.SetChecked(TCheckBox::JustTheField, true);
  session.SetUp();
  for (int i = 0; i < 3; ++i) session.Step();
  // Any text goes into a link, whether it converts or not.
  session.SetText(TField::Threshold, "0,1 & more=?");
  const std::string query = LinkQuery(session);
  // The comma stays as it is, while the blank, "&", "=" and "?" are escaped, as they would
  // otherwise split or end the value. The steps are the three done above, not an option that was
  // set, and neither the thread count nor WithPicture gets a key.
  EXPECT_EQ(query,
            "seed=4242&threshold=0,1%20%26%20more%3D%3F&field&decimal-symbol=,&lattice=12x9&steps=3");
  // The symbol handed in differs from the session's, so a link that lost its decimal-symbol would
  // show up below.
  const TRunOptions run = ReadLink(query, ".");
  EXPECT_EQ(run.Seed, options.Seed);
  EXPECT_EQ(run.Text(TField::Threshold), "0,1 & more=?");
  EXPECT_TRUE(run.IsChecked(TCheckBox::JustTheField));
  EXPECT_EQ(run.DecimalSymbol, ",");
  EXPECT_EQ(std::make_pair(run.Columns, run.Rows), std::make_pair(12, 9));
  EXPECT_EQ(run.Steps, 3);
}

TEST(RunLink, TheLinkOfQuarnelBatchsArgumentsReadsBackAsTheirRun) {
  const std::vector<std::string> arguments{"--steps", "300",  "--threshold", "0,1 & more", "--aging", "--decimal-symbol",
                                           ",",       "--seed", "5",         "--threads",  "1",       "--lattice",
                                           "31x21"};
  // The keys keep the order of the arguments. "--threads 1" is left out of the link, which is why
  // Threads has no value after reading back.
  const std::string query = LinkQuery(arguments);
  EXPECT_EQ(query, "steps=300&threshold=0,1%20%26%20more&aging&decimal-symbol=,&seed=5&lattice=31x21");
  const TRunOptions run = ReadLink(query, ".");
  EXPECT_EQ(run.Steps, 300);
  EXPECT_EQ(run.Text(TField::Threshold), "0,1 & more");
  EXPECT_TRUE(run.IsChecked(TCheckBox::Aging));
  EXPECT_EQ(run.DecimalSymbol, ",");
  EXPECT_EQ(run.Seed, 5u);
  EXPECT_FALSE(run.Threads.has_value());
  EXPECT_EQ(std::pair(run.Columns, run.Rows), std::pair(31, 21));
}

TEST(RunLink, ALinkLocksFieldsAndBoxesByTheirNames) {
  // Locks go by names such as E_thresh, not by the link's option names: "threshold" is refused
  // further down. The empty name between the two commas is skipped.
  const TLinkLocks some = ReadLinkLocks("?seed=3&lock=E_thresh,Cb_aging,,E_noise&steps=5");
  EXPECT_TRUE(some.Fields[static_cast<std::size_t>(TField::Threshold)]);
  EXPECT_TRUE(some.Fields[static_cast<std::size_t>(TField::Noise)]);
  EXPECT_FALSE(some.Fields[static_cast<std::size_t>(TField::Multiplier)]);
  EXPECT_TRUE(some.Boxes[static_cast<std::size_t>(TCheckBox::Aging)]);
  EXPECT_FALSE(some.Boxes[static_cast<std::size_t>(TCheckBox::JustTheField)]);
  // The note lists fields before boxes, whatever the order in the link: E_noise came last there,
  // yet the noise amplitude stands before the aging box.
  EXPECT_EQ(LockNote(some), "Locked by the link: undercooling threshold, noise amplitude, activate aging.");
  // The run's own options are read past the lock.
  EXPECT_EQ(ReadLink("?seed=3&lock=E_thresh,Cb_aging,,E_noise&steps=5", ".").Steps, 5);

  const TLinkLocks all = ReadLinkLocks("lock=all");
  // Comparing the count with the size of the table keeps "all" complete when a field is added.
  EXPECT_EQ(std::count(all.Fields.begin(), all.Fields.end(), true), static_cast<long>(Fields.size()));
  EXPECT_EQ(std::count(all.Boxes.begin(), all.Boxes.end(), true), static_cast<long>(CheckBoxes.size()));
  EXPECT_EQ(LockNote(ReadLinkLocks("seed=3")), "");

  const std::pair<std::string, std::string> refused[] = {
      {"lock", "--lock needs a value"},
      {"lock=E_thresh,threshold", "The link locks 'threshold', which is no field of the page: it locks fields by "
                                  "their names, as E_thresh, or all"},
      {"lock=%00", "The link locks '\\x00', which is no field of the page: it locks fields by their names, as "
                   "E_thresh, or all"},
  };
  for (const auto& [query, message] : refused) {
    try {
      ReadLinkLocks(query);
      ADD_FAILURE() << query << " was taken";
    } catch (const EOptionError& error) {
      EXPECT_EQ(error.what(), message);
    }
  }
}

TEST(RunLink, AnEmbeddedPageIsAskedForByItsLinkAndSnippet) {
  // A link without the key counts as "embed=0"; a value other than 1 or 0 throws instead of being
  // taken as false.
  EXPECT_TRUE(ReadLinkEmbed("?seed=3&embed=1"));
  EXPECT_FALSE(ReadLinkEmbed("?seed=3&embed=0"));
  EXPECT_FALSE(ReadLinkEmbed("?seed=3"));
  EXPECT_EQ(ReadLink("?seed=3&embed=1&steps=4", ".").Steps, 4);
  EXPECT_THROW(ReadLinkEmbed("embed=yes"), EOptionError);
  try {
    ReadLinkEmbed("embed=1%09");
    ADD_FAILURE() << "embed=1%09 was taken";
  } catch (const EOptionError& error) {
    EXPECT_STREQ(error.what(), "--embed wants 1 or 0, not '1\\x09'");
  }
  // The address goes into an HTML attribute, so each "&" in it becomes "&amp;", the one before the
  // added embed=1 too.
  EXPECT_EQ(EmbedSnippet("https://example.org/q/?seed=3&steps=4"),
            "<iframe src=\"https://example.org/q/?seed=3&amp;steps=4&amp;embed=1\" width=\"560\" height=\"360\" "
            "style=\"border: 0\" title=\"Quarnel\"></iframe>");
}

// A teacher's link keeps its locks when a student copies the run's link.
TEST(RunLink, TheLinkOfALockedSessionLocksAsItsOwnDid) {
  TSession session(SmallRun(9, 7, 5));
  session.SetUp();
  for (const std::string query : {"lock=E_noise,E_thresh", "lock=all", "lock=Cb_Field"}) {
    const TLinkLocks locks = ReadLinkLocks(query);
    const std::string link = LinkQuery(session, locks);
    // The locks are compared through their note, so a link may name them in another order than the
    // one it came from.
    EXPECT_EQ(LockNote(ReadLinkLocks(link)), LockNote(locks)) << query;
  }
  // Names are written in a fixed order, not the order read: E_noise,E_thresh comes back as
  // E_thresh,E_noise. The "&" on both sides makes sure that the list ends there and that nothing
  // else was locked.
  EXPECT_NE(LinkQuery(session, ReadLinkLocks("lock=E_noise,E_thresh")).find("&lock=E_thresh,E_noise&"),
            std::string::npos);
  EXPECT_NE(LinkQuery(session, ReadLinkLocks("lock=all")).find("&lock=all&"), std::string::npos);
  EXPECT_EQ(LinkQuery(session).find("lock"), std::string::npos);
}

// A preset or a dropped picture opened from a teacher's link keeps what it
// locks: the locked texts and boxes as the page has them, the rest the
// new link's.
TEST(RunLink, ALinkOpenedInPlaceOfALockedOneKeepsTheLockedValues) {
  struct TCase {
    const char* Lock;
    // The symbol of the session on the page, which the opened link need not share.
    const char* DecimalSymbol;
    const char* Opened;
    const char* Expected;
  };
  // In the second case the link's threshold=0.06 is dropped, and the page's 0.1 and its ticked
  // aging box are put after the link's other keys, with the lock last. A locked box that is not
  // ticked adds no key of its own, as Cb_Field shows. In the last two cases the page holds "0,1":
  // it is rewritten as 0.1 for a link read with a dot, and stays 0,1 for one that names the comma.
  const TCase cases[] = {
      {"", ".", "decimal-symbol=.&seed=7&threshold=0.06&steps=300",
       "decimal-symbol=.&seed=7&threshold=0.06&steps=300"},
      {"lock=E_thresh,Cb_aging", ".", "decimal-symbol=.&seed=7&threshold=0.06&steps=300",
       "decimal-symbol=.&seed=7&steps=300&threshold=0.1&aging&lock=E_thresh,Cb_aging"},
      {"lock=Cb_aging", ".", "?decimal-symbol=.&seed=7&aging&death-age=20&steps=60",
       "decimal-symbol=.&seed=7&death-age=20&steps=60&aging&lock=Cb_aging"},
      {"lock=Cb_Field", ".", "seed=7&aging&steps=60", "seed=7&aging&steps=60&lock=Cb_Field"},
      // The page's comma, the new link's dot.
      {"lock=E_thresh", ",", "seed=21&threshold=0.2&steps=33", "seed=21&steps=33&threshold=0.1&lock=E_thresh"},
      {"lock=E_thresh", ",", "seed=21&decimal-symbol=,&steps=33",
       "seed=21&decimal-symbol=,&steps=33&threshold=0,1&lock=E_thresh"},
  };
  for (const TCase& c : cases) {
    TSessionOptions options = SmallRun(9, 7, 5);
    options.DecimalSymbol = c.DecimalSymbol;
    TSession session(options);
    // The text has to use the session's own symbol, so it is put together from the case: "0.1" or
    // "0,1".
    session.SetText(TField::Threshold, std::string("0") + c.DecimalSymbol + "1");
    session.SetChecked(TCheckBox::Aging, true);
    session.SetUp();
    EXPECT_EQ(LockedLinkQuery(c.Opened, session, ReadLinkLocks(c.Lock)), c.Expected) << c.Lock << " " << c.Opened;
  }
}

}  // namespace
}  // namespace quarnel
