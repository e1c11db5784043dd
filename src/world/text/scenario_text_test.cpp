/*
 * Checks how a scenario's localized text file (.GMT) is read into a ScenarioText block and how
 * tutorial step tables (.CSV) are read into a linked list. ScenarioTextFiles writes texts under
 * Localize/LOCALEN in a temporary data root and loads them in that language. Its settings and
 * groupings supply the grouping count and each grouping's first setting, which name the groupings
 * the file leaves unnamed. The cases cover section order, how lists end, the limit of 31 names,
 * failed reads and the CUSTOM folder. TutorialFiles adds a list head that its TearDown frees.
 */
#include "world/text/scenario_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/paths.h"
#include "platform/status.h"
#include "app/data_root_test_support.h"
#include "world/text/scenario_def.h"
#include "world/text/tutorial_table.h"

namespace {

class ScenarioTextFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    InitScenarioSettings(settings_);
    groupings_ = std::make_unique<ScenarioGroupings>();
    // A fresh text block for each case, so no text from an earlier load remains.
    text_ = std::make_unique<ScenarioText>();
  }
  void TearDown() override { ClearScenarioSettings(settings_); }
  void Write(const std::string& name, const std::string& text) const {
    // Localize/LOCALEN/ is the folder that the language LOCALEN selects when the custom flag is
    // off.
    dir_.Write("Localize/LOCALEN/" + name + ".GMT", text);
  }
  int32_t Load(const std::string& name) {
    // Leaves customFolder at its default, false.
    return LoadScenarioText(*text_, settings_, *groupings_, "LOCALEN", name.c_str());
  }

  TempDataRoot dir_;
  ScenarioSettings settings_;
  std::unique_ptr<ScenarioGroupings> groupings_;
  std::unique_ptr<ScenarioText> text_;
};

// Traced: the opening line comes before any section and is skipped. Regions stop at the blank
// line, so "Not a region" is not read, and "Southvale, ignored" keeps only its first cell. E-mails
// 120 and -2 are out of range. CAMPLOSE has an empty line.
const char* const kSample =
    "Scenario text\r\n"
    "&&SCENNAME\r\n\"Iron Coast, 2010\"\r\n"
    "&&REGIONS\r\nNorthmark\r\nSouthvale, ignored\r\nEastreach\r\n\r\nNot a region\r\n"
    "&&GROUPINGS\r\nTwo Blocs, North Bloc, South Bloc\r\nAlone, , Second\r\n\r\n"
    "&&BRIEF\r\nHold the coast.\r\n"
    "&&NOTES\r\n\"Notes, with a comma\"\r\n"
    "&&CUSTOMNOTES 5\r\nNote five\r\n&&CUSTOMNOTES, 0\r\nNote zero\r\n"
    "&&EMAIL 7\r\nMail seven\r\n&&EMAIL 120\r\nOut of range\r\n&&EMAIL -2\r\nNegative\r\n&&EMAIL 99\r\nMail 99\r\n"
    "&&SCENWIN\r\nYou win.\r\n&&SCENLOSE\r\nYou lose.\r\n&&SCENUNIFYWIN\r\nUnited.\r\n&&SCENUNIFYLOSE\r\nDivided.\r\n"
    "&&CAMPWIN\r\nCampaign won.\r\n&&CAMPLOSE\r\n\r\n&&CAMPUNIFYWIN\r\nC3\r\n&&CAMPUNIFYLOSE\r\nC4\r\n"
    "&&MPWIN\r\nM1\r\n&&MPLOSE\r\nM2\r\n&&MPUNIFYWIN\r\nM3\r\n&&MPUNIFYLOSE\r\nM4\r\n"
    "&&DESIGNERNOTES\r\nMade for the tests.";

TEST_F(ScenarioTextFiles, SectionsInTheirOrder) {
  Write("Coast", kSample);
  settings_.groupingCount = 3;
  // Three groupings and only two named lines, so grouping 3 is named from its first setting, 6.
  groupings_->groupings[3].settings[0] = 6;
  ASSERT_EQ(Load("Coast"), plat::kOk);
  const ScenarioText& t = *text_;
  EXPECT_STREQ(t.scenarioName.get(), "Iron Coast, 2010");
  EXPECT_STREQ(t.regionNames[0].get(), "Northmark");
  EXPECT_STREQ(t.regionNames[1].get(), "Southvale");
  EXPECT_STREQ(t.regionNames[2].get(), "Eastreach");
  // The blank line ended the region list.
  EXPECT_EQ(t.regionNames[3].get(), nullptr);
  EXPECT_STREQ(t.groupingNames[0].get(), "Two Blocs");
  EXPECT_STREQ(t.groupingEntryNames[0][0].get(), "North Bloc");
  EXPECT_STREQ(t.groupingEntryNames[0][1].get(), "South Bloc");
  // Only the cells the line has are filled; the rest stay null.
  EXPECT_EQ(t.groupingEntryNames[0][2].get(), nullptr);
  EXPECT_STREQ(t.groupingNames[1].get(), "Alone");
  // An empty cell gives no entry name, unlike an empty section text.
  EXPECT_EQ(t.groupingEntryNames[1][0].get(), nullptr);
  EXPECT_STREQ(t.groupingEntryNames[1][1].get(), "Second");
  EXPECT_STREQ(t.groupingNames[2].get(), "6 Players");
  // Slots past groupingCount get no default name.
  EXPECT_EQ(t.groupingNames[3].get(), nullptr);
  EXPECT_STREQ(t.briefText.get(), "Hold the coast.");
  // Quotes keep the comma inside the text.
  EXPECT_STREQ(t.notesText.get(), "Notes, with a comma");
  EXPECT_STREQ(t.customNotes[5].get(), "Note five");
  // A comma between keyword and number reads the same as a space.
  EXPECT_STREQ(t.customNotes[0].get(), "Note zero");
  EXPECT_STREQ(t.emailTexts[7].get(), "Mail seven");
  EXPECT_STREQ(t.emailTexts[99].get(), "Mail 99");
  // Only 7 and 99 are filled; 120 and -2 fall outside 0 to 99 and are passed over.
  for (int i = 0; i < kScenarioNumberedTexts; ++i) {
    if (i != 7 && i != 99) {
      EXPECT_EQ(t.emailTexts[i].get(), nullptr) << i;
    }
  }
  EXPECT_STREQ(t.endTexts[kEndSingle][kEndWin].get(), "You win.");
  EXPECT_STREQ(t.endTexts[kEndSingle][kEndUnifyLose].get(), "Divided.");
  EXPECT_STREQ(t.endTexts[kEndCampaign][kEndWin].get(), "Campaign won.");
  // An empty line under a section gives an empty string, not null, because the section's default
  // is "".
  EXPECT_STREQ(t.endTexts[kEndCampaign][kEndLose].get(), "");
  EXPECT_STREQ(t.endTexts[kEndCampaign][kEndUnifyWin].get(), "C3");
  EXPECT_STREQ(t.endTexts[kEndMultiplayer][kEndUnifyLose].get(), "M4");
  EXPECT_STREQ(t.designerNotes.get(), "Made for the tests.");
  EXPECT_EQ(t.textLoaded, 1);

  FreeScenarioText(*text_);
  // Freeing empties the block but leaves it ready for another load.
  EXPECT_EQ(t.scenarioName.get(), nullptr);
  EXPECT_EQ(t.emailTexts[7].get(), nullptr);
  EXPECT_EQ(t.textLoaded, 0);
}

TEST_F(ScenarioTextFiles, ASectionOutOfOrderIsLost) {
  // Each section is searched after the one before it: with the notes first,
  // the search for them starts behind the briefing and finds nothing.
  Write("Swapped", "&&SCENNAME\r\nX\r\n&&NOTES\r\nThe notes\r\n&&BRIEF\r\nThe brief\r\n&&DESIGNERNOTES\r\nD\r\n");
  ASSERT_EQ(Load("Swapped"), plat::kOk);
  EXPECT_STREQ(text_->briefText.get(), "The brief");
  EXPECT_EQ(text_->notesText.get(), nullptr);
  EXPECT_STREQ(text_->designerNotes.get(), "D");
  // Designer notes before the e-mails are lost the same way.
  Write("Late", "&&DESIGNERNOTES\r\nD\r\n&&EMAIL 3\r\nMail\r\n");
  ASSERT_EQ(Load("Late"), plat::kOk);
  EXPECT_STREQ(text_->emailTexts[3].get(), "Mail");
  EXPECT_EQ(text_->designerNotes.get(), nullptr);
}

TEST_F(ScenarioTextFiles, ListsEndAtASectionKeywordWhichIsStillRead) {
  Write("Tight",
        "&&REGIONS\r\nOne\r\nTwo\r\n&&GROUPINGS\r\nBloc A\r\n&&BRIEF\r\nBrief\r\n&&NOTES\r\n Notes\r\n");
  settings_.groupingCount = 2;
  groupings_->groupings[2].settings[0] = 4;
  ASSERT_EQ(Load("Tight"), plat::kOk);
  // The &&GROUPINGS line ends the regions and is then found as its own section.
  EXPECT_STREQ(text_->regionNames[1].get(), "Two");
  EXPECT_EQ(text_->regionNames[2].get(), nullptr);
  EXPECT_STREQ(text_->groupingNames[0].get(), "Bloc A");
  // The list ended at &&BRIEF after one name, so grouping 2 is named from its setting, 4.
  EXPECT_STREQ(text_->groupingNames[1].get(), "4 Players");
  EXPECT_STREQ(text_->briefText.get(), "Brief");
  // A section text keeps its leading blank.
  EXPECT_STREQ(text_->notesText.get(), " Notes");
  // A grouping line beginning with a blank ends the list too.
  Write("Blank", "&&GROUPINGS\r\n First\r\nSecond\r\n");
  settings_.groupingCount = 0;
  ASSERT_EQ(Load("Blank"), plat::kOk);
  // With no groupings counted, no default name is made either.
  EXPECT_EQ(text_->groupingNames[0].get(), nullptr);
}

TEST_F(ScenarioTextFiles, AtMost31RegionsAndGroupings) {
  std::string text = "&&REGIONS\r\n";
  // 40 region lines and, further down, 40 grouping lines of 35 entries each, all beyond the 31
  // slots.
  for (int i = 0; i < 40; ++i) text += "R" + std::to_string(i) + "\r\n";
  text += "\r\n&&GROUPINGS\r\n";
  for (int i = 0; i < 40; ++i) {
    text += "G" + std::to_string(i);
    for (int e = 0; e < 35; ++e) text += ", E" + std::to_string(e);
    text += "\r\n";
  }
  Write("Big", text);
  // 99 is clamped to 31 when unnamed groupings are named.
  settings_.groupingCount = 99;
  ASSERT_EQ(Load("Big"), plat::kOk);
  EXPECT_STREQ(text_->regionNames[30].get(), "R30");
  EXPECT_STREQ(text_->groupingNames[30].get(), "G30");
  // Entry cells past the 31st on a line are not kept.
  EXPECT_STREQ(text_->groupingEntryNames[30][30].get(), "E30");
}

TEST_F(ScenarioTextFiles, AMissingFileNamesTheScenarioAfterItsGameFile) {
  EXPECT_EQ(Load("Missing"), plat::kFail);
  // No game file name gives an empty scenario name.
  EXPECT_STREQ(text_->scenarioName.get(), "");
  settings_.gamfile = static_cast<char*>(std::malloc(7));
  std::memcpy(settings_.gamfile, "EUROPE", 7);
  Write("Coast", kSample);
  ASSERT_EQ(Load("Coast"), plat::kOk);
  EXPECT_EQ(Load("Missing"), plat::kFail);
  EXPECT_STREQ(text_->scenarioName.get(), "EUROPE");
  EXPECT_EQ(text_->briefText.get(), nullptr);  // the old text is freed first
  EXPECT_EQ(text_->textLoaded, 0);
  // A null name fails before any file is opened.
  EXPECT_EQ(LoadScenarioText(*text_, settings_, *groupings_, "LOCALEN", nullptr), plat::kFail);
}

TEST_F(ScenarioTextFiles, AScenarioReadFromCustomTakesItsTextFromThereAlone) {
  // A player's scenario named like a shipped one never takes the shipped
  // one's text: without a text of its own it goes by its game file's name.
  settings_.gamfile = strdup("COAST");
  Write("Coast", kSample);
  // CUSTOM has no Coast.GMT yet, and the language folder's copy is not used in its place.
  EXPECT_EQ(LoadScenarioText(*text_, settings_, *groupings_, "LOCALEN", "Coast", true), plat::kFail);
  EXPECT_STREQ(text_->scenarioName.get(), "COAST");
  EXPECT_EQ(text_->briefText.get(), nullptr);
  dir_.Write("CUSTOM/Coast.GMT", "&&SCENNAME\r\nMy Coast\r\n&&BRIEF\r\nMine.\r\n");
  ASSERT_EQ(LoadScenarioText(*text_, settings_, *groupings_, "LOCALEN", "Coast", true), plat::kOk);
  EXPECT_STREQ(text_->scenarioName.get(), "My Coast");
  EXPECT_STREQ(text_->briefText.get(), "Mine.");
  // The shipped scenario keeps its own.
  ASSERT_EQ(Load("Coast"), plat::kOk);
  EXPECT_STREQ(text_->scenarioName.get(), "Iron Coast, 2010");
}

class TutorialFiles : public ScenarioTextFiles {
 protected:
  void TearDown() override {
    // The steps are freed before the settings are cleared, including when an assertion ended the
    // case.
    FreeTutorialSteps(head_);
    ScenarioTextFiles::TearDown();
  }
  void WriteTable(const std::string& name, const std::string& text) const {
    // Tutorial tables live under Tutorials/ with the .CSV extension.
    dir_.Write("Tutorials/" + name + ".CSV", text);
  }
  TutorialStep* head_ = nullptr;
};

TEST_F(TutorialFiles, StepsTakeTheirCellsInOrder) {
  // The header line is skipped. On the first step, cells 2 to 4 are values (an empty cell gives
  // -1), then the title, a number, ten texts, a yes flag and two extras. A blank line is a step of
  // defaults, and 999 ends the table.
  WriteTable("Basics",
             "Step,A,B,C,Title\r\n"
             "1, 5, , 7, Title, 3, a, b, c, d, e, f, g, h, i, j, yes, 8, 9\r\n"
             "\r\n"
             "2, 1\r\n"
             "999\r\n"
             "3, 4\r\n");
  ASSERT_EQ(LoadTutorialTable(head_, "Basics"), plat::kOk);
  ASSERT_NE(head_, nullptr);
  const TutorialStep& first = *head_;
  EXPECT_EQ(first.values[0], 5);
  EXPECT_EQ(first.values[1], -1);
  EXPECT_EQ(first.values[2], 7);
  EXPECT_STREQ(first.title.get(), "Title");
  EXPECT_EQ(first.number, 3);
  EXPECT_STREQ(first.texts[0].get(), "a");
  EXPECT_STREQ(first.texts[9].get(), "j");
  EXPECT_EQ(first.flag, 1);
  EXPECT_EQ(first.extra[0], 8);
  EXPECT_EQ(first.extra[1], 9);
  // A line without cells is a step of defaults.
  const auto* second = static_cast<const TutorialStep*>(first.next());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->values[0], -1);
  EXPECT_EQ(second->title.get(), nullptr);
  EXPECT_EQ(second->number, 0);
  const auto* third = static_cast<const TutorialStep*>(second->next());
  EXPECT_EQ(third->values[0], 1);
  EXPECT_EQ(third->values[1], -1);
  // The step after the third is the head again.
  EXPECT_EQ(third->next(), head_);  // 999 ended the table
  // A second table is appended to the same list.
  WriteTable("More", "Header\r\n4, 10\r\n");
  ASSERT_EQ(LoadTutorialTable(head_, "More"), plat::kOk);
  // The head's prev is the newest step, here the one from "More".
  const auto* last = static_cast<const TutorialStep*>(head_->prev());
  EXPECT_EQ(last->values[0], 10);
}

TEST_F(TutorialFiles, A999OnTheSecondLineGivesNoSteps) {
  WriteTable("Empty", "Header\r\n999, 1, 2\r\n1, 2\r\n");
  ASSERT_EQ(LoadTutorialTable(head_, "Empty"), plat::kOk);
  // 999 on the first data line gives an empty list.
  EXPECT_EQ(head_, nullptr);
  // A table that cannot be read fails.
  EXPECT_EQ(LoadTutorialTable(head_, "Missing"), plat::kFail);
  WriteTable("One", "Header\r\n1, 2");
  ASSERT_EQ(LoadTutorialTable(head_, "One"), plat::kOk);
  ASSERT_NE(head_, nullptr);
  EXPECT_EQ(head_->values[0], 2);
  // A final line with no line end still makes a step, and the only step's next is null.
  EXPECT_EQ(head_->next(), nullptr);
}

}  // namespace
