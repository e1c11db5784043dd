/*
 * Runs the option pages used both by the front end and by the in-game menu. Opening a page copies
 * its checkboxes and number fields out of g_uiOptions. OK copies them back, then calls the page's
 * own Store and Apply, then writes the options file. Number fields sit in UiOptions as raw int32
 * or float values at a byte offset; they are scaled and rounded to nearest on the way in and out,
 * and their arrow buttons step the shown text within the field's bounds. A page that opens a
 * sub-page holds its unsaved control states and gets them back when the sub-page returns. A failed
 * write keeps the page up, with an error line added to its form.
 */
#include <cstdlib>
#include <cstring>

#include "app/app_object.h"
#include "app/audio/sound_system.h"
#include "app/log.h"
#include "app/number_text.h"
#include "app/settings.h"
#include "net/net_session.h"
#include "platform/fpenv.h"
#include "screens/frontend/game_menu.h"
#include "screens/frontend/option_pages.h"
#include "screens/common/frame/main_layout.h"
#include "screens/screen_set.h"
#include "ui/control.h"
#include "ui/control_focus.h"
#include "ui/control_tree.h"
#include "ui/panel_helpers.h"
#include "ui/panel_vocabulary.h"
#include "ui/screen_manager.h"
#include "ui/slide_bar.h"
#include "ui/string_control.h"
#include "world/text/text_lists.h"
#include "world/text/ui_options.h"

namespace {

// Font slots for the two question pages' texts, given to MenuQuestion together with each page's
// uitext entry.
constexpr int32_t kRestartFont = 9;
constexpr int32_t kResetFont = 1;

// The tags each question page's form is looked up with; CANBUT answers no and the other button
// answers yes.
constexpr const char* kRestartTags[] = {"TEXTBOX13", "CANBUT", "OKRESTART"};
constexpr const char* kResetTags[] = {"TEXTBOX14", "CANBUT", "OKPLAYER"};

// Nothing smaller than 1024 x 768: the title bar, the editor's bars and the
// map's frame are laid out that wide, and the side screens need it.
constexpr DisplayMode kDisplayModes[] = {{1024, 768}, {1280, 1024}};

// The line under OK and Cancel that says a write failed, in the look of the
// save dialog's.
constexpr const char* kErrorLineTag = "ERRORLINE";
// Entry of the error-text list that is shown when the options file or the registry settings could
// not be written.
constexpr int kOptionsNotSavedText = 1;
constexpr int32_t kErrorLineHeight = 13;
constexpr uint32_t kErrorLineFont = 2;
constexpr uint32_t kErrorLineColour = 0xFFE6E6E6;
constexpr uint32_t kCentred = 0x6;

// The side screens and the status overlay belong to the game screen; in the
// front end the game's layout takes the stored value when it is next laid
// out.
bool GameScreenShown() { return g_platform.appMode == kModeGame && g_ui.mapView; }

// The page's error line along the bottom of its form, made once per form.
Control* AddErrorLine(Screen& page) {
  if (!page.form) return nullptr;
  // A line already on the form is returned, so binding the same form twice still leaves a single
  // line.
  if (Control* line = FormFindControlByTag(page.form, kErrorLineTag)) return line;
  ControlInit init;
  init.tag = kErrorLineTag;
  // The line is made hidden; ShowNotSaved unhides it, and each opening of the page hides it again.
  init.state = kStateHidden;
  init.owner = &page;
  // The line spans the form's full width and sits on its bottom edge: a form 400 high puts its top
  // at 387, measured from the form's top.
  init.width = page.form->rect.right - page.form->rect.left;
  init.height = kErrorLineHeight;
  init.top = page.form->rect.bottom - page.form->rect.top - kErrorLineHeight;
  StringInit look;
  look.fontSlot = kErrorLineFont;
  look.alignment = kCentred;
  look.textColour = look.selectedTextColour = kErrorLineColour;
  return ControlAddChild(page.form, new StringControl(init, look));
}

void ShowNotSaved(Control* line) {
  ControlSetText(line, TextListText(kListErrortext, kOptionsNotSavedText));
  SetControlFlag(line, kStateHidden, 0);
}

bool UiOptionsSaved() {
  if (g_optionPageActions.saveUiOptions()) return true;
  LogWrite(g_platform, "Options: %s could not be written\n", g_app.optionsFile);
  return false;
}

int32_t ReadKey(const UiOptions& options, size_t offset) {
  int32_t v = 0;
  // The value is copied bytewise rather than cast, so a field at any offset in UiOptions is read
  // without alignment or aliasing concerns.
  std::memcpy(&v, reinterpret_cast<const char*>(&options) + offset, sizeof v);
  return v;
}

void WriteKey(UiOptions& options, size_t offset, int32_t v) {
  std::memcpy(reinterpret_cast<char*>(&options) + offset, &v, sizeof v);
}

float ReadFloatKey(const UiOptions& options, size_t offset) {
  float v = 0;
  std::memcpy(&v, reinterpret_cast<const char*>(&options) + offset, sizeof v);
  return v;
}

void FormatNumber(const OptionField& field, double value, char* out, size_t size) {
  // With no decimals, the cast cuts the value toward zero rather than rounding it: 2.9 shows as 2.
  if (field.decimals == 0) {
    plat::FormatText(out, size, "%d", static_cast<int32_t>(value));
    return;
  }
  char text[kNumberTextSize];
  // Fields with decimals go through the shared number formatter with the field's count of
  // decimals.
  FormatNumberText(text, 0, field.decimals, "", 0, "", 0, value);
  plat::FormatText(out, size, "%s", text);
}

}  // namespace

void ShowOptionPageTitle(const Control* pageHost, const char* pageTitle) {
  // Only the front end's holder has a title line; the in-game menu shows
  // none.
  Control* holder = g_screens.optionsHost->currentForm;
  // The title is set only when the page sits in the OPTIONPAR panel of the form the options host
  // holds now. Any other host, or a missing title or holder, leaves the title line as it is.
  if (!pageHost || !pageTitle || !holder || FormFindControlByTag(holder, "OPTIONPAR") != pageHost) return;
  ControlSetText(FormFindControlByTag(holder, "PAGETITLE"), pageTitle);
}

OptionPageActions g_optionPageActions{
    [] { return plat::Succeeded(SaveUIOptions(g_uiOptions, g_app.optionsFile)); },
    [] { return plat::Succeeded(SaveRegistrySettings(g_app, g_netSession.identity, kSettingsKeyPath)); },
    [] {
      // Outside the game screen there is nothing to lay out yet.
      if (!GameScreenShown()) return;
      LayoutChatOverlay();
      LayoutStatusOverlay();
    },
    [] {
      if (GameScreenShown()) ApplySideScreensLayout(*g_ui.mapView);
    },
    [](int32_t muted, int32_t level) { (void)SetSoundVolume(muted, level, g_ui); },
};

std::span<const DisplayMode> DisplayModes() { return kDisplayModes; }

void FormatOptionField(const OptionField& field, const UiOptions& options, char* out, size_t size) {
  // Formatting runs under round-to-nearest, so a stored value always turns into the same text.
  plat::NearestRoundingScope nearest;
  if (field.isFloat) {
    FormatNumber(field, ReadFloatKey(options, field.offset), out, size);
  } else if (field.decimals == 0) {
    // Integer division by the scale truncates: a stored 15500 with a scale of 1000 shows as 15.
    plat::FormatText(out, size, "%d", ReadKey(options, field.offset) / field.scale);
  } else {
    // With decimals, the scale divides as a double: a stored 350 with a scale of 1000 and two
    // decimals shows 0.35.
    FormatNumber(field, static_cast<double>(ReadKey(options, field.offset)) / field.scale, out, size);
  }
}

void StoreOptionField(const OptionField& field, const char* text, UiOptions& options) {
  if (field.isFloat) {
    // Float fields are stored as typed, without scaling.
    const float v = plat::ParseFloat(text, nullptr);
    std::memcpy(reinterpret_cast<char*>(&options) + field.offset, &v, sizeof v);
  } else if (field.decimals == 0) {
    // Whole numbers are scaled up: "15" with a scale of 1000 stores 15000. Text that is not a
    // number gives strtol's 0, which is stored as 0.
    WriteKey(options, field.offset, static_cast<int32_t>(std::strtol(text, nullptr, 10)) * field.scale);
  } else {
    // Seconds typed with decimals: 0.35 is 350 ms, not 349.
    plat::NearestRoundingScope nearest;
    // The cast still truncates; round-to-nearest only keeps the product from landing just below
    // the whole number.
    WriteKey(options, field.offset, static_cast<int32_t>(plat::ParseDouble(text, nullptr) * field.scale));
  }
}

void StepOptionField(const OptionField& field, const char* text, bool up, char* out, size_t size) {
  plat::NearestRoundingScope nearest;
  // Whole-number fields parse as integers and the others as doubles, so stepping works on what the
  // field shows, not on the stored option.
  double v = field.decimals == 0 && !field.isFloat ? static_cast<double>(std::strtol(text, nullptr, 10))
                                                   : plat::ParseDouble(text, nullptr);
  v += up ? field.step : -field.step;
  // The result is clamped, not wrapped: with a step of 0.05 and a high bound of 2.5, stepping 2.48
  // up shows the high bound.
  if (v < field.low) v = field.low;
  if (v > field.high) v = field.high;
  FormatNumber(field, v, out, size);
}

OptionPage::OptionPage(const char* name, FormLookups formLookups, std::span<const OptionCheck> pageChecks,
                       std::span<const OptionField> pageFields)
    : Screen(name, formLookups), checks(pageChecks), fields(pageFields) {}

Control* OptionPage::Find(const char* tag) const { return form ? FormFindControlByTag(form, tag) : nullptr; }

bool OptionPage::Checked(const char* tag) const {
  const Control* c = Find(tag);
  return c && c->Selected();
}

void OptionPage::SetChecked(const char* tag, bool on) const {
  if (Control* c = Find(tag)) SetControlFlag(c, kStateSelected, on);
}

void OptionPage::BindControls() { errorLine_ = AddErrorLine(*this); }

void OptionPage::OnOpen() {
  ShowOptionPageTitle(host, title);
  // Each opening hides the error line, so a failed write is reported only until the page is shown
  // again.
  SetControlFlag(errorLine_, kStateHidden, 1);
  // A box shows checked when its option is non-zero, flipped for inverted entries: an inverted box
  // over a zero option shows checked.
  for (const OptionCheck& check : checks) SetChecked(check.tag, (g_uiOptions.*check.key != 0) != check.inverted);
  for (const OptionField& field : fields) {
    char text[64];
    FormatOptionField(field, g_uiOptions, text, sizeof text);
    if (Control* c = Find(field.tag)) c->SetText(text);
  }
}

void OptionPage::OnCommand(Control* control, int32_t) {
  if (!control) return;
  if (Is(control, "CANBUT")) {
    EndTextEdit();
    Return();
    return;
  }
  // OK copies every box and field into g_uiOptions before the page's own Store runs, so Store can
  // override them. Apply then acts on the new values, and Commit writes the file.
  if (Is(control, okTag_)) {
    EndTextEdit();
    // Cleared here, so the error reflects only this OK: a registry write failing inside Store, or
    // the options file failing in Commit.
    writeFailed_ = false;
    for (const OptionCheck& check : checks) g_uiOptions.*check.key = Checked(check.tag) != check.inverted ? 1 : 0;
    for (const OptionField& field : fields) {
      auto* c = dynamic_cast<StringControl*>(Find(field.tag));
      StoreOptionField(field, c ? c->GetText() : "", g_uiOptions);
    }
    Store();
    Apply();
    Commit(control);
    return;
  }
  // Controls with id 0 are never step arrows. A matching id changes only that field's shown text;
  // nothing is stored until OK.
  if (control->id >= 1) {
    for (const OptionField& field : fields) {
      if (control->id != field.downId && control->id != field.upId) continue;
      auto* c = dynamic_cast<StringControl*>(Find(field.tag));
      if (!c) return;
      char text[64];
      StepOptionField(field, c->GetText(), control->id == field.upId, text, sizeof text);
      c->SetText(text);
      return;
    }
  }
  // Any other command, such as a page's extra buttons, goes to the page's own handler.
  OnOtherCommand(control);
}

void OptionPage::Return() { ShowOptionsHome(id); }

void OptionPage::HoldEdits(const Control* opener) {
  held_.clear();
  // Without a form nothing is held, and RestoreEdits then does nothing.
  holding_ = form != nullptr;
  if (!form) return;
  ControlTreeForEach(form, kAnyDepth, 0, [&](Control* c) {
    auto* string = dynamic_cast<StringControl*>(c);
    const bool slider = c->kind == kKindSlideBar;
    // Each control gets one entry, in tree order. The entry holds its selection (never for the
    // opener, so the button that led away comes back unselected), its text if it has any, and its
    // slider position or -1.
    held_.push_back({c != opener && c->Selected(), string ? std::string(string->GetText()) : std::string(),
                     slider ? static_cast<SlideBarControl*>(c)->position : -1});
  });
  HoldState();
}

void OptionPage::RestoreEdits() {
  if (!holding_ || !form) return;
  holding_ = false;
  // A form loaded again in between has other controls: the stored values
  // stand.
  size_t i = 0;
  // Controls are counted first because restoring goes by position; a different count means the
  // entries no longer line up.
  ControlTreeForEach(form, kAnyDepth, 0, [&](Control*) { ++i; });
  const bool same = i == held_.size();
  i = 0;
  if (same)
    ControlTreeForEach(form, kAnyDepth, 0, [&](Control* c) {
      const HeldControl& h = held_[i++];
      SetControlFlag(c, kStateSelected, h.selected);
      if (auto* string = dynamic_cast<StringControl*>(c)) string->SetText(h.text.c_str());
      // A position of -1 marks a control that was not a slider.
      if (h.position >= 0) SliderSetPosition(static_cast<SlideBarControl*>(c), h.position);
    });
  held_.clear();
  // RestoreState runs only when the controls were restored, keeping the page's own held state in
  // step with them.
  if (same) RestoreState();
}

void OptionPage::OpenSubPage(Screen& page, const Control* opener) {
  HoldEdits(opener);
  // The edits are held before the sub-page takes over the same host. The sub-page is always opened
  // with the in-game id.
  page.Show(kOptionPageInGame, host);
}

void OptionPage::SaveRegistry() {
  if (g_optionPageActions.saveRegistry()) return;
  LogWrite(g_platform, "Options: %s could not be written\n", SettingsFilePath().c_str());
  // The failure is recorded here rather than shown; Commit reports it once the options file has
  // been tried as well.
  writeFailed_ = true;
}

void OptionPage::Commit(const Control* ok) {
  RequestFullRefresh(g_ui);
  // The options file is written even when the registry write already failed, and either failure
  // keeps the page up.
  if (!UiOptionsSaved()) writeFailed_ = true;
  // What was stored stays stored; the page stays so that the player knows
  // it is not on disk and can try again.
  if (writeFailed_) {
    ShowNotSaved(errorLine_);
    return;
  }
  // After a good write, only an OK button with id 0 leaves the page.
  if (ok && ok->id == 0) Return();
}

OptionSubPage::OptionSubPage(OptionPage& parent, const char* name, FormLookups formLookups,
                             std::span<const OptionCheck> pageChecks, std::span<const OptionField> pageFields)
    : OptionPage(name, formLookups, pageChecks, pageFields), parent_(parent) {}

void OptionSubPage::Return() {
  // The parent comes back with its own id. Its held edits are put back after it is shown, so the
  // held values are the last ones written to its controls.
  parent_.Show(kKeepScreenId, nullptr);
  parent_.RestoreEdits();
}

RestartConfirm::RestartConfirm()
    : MenuQuestion("GAME_SS8", {kRestartTags, {}}, g_screens.gameMenu, {"TEXTBOX13", kUiTextRestart, kRestartFont}) {}

void RestartConfirm::OnCommand(Control* control, int32_t) {
  // Cancel goes back to menu page 1; OK closes the menu.
  if (Is(control, "CANBUT")) menu_.ShowPage(1);
  if (Is(control, "OKRESTART")) menu_.CloseMenu();
}

ResetOptionsConfirm::ResetOptionsConfirm()
    : MenuQuestion("GAME_SS9", {kResetTags, {}}, g_screens.gameMenu, {"TEXTBOX14", kUiTextReset, kResetFont}) {}

void ResetOptionsConfirm::BindControls() {
  MenuQuestion::BindControls();
  // The error line is added after the question's own controls are bound, onto the same form.
  errorLine_ = AddErrorLine(*this);
}

void ResetOptionsConfirm::OnOpen() {
  MenuQuestion::OnOpen();
  SetControlFlag(errorLine_, kStateHidden, 1);
}

void ResetOptionsConfirm::OnCommand(Control* control, int32_t) {
  if (Is(control, "CANBUT")) {
    EndTextEdit();
    ShowOptionsHome(id);
  }
  if (Is(control, "OKPLAYER")) {
    EndTextEdit();
    // The defaults take effect at once: overlays and side screens are laid out again and the
    // screen is redrawn before the file is written.
    ResetUiOptions(g_uiOptions);
    g_optionPageActions.layoutOverlays();
    g_optionPageActions.applySideScreens();
    RequestFullRefresh(g_ui);
    // A failed write keeps the question up with the error showing, while the reset values stay in
    // memory.
    if (!UiOptionsSaved()) {
      ShowNotSaved(errorLine_);
      return;
    }
    ShowOptionsHome(id);
  }
}

void ShowOptionsHome(intptr_t pageId) {
  // In-game pages return to menu page 1; front-end pages return to the options menu, which keeps
  // its id.
  if (pageId == kOptionPageInGame) {
    g_screens.gameMenu.ShowPage(1);
  } else {
    g_screens.optionsMenu->Show(kKeepScreenId, nullptr);
  }
}

Screen* OptionPageScreen(int32_t page) {
  OptionPages& pages = g_screens.optionPages;
  switch (page) {
    case kOptionPagePlayer: return &pages.player;
    case kOptionPageGraphics: return &pages.graphics;
    case kOptionPageSound: return &pages.sound;
    case kOptionPageRestart: return &pages.restart;
    case kOptionPageReset: return &pages.reset;
    // Any other page number has no screen, and ShowGameMenuOptionPage then returns false.
    default: return nullptr;
  }
}

bool ShowGameMenuOptionPage(GameMenu& menu, int32_t page) {
  Screen* screen = OptionPageScreen(page);
  if (!screen) return false;
  // Recorded before showing, so shownPage names the page on both paths, the restart question
  // included.
  menu.shownPage = screen->formName;
  // The restart question keeps its id and finds the panel itself.
  if (page == kOptionPageRestart) {
    screen->Show(kKeepScreenId, nullptr);
  } else {
    screen->Show(kOptionPageInGame, menu.optionPanel);
  }
  return true;
}

int32_t OptionPageOfMenuButton(const Control* control) {
  constexpr struct {
    const char* tag;
    int32_t page;
  } kButtons[] = {{"PLAYERBUT", kOptionPagePlayer},
                  {"GRAPHICBUT", kOptionPageGraphics},
                  {"SOUNDBUT", kOptionPageSound},
                  {"RESTARTBUT", kOptionPageRestart},
                  {"RESETBUT", kOptionPageReset}};
  for (const auto& button : kButtons)
    if (Is(control, button.tag)) return button.page;
  // Returns 0 when the control is none of the five option buttons.
  return 0;
}
