// The option pages on their shipped forms, opened the way a player opens
// them: from the front end's options menu (page id 1) and from the in-game
// menu's buttons (page id 0). The options file and the settings file live
// in a temporary folder; what OK applies at once is recorded.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "app/app_object.h"
#include "app/settings.h"
#include "net/net_session.h"
#include "platform/paths.h"
#include "screens/screen_set.h"
#include "support/private_game_root.h"
#include "support/global_guard.h"
#include "support/temp_dir.h"
#include "ui/box_control.h"
#include "ui/control.h"
#include "ui/control_tree.h"
#include "ui/slide_bar.h"
#include "ui/string_control.h"
#include "world/text/text_lists.h"
#include "world/text/ui_options.h"

namespace {

// Log of what the stubbed page actions did, one word per action followed by a space. SetUp clears
// it, and the tests compare it whole, as in "overlays sides ", or search it, as in "volume1:9261".
std::string g_optionSteps;

// Route to a page: which menu it opens from, the button pressed there, and an optional second
// button pressed on the page that opens. Same() treats two routes as one page when both buttons
// match and either both subs match or both are null.
struct Path {
  bool inGame;
  const char* button;  // on the options menu or the in-game menu's buttons
  const char* sub;     // a button of the page that opens a sub-page, or null
};

// Each test loads the shipped forms from the private game root, then points the data root at a
// temporary folder so every options or settings file a page writes lands there. Each page action
// is swapped for a recorder. TearDown puts every saved global back and reloads the forms from the
// game root.
class OptionPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldRoot_ = plat::DataRoot();
    std::memcpy(oldHaps_, g_app.hapsDirectory, sizeof oldHaps_);
    plat::SetDataRoot(PrivateGameRoot());
    std::strcpy(g_app.hapsDirectory, "HAPS\\");
    // The forms must load while the data root is still the game root; the temporary folder holds
    // no forms.
    LoadScreenListForms(g_screens);
    // The files the pages write go to a folder of their own.
    std::filesystem::create_directories(dir_.path() + "/INI");
    plat::SetDataRoot(dir_.path());
    // The settings saved by the registry action go to this file. The failed-write test blocks
    // exactly this path.
    SetSettingsFilePath(dir_.path() + "/settings.ini");
    oldOptions_ = g_uiOptions;
    // Every test starts from the default options; the caller's options are kept for TearDown.
    ResetUiOptions(g_uiOptions);
    std::memcpy(oldOptionsFile_, g_app.optionsFile, sizeof oldOptionsFile_);
    std::memcpy(oldSavePath_, g_app.saveGamePath, sizeof oldSavePath_);
    // With this name the pages write INI/Options.INI, the file the tests read back.
    std::strcpy(g_app.optionsFile, "Options");
    std::strcpy(g_app.saveGamePath, "Savegame\\");
    // Saved in order width, height, depth, antialias, flags. The flags pass through int32_t here
    // and are cast back to uint32_t in TearDown.
    const int32_t app[] = {g_app.gamerezx, g_app.gamerezy, g_app.gamerezbpp, g_app.gamerezaa,
                           static_cast<int32_t>(g_app.settingsFlags)};
    std::memcpy(oldApp_, app, sizeof oldApp_);
    oldActions_ = g_optionPageActions;
    // Still does the real save, so a blocked settings file makes this return failure to the page.
    g_optionPageActions.saveRegistry = [] {
      g_optionSteps += "registry ";
      return plat::Succeeded(SaveRegistrySettings(g_app, g_netSession.identity, kSettingsKeyPath));
    };
    g_optionPageActions.layoutOverlays = [] { g_optionSteps += "overlays "; };
    g_optionPageActions.applySideScreens = [] { g_optionSteps += "sides "; };
    // Records the mute flag and the level, for example "volume1:9261 " for a muted top step.
    g_optionPageActions.setSoundVolume = [](int32_t muted, int32_t level) {
      g_optionSteps += "volume" + std::to_string(muted) + ":" + std::to_string(level) + " ";
    };
    oldBackground_ = g_ui.frontEndBackground;
    // The fixture's own box stands in as the front-end background, so Shown(&background_) tells
    // which front-end screen is home.
    g_ui.frontEndBackground = &background_;
    g_optionSteps.clear();
  }
  void TearDown() override {
    g_ui.frontEndBackground = oldBackground_;
    // Detaches whatever form is still attached before the box is destroyed with the fixture.
    ControlAttachForm(&background_, nullptr);
    g_optionPageActions = oldActions_;
    g_uiOptions = oldOptions_;
    std::memcpy(g_app.optionsFile, oldOptionsFile_, sizeof oldOptionsFile_);
    std::memcpy(g_app.saveGamePath, oldSavePath_, sizeof oldSavePath_);
    g_app.gamerezx = oldApp_[0], g_app.gamerezy = oldApp_[1], g_app.gamerezbpp = oldApp_[2];
    g_app.gamerezaa = oldApp_[3], g_app.settingsFlags = static_cast<uint32_t>(oldApp_[4]);
    SetSettingsFilePath("");
    // Fresh forms from the game's folder, bound: a screen whose form went
    // away would still hold on to its controls, and a whole program started
    // later in the process loads the forms only once.
    for (Screen* s = Screen::AllScreens(); s; s = s->nextScreen) s->host = nullptr;
    plat::SetDataRoot(PrivateGameRoot());
    LoadScreenListForms(g_screens);
    std::memcpy(g_app.hapsDirectory, oldHaps_, sizeof oldHaps_);
    // The caller's data root comes back only after the forms have reloaded from the game root.
    plat::SetDataRoot(oldRoot_);
  }

  static bool Same(const Path& a, const Path& b) {
    return std::strcmp(a.button, b.button) == 0 && (a.sub && b.sub ? std::strcmp(a.sub, b.sub) == 0 : a.sub == b.sub);
  }
  // In game the options pages show in the game menu's option panel; in the front end they show in
  // the OPTIONPAR control of the options host's form.
  static Control* Panel(bool inGame) {
    return inGame ? g_screens.gameMenu.optionPanel : FormFindControlByTag(g_screens.optionsHost->form, "OPTIONPAR");
  }
  // A page counts as shown when its form is the panel's first child; an empty panel or a null
  // panel gives null.
  static Screen* Shown(Control* panel) { return panel && panel->firstChild ? panel->firstChild->owner : nullptr; }
  // Presses the control of the tag, or with none the control of the id.
  static void Press(Screen& s, const char* tag, int32_t id = 0) {
    // A screen without a form yields no control. The assertion then names the form and the tag or
    // id, and it ends only this helper, not the calling test.
    Control* c = !s.form ? nullptr : tag ? FormFindControlByTag(s.form, tag) : FormFindControlById(s.form, id);
    ASSERT_NE(c, nullptr) << s.formName << " " << (tag ? tag : std::to_string(id));
    // Calls the screen's command handler directly with the control and its id, with no click or
    // message involved.
    s.OnCommand(c, c->id);
  }
  // Shows the menu first, then presses the button and takes whatever page the panel now shows. For
  // a sub-page it presses the sub button on that page and reads the panel again. It returns null
  // if nothing is shown.
  static Screen* Open(const Path& p) {
    // The cast gives both branches of the conditional the same type.
    Screen& menu = p.inGame ? static_cast<Screen&>(g_screens.gameMenu.buttons) : *g_screens.optionsMenu;
    p.inGame ? g_screens.gameMenu.ShowPage(1) : (void)g_screens.optionsMenu->Show(0, nullptr);
    Press(menu, p.button);
    Screen* page = Shown(Panel(p.inGame));
    if (page && p.sub) {
      Press(*page, p.sub);
      page = Shown(Panel(p.inGame));
    }
    return page;
  }
  static std::string FileText(const std::string& path) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  TempDir dir_;
  BoxControl background_;
  Control* oldBackground_ = nullptr;
  std::string oldRoot_;
  char oldHaps_[sizeof g_app.hapsDirectory] = {};
  char oldOptionsFile_[sizeof g_app.optionsFile] = {};
  char oldSavePath_[sizeof g_app.saveGamePath] = {};
  int32_t oldApp_[5] = {};
  UiOptions oldOptions_;
  OptionPageActions oldActions_;
};

// Covers every route from both menus. Each page must report its form name and find every control
// it looks up. Cancel, pressed once or twice, must bring back the menu the route started from.
TEST_F(OptionPagesTest, EachPageOpensFromItsMenuWithItsControlsAndCancelReturnsHome) {
  const struct {
    Path path;
    const char* form;
  } rows[] = {
      {{false, "GAMESS5", nullptr}, "GAME_SS5"},   {{false, "GAMESS5", "GAMEBUT"}, "GAME_SS5a"},
      {{false, "GAMESS5", "INTBUT"}, "GAME_SS5b"}, {{false, "GAMESS5", "CONTBUT"}, "GAME_SS5c"},
      {{false, "GAMESS5", "FORMBUT"}, "GAME_SS5d"}, {{false, "GAMESS6", nullptr}, "GAME_SS6"},
      {{false, "GAMESS6", "ADVBUT"}, "GAME_SS6a"}, {{false, "GAMESS7", nullptr}, "GAME_SS7"},
      {{false, "GAMESS7", "ADVSND"}, "GAME_SS7a"}, {{false, "RESETBUT", nullptr}, "GAME_SS9"},
      {{true, "PLAYERBUT", nullptr}, "GAME_SS5"},  {{true, "PLAYERBUT", "GAMEBUT"}, "GAME_SS5a"},
      {{true, "GRAPHICBUT", nullptr}, "GAME_SS6"}, {{true, "GRAPHICBUT", "ADVBUT"}, "GAME_SS6a"},
      {{true, "SOUNDBUT", nullptr}, "GAME_SS7"},   {{true, "RESTARTBUT", nullptr}, "GAME_SS8"},
      {{true, "RESETBUT", nullptr}, "GAME_SS9"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.form);
    Control* panel = Panel(row.path.inGame);
    ASSERT_NE(panel, nullptr);
    Screen* page = Open(row.path);
    ASSERT_NE(page, nullptr);
    EXPECT_STREQ(page->formName, row.form);
    // Every control the page looks up is in the tree the panel shows.
    for (const char* tag : page->lookups.tags) EXPECT_NE(FormFindControlByTag(panel, tag), nullptr) << tag;
    for (const int32_t id : page->lookups.ids) EXPECT_NE(FormFindControlById(panel, id), nullptr) << id;
    Press(*page, "CANBUT");
    // Cancel on a sub-page returns to its parent page, so one more Cancel is needed to reach home.
    if (row.path.sub) {
      // Back on the parent, whose own Cancel still knows its home.
      ASSERT_NE(Shown(panel), nullptr);
      Press(*Shown(panel), "CANBUT");
    }
    if (row.path.inGame) {
      EXPECT_EQ(Shown(panel), &g_screens.gameMenu.buttons);
    } else {
      EXPECT_EQ(Shown(&background_), g_screens.optionsMenu.get());
    }
  }
}

// Controls -> options -> file (and settings file) -> options -> controls.
TEST_F(OptionPagesTest, WhatOkStoresReadsBackIntoTheSameControls) {
  // Rows of the same page sit next to each other. Each page is opened once, all of its rows are
  // edited, and its OK is pressed once. Everything is then reloaded from the files and compared
  // against the snapshots taken right after editing.
  enum Kind { kFlip, kText, kSlider };
  const struct {
    Path path;
    const char* ok;
    const char* tag;  // or null for the id
    int32_t id;
    Kind kind;
    const char* text;
    int32_t value;
  } rows[] = {
      {{false, "GAMESS5", nullptr}, "OKPLAYER", "CHATNAME", 0, kFlip, nullptr, 0},
      {{false, "GAMESS5", nullptr}, "OKPLAYER", "STATTIPS", 0, kFlip, nullptr, 0},
      {{false, "GAMESS5", nullptr}, "OKPLAYER", "ULISTFILL", 0, kFlip, nullptr, 0},
      {{false, "GAMESS5", nullptr}, "OKPLAYER", "CHATLINES", 0, kText, "12", 0},
      {{false, "GAMESS5", nullptr}, "OKPLAYER", "CHATTIME", 0, kText, "3", 0},
      {{false, "GAMESS5", nullptr}, "OKPLAYER", "TIPTIME", 0, kText, "0.35", 0},
      {{false, "GAMESS5", nullptr}, "OKPLAYER", "STATUSLINES", 0, kText, "9", 0},
      {{false, "GAMESS5", "GAMEBUT"}, "OKPLAYER", "MULTISAVE", 0, kFlip, nullptr, 0},
      {{false, "GAMESS5", "GAMEBUT"}, "OKPLAYER", "SAVETURNS", 0, kText, "5", 0},
      {{false, "GAMESS5", "GAMEBUT"}, "OKPLAYER", "SAVELOC", 0, kText, "Saves\\", 0},
      {{false, "GAMESS5", "GAMEBUT"}, "OKPLAYER", "OPTIONS", 0, kText, "Mine", 0},
      {{false, "GAMESS5", "INTBUT"}, "OKPLAYER", "HUDCOLOR", 0, kFlip, nullptr, 0},
      {{false, "GAMESS5", "INTBUT"}, "OKPLAYER", "DBLCLKSPD", 0, kFlip, nullptr, 0},
      {{false, "GAMESS5", "INTBUT"}, "OKPLAYER", "CLABELS", 0, kFlip, nullptr, 0},
      {{false, "GAMESS5", "INTBUT"}, "OKPLAYER", "SCROLLSPD", 0, kText, "2.5", 0},
      {{false, "GAMESS5", "CONTBUT"}, "OKPLAYER", "SINGLELIST", 0, kFlip, nullptr, 0},
      {{false, "GAMESS5", "CONTBUT"}, "OKPLAYER", "SPCTAB", 0, kFlip, nullptr, 0},
      {{false, "GAMESS5", "FORMBUT"}, "OKPLAYER", "DISFOR", 0, kFlip, nullptr, 0},
      {{false, "GAMESS6", nullptr}, "OKGRAPHIC", "16BIT", 0, kFlip, nullptr, 0},  // clears 32BIT
      {{false, "GAMESS6", nullptr}, "OKGRAPHIC", "HMOUSE", 0, kFlip, nullptr, 0},
      {{false, "GAMESS6", nullptr}, "OKGRAPHIC", "TRANSSLDR", 0, kSlider, nullptr, 200},
      {{false, "GAMESS6", "ADVBUT"}, "OKGRAPHIC", "HEXGRID", 0, kFlip, nullptr, 0},
      {{false, "GAMESS6", "ADVBUT"}, "OKGRAPHIC", "AALIAS", 0, kFlip, nullptr, 0},
      {{false, "GAMESS6", "ADVBUT"}, "OKGRAPHIC", nullptr, 11, kFlip, nullptr, 0},  // green highlight off,
      {{false, "GAMESS6", "ADVBUT"}, "OKGRAPHIC", nullptr, 12, kFlip, nullptr, 0},  // blue on
      {{false, "GAMESS6", "ADVBUT"}, "OKGRAPHIC", "LOSSLDR", 0, kSlider, nullptr, 150},
      {{false, "GAMESS7", nullptr}, "OKSOUND", "MUSICSLDR", 0, kSlider, nullptr, 1000},
      {{false, "GAMESS7", nullptr}, "OKSOUND", "SFXMUTE", 0, kFlip, nullptr, 0},
      {{false, "GAMESS7", "ADVSND"}, "OKSOUND", "NEWSSLDR", 0, kSlider, nullptr, 27},
      {{false, "GAMESS7", "ADVSND"}, "OKSOUND", "WINCHAT", 0, kFlip, nullptr, 0},
  };
  struct Snap {
    bool selected;
    std::string text;
    int32_t value;
  };
  const auto find = [](Screen& page, const auto& row) {
    return row.tag ? FormFindControlByTag(page.form, row.tag) : FormFindControlById(page.form, row.id);
  };
  // For a control that is not a string control the text is empty, so only the fields that apply
  // carry meaning.
  const auto snap = [](Control* c) {
    auto* s = dynamic_cast<StringControl*>(c);
    return Snap{c->Selected(), s ? std::string(s->GetText()) : std::string(),
                SliderGetValueInt(dynamic_cast<SlideBarControl*>(c))};
  };
  std::vector<Snap> edited;
  for (size_t i = 0; i < std::size(rows); ++i) {
    const auto& row = rows[i];
    Screen* page = Open(row.path);
    ASSERT_NE(page, nullptr);
    // Every row of the page is edited, then its OK pressed.
    size_t last = i;
    // Runs to the end of this page's consecutive rows. Because snapshots are pushed in row order,
    // edited[k] always belongs to rows[k].
    for (; last < std::size(rows) && Same(rows[last].path, row.path); ++last) {
      Control* c = find(*page, rows[last]);
      ASSERT_NE(c, nullptr) << rows[last].tag << rows[last].id;
      // A flip inverts whatever state the page opened with, so the expected value is that opposite
      // state, not a fixed one.
      if (rows[last].kind == kFlip) SetControlFlag(c, kStateSelected, !c->Selected());
      if (rows[last].kind == kText) c->SetText(rows[last].text);
      if (rows[last].kind == kSlider) SliderSetValueInt(dynamic_cast<SlideBarControl*>(c), rows[last].value);
      edited.push_back(snap(c));
    }
    Press(*page, row.ok);
    // The loop's ++i then lands on the first row of the next page.
    i = last - 1;
  }
  // The sound page applies its level and mute at once; a level of 10000
  // opens at the slider's top step, 21 cubed.
  EXPECT_NE(g_optionSteps.find("volume1:9261"), std::string::npos);

  // Clears the options in memory so only the files can bring the edits back.
  ResetUiOptions(g_uiOptions);
  AppObject loaded;
  NetIdentity net;
  // Reads the settings into a fresh object. Only the fields the pages store are copied into g_app,
  // which includes the options file name set through the OPTIONS row.
  LoadRegistrySettings(loaded, net, kSettingsKeyPath);
  std::memcpy(g_app.optionsFile, loaded.optionsFile, sizeof g_app.optionsFile);
  std::memcpy(g_app.saveGamePath, loaded.saveGamePath, sizeof g_app.saveGamePath);
  g_app.gamerezbpp = loaded.gamerezbpp, g_app.gamerezaa = loaded.gamerezaa;
  g_app.settingsFlags = loaded.settingsFlags;
  EXPECT_STREQ(g_app.optionsFile, "Mine");
  // LoadUIOptions returns 0 on success; the file read is INI/Mine.INI.
  ASSERT_EQ(LoadUIOptions(g_uiOptions, g_app.optionsFile), 0);
  // Typed values are stored in other units: "3" reads back as 3000 and "0.35" as 350.
  EXPECT_EQ(g_uiOptions.chatshowtime, 3000);
  EXPECT_EQ(g_uiOptions.waittooltip, 350u);
  EXPECT_EQ(g_uiOptions.mapovlhgcolor, 0xFF0000FFu);
  // Each row's page is reopened on its own, so every control is filled fresh from the reloaded
  // options.
  for (size_t i = 0; i < std::size(rows); ++i) {
    Screen* page = Open(rows[i].path);
    ASSERT_NE(page, nullptr);
    const Snap now = snap(find(*page, rows[i]));
    SCOPED_TRACE(std::string(page->formName) + " " + (rows[i].tag ? rows[i].tag : std::to_string(rows[i].id)));
    EXPECT_EQ(now.selected, edited[i].selected);
    EXPECT_EQ(now.text, edited[i].text);
    EXPECT_EQ(now.value, edited[i].value);
  }
}

// Parent edited -> a sub-page edited and left by OK or Cancel -> the parent
// still shows its edit and its title; its OK stores both edits, its Cancel
// only what the sub-page's OK stored.
TEST_F(OptionPagesTest, AParentPageKeepsItsEditsAcrossItsSubPages) {
  // The parent's CHATLINES edit is always 12 and the sub-page's CLABELS flip always starts from
  // the defaults. A Cancel on the parent leaves the default of 6 lines; a Cancel on the sub-page
  // leaves city names at 0.
  const struct {
    bool inGame;
    const char *subEnd, *parentEnd;
    int32_t chatLines, cityNames;  // in the options file at the end
  } rows[] = {{false, "OKPLAYER", "OKPLAYER", 12, 1}, {true, "OKPLAYER", "CANBUT", 6, 1}, {false, "CANBUT", "OKPLAYER", 12, 0}};
  const auto text = [](Control* c) { return std::string(dynamic_cast<StringControl*>(c)->GetText()); };
  // Only the front-end host carries the page title, so the title is checked only for rows outside
  // the game.
  Control* title = FormFindControlByTag(g_screens.optionsHost->form, "PAGETITLE");
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.subEnd) + " then " + row.parentEnd);
    // Resets the options in memory so each row opens its pages on the defaults, whatever the
    // previous row wrote.
    ResetUiOptions(g_uiOptions);
    Screen* parent = Open({row.inGame, row.inGame ? "PLAYERBUT" : "GAMESS5", nullptr});
    ASSERT_NE(parent, nullptr);
    FormFindControlByTag(parent->form, "CHATLINES")->SetText("12");
    Press(*parent, "INTBUT");
    Screen* sub = Shown(Panel(row.inGame));
    if (!row.inGame) {
      EXPECT_EQ(text(title), "Interface options");
    }
    Control* cityNames = FormFindControlByTag(sub->form, "CLABELS");
    SetControlFlag(cityNames, kStateSelected, !cityNames->Selected());
    Press(*sub, row.subEnd);
    ASSERT_EQ(Shown(Panel(row.inGame)), parent);
    EXPECT_EQ(text(FormFindControlByTag(parent->form, "CHATLINES")), "12");
    if (!row.inGame) {
      EXPECT_EQ(text(title), "Player options");
    }
    Press(*parent, row.parentEnd);
    UiOptions file;
    // Reads the file into a separate object, so the check is on what was written, not on
    // g_uiOptions.
    ASSERT_EQ(LoadUIOptions(file, g_app.optionsFile), 0);
    EXPECT_EQ(file.chatshowlines, row.chatLines);
    EXPECT_EQ(file.ovshowcitynames, row.cityNames);
  }
}

TEST_F(OptionPagesTest, ResetWritesTheDefaultsAndKeepsTheMachineSettings) {
  // The options here are the defaults set in SetUp, so this file is the reference a reset must
  // reproduce byte for byte.
  ASSERT_EQ(SaveUIOptions(g_uiOptions, "Defaults"), 0);
  const std::string defaults = FileText(dir_.path() + "/INI/Defaults.INI");
  for (const bool inGame : {false, true}) {
    SCOPED_TRACE(inGame);
    // Player, interface, sound and machine values are all moved off their defaults. The reset must
    // restore the first three but leave gamerezx alone.
    g_uiOptions.chatshowlines = 12;
    g_uiOptions.sidescreens = 1;
    g_uiOptions.opsoundvol = 27;
    g_uiOptions.mapovlcolor = 0xFF123456;
    g_app.gamerezx = 800;
    g_optionSteps.clear();
    Screen* page = Open({inGame, "RESETBUT", nullptr});
    ASSERT_EQ(page, &g_screens.optionPages.reset);
    Press(*page, "OKPLAYER");
    EXPECT_EQ(FileText(dir_.path() + "/INI/Options.INI"), defaults);
    EXPECT_EQ(g_uiOptions.chatshowlines, 6);
    EXPECT_EQ(g_app.gamerezx, 800);
    // An exact match: the reset neither saves the registry settings nor sets the volume.
    EXPECT_EQ(g_optionSteps, "overlays sides ");
    EXPECT_EQ(inGame ? Shown(Panel(true)) : Shown(&background_),
              inGame ? static_cast<Screen*>(&g_screens.gameMenu.buttons) : g_screens.optionsMenu.get());
  }
}

// Each row types a start value, or keeps the opened one, then presses a step button. 0.03 stepped
// ends at 0.00, not below zero, and 2.48 ends at 2.50. Rows whose expected text equals the typed
// text show the value not moving.
TEST_F(OptionPagesTest, StepButtonsClampAndResolutionStepsThroughTheModes) {
  const struct {
    Path path;
    const char* tag;
    const char* start;  // typed first; null leaves the opened value
    int32_t id;         // the step button
    const char* shows;
  } rows[] = {
      {{false, "GAMESS5", nullptr}, "TIPTIME", nullptr, 12, "0.20"},
      {{false, "GAMESS5", nullptr}, "TIPTIME", "0.03", 12, "0.00"},
      {{false, "GAMESS5", nullptr}, "TIPTIME", "2.48", 22, "2.50"},
      {{false, "GAMESS5", nullptr}, "CHATLINES", "19", 20, "19"},
      {{false, "GAMESS5", nullptr}, "STATLOC", "0", 15, "0"},
      {{false, "GAMESS5", "GAMEBUT"}, "SAVETURNS", "30", 27, "30"},
      {{false, "GAMESS5", "INTBUT"}, "SCROLLSPD", "0.4", 10, "0.4"},
      {{false, "GAMESS5", "INTBUT"}, "SCROLLSPD", nullptr, 20, "1.1"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.tag) + " " + row.shows);
    Screen* page = Open(row.path);
    ASSERT_NE(page, nullptr);
    Control* field = FormFindControlByTag(page->form, row.tag);
    ASSERT_NE(field, nullptr);
    if (row.start) field->SetText(row.start);
    Press(*page, nullptr, row.id);
    EXPECT_STREQ(dynamic_cast<StringControl*>(field)->GetText(), row.shows);
  }
  // The save location is a ring of three; with no names loaded the index
  // is what moves.
  Screen* save = Open({false, "GAMESS5", "GAMEBUT"});
  Press(*save, nullptr, 16);
  EXPECT_EQ(FormFindControlByTag(save->form, "SAVEPROF")->userWord, 2u);

  // A resolution is shown as it is on opening. 1024 x 600 steps next to 1280 x 1024 and back to
  // 1024 x 768. Each row also fixes which of the two step buttons is hidden.
  const struct {
    int32_t width, height;
    const char* button;
    const char* shows;
    bool nextHidden, prevHidden;
  } modes[] = {
      {1024, 768, nullptr, "1024 x 768", false, true}, {1024, 768, "NEXTRES", "1280 x 1024", true, false},
      {1600, 1200, nullptr, "1600 x 1200", true, false}, {1600, 1200, "PREVRES", "1280 x 1024", true, false},
      {1024, 600, "NEXTRES", "1280 x 1024", true, false}, {1024, 600, "PREVRES", "1024 x 768", false, true},
      {800, 600, nullptr, "800 x 600", false, true}, {800, 600, "NEXTRES", "1280 x 1024", true, false},
  };
  for (const auto& mode : modes) {
    SCOPED_TRACE(mode.shows);
    // Set before opening, because the page reads the current resolution when it opens.
    g_app.gamerezx = mode.width, g_app.gamerezy = mode.height;
    Screen* page = Open({false, "GAMESS6", nullptr});
    ASSERT_NE(page, nullptr);
    if (mode.button) Press(*page, mode.button);
    EXPECT_STREQ(dynamic_cast<StringControl*>(FormFindControlByTag(page->form, "RES"))->GetText(), mode.shows);
    EXPECT_EQ(FormFindControlByTag(page->form, "NEXTRES")->Hidden(), mode.nextHidden);
    EXPECT_EQ(FormFindControlByTag(page->form, "PREVRES")->Hidden(), mode.prevHidden);
  }
}

// A write that fails (its target is a folder, which stops root too) keeps
// the page open saying so; OK once it can be written leaves as before.
TEST_F(OptionPagesTest, AFailedWriteKeepsThePageOpenSayingSo) {
  // Static storage keeps the message alive as long as the text list points at it; the guard
  // restores the list's entries afterwards.
  static char notSaved[] = "The file could not be saved.";
  const GlobalGuard guard(g_textLists.entries);
  // Puts the message at the error-text list entry the pages show, so the error line can be
  // compared with it.
  g_textLists.entries[TextListInfoOf(kListErrortext).first + 1] = notSaved;
  const std::string options = dir_.path() + "/INI/Options.INI", settings = dir_.path() + "/settings.ini";
  const struct {
    Path path;
    const char* ok;
    std::string blocked;  // made a folder, or empty
  } rows[] = {{{false, "GAMESS5", nullptr}, "OKPLAYER", options}, {{false, "GAMESS5", "GAMEBUT"}, "OKPLAYER", settings},
              {{true, "GRAPHICBUT", nullptr}, "OKGRAPHIC", settings}, {{true, "SOUNDBUT", nullptr}, "OKSOUND", options},
              {{false, "RESETBUT", nullptr}, "OKPLAYER", options}, {{true, "SOUNDBUT", nullptr}, "OKSOUND", ""}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.ok) + " " + row.blocked);
    Screen* page = Open(row.path);
    ASSERT_NE(page, nullptr);
    // The save page writes the settings for a new location.
    if (Control* location = FormFindControlByTag(page->form, "SAVELOC")) location->SetText("Elsewhere\\");
    // Removes the file and puts a folder in its place, so the next write to that path fails. Both
    // steps happen only when the row names a path.
    if (!row.blocked.empty()) std::filesystem::remove(row.blocked), std::filesystem::create_directory(row.blocked);
    Press(*page, row.ok);
    const Control* line = FormFindControlByTag(page->form, "ERRORLINE");
    // Staying means the page is still in its panel and, in the front end, the host is still on the
    // background.
    const auto stays = [&] {
      return Shown(Panel(row.path.inGame)) == page && (row.path.inGame || Shown(&background_) == g_screens.optionsHost.get());
    };
    ASSERT_NE(line, nullptr);
    // The error line is hidden exactly when nothing was blocked; the last row checks that case.
    EXPECT_EQ(line->Hidden(), row.blocked.empty());
    if (!row.blocked.empty()) {
      EXPECT_EQ(line->text, notSaved);
      EXPECT_TRUE(stays());
      // With the folder gone the same OK succeeds, and the page leaves as it would have the first
      // time.
      std::filesystem::remove(row.blocked);
      Press(*page, row.ok);
    }
    EXPECT_FALSE(stays());
  }
}

// OK on every page without touching a control, three times, writes the
// options back as they were but for the levels of 10000, which open at the
// top step and read back as 21 cubed.
TEST_F(OptionPagesTest, UntouchedPagesRewriteTheOptionsAsTheyWere) {
  using O = UiOptions;
  UiOptions expected = g_uiOptions;
  // All nine sound levels are 10000 by default. An untouched OK writes them as 9261, so the
  // expected file carries that value.
  for (int32_t O::*level : {&O::opsoundvol, &O::opmusicvol, &O::opsounduivol, &O::opsoundstatusvol, &O::opsoundemailvol,
                            &O::opsoundnewsvol, &O::opsoundvoicevol, &O::opsoundshotvol, &O::opsoundmovevol})
    expected.*level = 9261;
  ASSERT_EQ(SaveUIOptions(expected, "Expected"), 0);
  const struct {
    Path path;
    const char* ok;
  } pages[] = {{{false, "GAMESS5", nullptr}, "OKPLAYER"},   {{false, "GAMESS5", "GAMEBUT"}, "OKPLAYER"},
               {{false, "GAMESS5", "INTBUT"}, "OKPLAYER"},  {{false, "GAMESS5", "CONTBUT"}, "OKPLAYER"},
               {{false, "GAMESS5", "FORMBUT"}, "OKPLAYER"}, {{false, "GAMESS6", nullptr}, "OKGRAPHIC"},
               {{true, "GRAPHICBUT", "ADVBUT"}, "OKGRAPHIC"}, {{true, "SOUNDBUT", nullptr}, "OKSOUND"},
               {{false, "GAMESS7", "ADVSND"}, "OKSOUND"}};
  // Three rounds show the rewrite is stable: a level already at 9261 stays 9261, and every round's
  // file still matches the expected one byte for byte.
  for (int round = 1; round <= 3; ++round) {
    for (const auto& page : pages) Press(*Open(page.path), page.ok);
    EXPECT_EQ(FileText(dir_.path() + "/INI/Options.INI"), FileText(dir_.path() + "/INI/Expected.INI")) << round;
  }
  // Pressing OK on the graphics page without moving the gamma slider keeps gamma at exactly 1.0.
  EXPECT_EQ(g_uiOptions.gammalevel, 1.0f);
}

TEST_F(OptionPagesTest, GammaTakesTheSliderWhereThePlayerMovedIt) {
  const struct {
    float stored;
    int32_t movedTo;  // a position, or -1
    float gamma, within;
  } rows[] = {{1.0f, kSliderRange, 2.0f, 0}, {1.0f, kSliderRange / 2, 1.0f, 0.0002f}, {1.5f, -1, 1.5f, 0}};
  for (const auto& row : rows) {
    g_uiOptions.gammalevel = row.stored;
    Screen* page = Open({false, "GAMESS6", nullptr});
    auto* bar = dynamic_cast<SlideBarControl*>(FormFindControlByTag(page->form, "GAMMASLDR"));
    ASSERT_NE(bar, nullptr);
    // Moves the slider position directly, as a drag would leave it, before OK reads it.
    if (row.movedTo >= 0) bar->SetSelected(row.movedTo);
    Press(*page, "OKGRAPHIC");
    EXPECT_NEAR(g_uiOptions.gammalevel, row.gamma, row.within) << row.movedTo;
  }
}

}  // namespace
