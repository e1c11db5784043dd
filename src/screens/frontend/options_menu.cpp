/*
 * Builds two front-end screens that make up the options flow: a menu whose buttons each pick an
 * option page, and a host screen that embeds the chosen page under a title. The menu never shows a
 * page itself. It shows the host with the page number as the screen id, and the host's OnOpen
 * looks that id up in the shared kOptionPages table, or in the profile list, to choose the page
 * and its title. Both screens link to the front-end background, and the host's BACK shows the menu
 * again with its id kept.
 */
#include "screens/frontend/option_pages.h"
#include "screens/frontend/start_menu.h"
#include "screens/screen_set.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/control_tree.h"
#include "ui/panel_vocabulary.h"

namespace {

// The first four tags match kOptionPages; BACK leads to the start menu.
constexpr const char* kOptionsMenuTags[] = {"GAMESS5", "GAMESS6", "GAMESS7", "RESETBUT", "BACK"};
constexpr const char* kHostTags[] = {"OPTIONPAR", "PAGETITLE", "BACK"};
// The menu's buttons and the pages they open.
constexpr struct {
  const char* tag;
  int32_t page;
  const char* title;
} kOptionPages[] = {{"GAMESS5", kOptionPagePlayer, "Player options"},
              {"GAMESS6", kOptionPageGraphics, "Graphics options"},
              {"GAMESS7", kOptionPageSound, "Sound options"},
              {"RESETBUT", kOptionPageReset, "Reset options"}};
// The pages that show the player's profile.
constexpr int32_t kProfilePages[] = {96, 97};

class OptionsMenu : public Screen {
 public:
  OptionsMenu() : Screen("SM_PLAYER1d", {kOptionsMenuTags, {}}) { hostLink = &g_ui.frontEndBackground; }
  void OnCommand(Control* control, int32_t) override {
    // The first entry whose tag matches shows the host with that entry's page id, so the host, not
    // the menu, decides which page to embed.
    for (const auto& page : kOptionPages)
      if (Is(control, page.tag)) {
        g_screens.optionsHost->Show(page.page, nullptr);
        return;
      }
    if (Is(control, "BACK")) g_screens.startMenu.Show(0, nullptr);
  }
};

}  // namespace

std::unique_ptr<Screen> MakeOptionsMenu() { return std::make_unique<OptionsMenu>(); }
namespace {

class OptionsHost : public Screen {
 public:
  OptionsHost() : Screen("SM_PLAYER1e", {kHostTags, {}}) { hostLink = &g_ui.frontEndBackground; }
  void OnOpen() override {
    if (!currentForm) return;
    Control* pageHost = FormFindControlByTag(currentForm, "OPTIONPAR");
    // This is the title used when the id matches no entry, for example id 0; in that case no page
    // is shown.
    const char* title = "Options";
    // The page slot is emptied before any page is attached, so reopening with another id does not
    // leave the earlier page under OPTIONPAR.
    ControlAttachForm(pageHost, nullptr);
    for (const auto& page : kOptionPages)
      if (page.page == id) {
        title = page.title;
        // The pages return to the options menu, which their page id tells
        // them they were opened from.
        if (Screen* screen = OptionPageScreen(page.page)) screen->Show(kOptionPageFrontEnd, pageHost);
      }
    // Ids 96 and 97 are not in kOptionPages, so they open the player profile and pass the id on.
    for (const int32_t profile : kProfilePages)
      if (profile == id) {
        title = "Player profile";
        g_screens.playerProfile->Show(id, pageHost);
      }
    ControlSetText(FormFindControlByTag(currentForm, "PAGETITLE"), title);
    // The form is flagged dirty after its title and page change.
    currentForm->state |= kStateDirty;
  }
  void OnCommand(Control* control, int32_t) override {
    // kKeepScreenId shows the menu without changing its id.
    if (Is(control, "BACK")) g_screens.optionsMenu->Show(kKeepScreenId, nullptr);
  }
};

}  // namespace

std::unique_ptr<Screen> MakeOptionsHost() { return std::make_unique<OptionsHost>(); }
