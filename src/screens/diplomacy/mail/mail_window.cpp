/*
 * Runs the mailbox: a window docked over the map or attached to the side column, holding a list of
 * the local player's mail (or the options page in its place) and an optional preview pane.
 * MailList rebuilds its rows from the mailbox and skips the rebuild when a hash of what the rows
 * would show is unchanged. Choosing a row goes to MailWindow::SelectMail, which marks the message
 * read, fills the preview and sets the buttons; activating a row opens the mail pop-up. ReadMail
 * and ViewOf copy a message into a MailView for both the list and the pop-up, and DeleteMailLocked
 * removes a message after every holder of its serial lets go of it. Hooks let the mail service
 * flag arrivals, which Poll turns into an animated mail flag or a list refresh, and read the
 * selected serial.
 */
#include "screens/diplomacy/mail/mail_window.h"

#include <algorithm>
#include <atomic>

#include "app/calendar.h"
#include "net/command_network.h"
#include "platform/fpenv.h"
#include "records/player_kinds.h"
#include "records/player_record.h"
#include "screens/common/player_message_walk.h"
#include "screens/diplomacy/mail/mail_options.h"
#include "screens/diplomacy/mail/mail_popup.h"
#include "screens/common/region_row.h"
#include "screens/docked_panels.h"
#include "screens/common/news_items.h"
#include "screens/common/frame/map_geometry.h"
#include "screens/common/frame/map_view_state.h"
#include "screens/screen_set.h"
#include "sim/mail_ui_link.h"
#include "sim/player_messages.h"
#include "sim/simulation_lock.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/control_focus.h"
#include "ui/control_tree.h"
#include "ui/deferred_actions.h"
#include "ui/list_control.h"
#include "ui/panel_helpers.h"
#include "ui/panel_vocabulary.h"
#include "ui/screen_manager.h"
#include "ui/string_control.h"
#include "ui/text_box.h"
#include "world/local_player.h"
#include "world/list_items.h"
#include "world/text/message_types.h"
#include "world/text/text_lists.h"
#include "world/text/ui_options.h"
#include "world/world.h"

namespace {

// Fill of the GRIDMAIL cover, given kFrameAlpha in BindControls.
constexpr uint32_t kGridColour = 0xFF007D00;
constexpr uint8_t kFrameAlpha = 140;
constexpr int32_t kPaneMargin = 2;
constexpr int32_t kListMargin = 6;
// Highest gauge frame; all higher priorities share it.
constexpr int32_t kHighestLevelFrame = 4;

// Set by the mail service's thread, taken up by the window's poll.
std::atomic<bool> s_mailArrived{false};
// The list's selection as the mail service may read it from any thread.
std::atomic<uint32_t> s_selectedSerial{0};

void SetFillAlpha(Control* c, uint8_t alpha) {
  if (!c) return;
  // Every fill of the control keeps its colour but takes the given alpha.
  for (uint32_t& fill : c->fills) fill = WithAlpha(fill, alpha);
}

MailList& ListPage() { return g_screens.mailList; }

// A form shorter than its design (the side column's slot) squeezes the
// frames down to nothing, never below it.
void SetBottom(Control* c, int32_t bottom) {
  if (c) c->rect.bottom = bottom > c->rect.top ? bottom : c->rect.top;
}

// The options page takes the list's place under MAILPARENT, leaving the
// list's form pointing at a host that no longer holds it.
bool PageShows(const MailList& page) {
  const Control* f = page.currentForm;
  // True only while the list form is visible and is its host's first child, that is, still the
  // page in place.
  return f && !f->Hidden() && f->parent && f->parent->firstChild == f;
}

// What the rows show: each message in its place, read or not, in rows of
// the list's size. The timer's refresh finds it unchanged on most ticks.
uint32_t MailRowsLook(World& world, int32_t local, const std::vector<uint32_t>& serials, int32_t width,
                      int32_t height) {
  // A 32-bit FNV-1a hash over the bytes, lowest first, of the row size, the count, and each serial
  // with its read flag. It is kept in the list's userWord, which OnOpen resets to 0 to force a
  // rebuild. Each ReadMail here takes the mail lock and leaves the message unread.
  uint32_t hash = 2166136261u;
  auto mix = [&hash](uint32_t word) {
    for (int i = 0; i < 4; ++i, word >>= 8) hash = (hash ^ (word & 0xFFu)) * 16777619u;
  };
  mix(static_cast<uint32_t>(width)), mix(static_cast<uint32_t>(height)), mix(static_cast<uint32_t>(serials.size()));
  for (const uint32_t serial : serials) {
    mix(serial);
    mix(ReadMail(world, local, serial, false).read ? 1u : 0u);
  }
  return hash;
}

}  // namespace

uint32_t MailSubjectColour(bool read, uint8_t priority) {
  // Urgent priority overrides the read colour.
  if (priority >= kMailUrgentPriority) return kMailUrgentColour;
  return read ? kMailReadColour : kMailUnreadColour;
}

int32_t MailLevelFrame(int32_t priority) {
  // Rounds priority to the nearest step of 11, capped at 4. For example, 16 gives 21 / 11 = 1, and
  // 50 gives 55 / 11 = 5, which is capped to 4.
  const int32_t frame = (priority + 5) / 11;
  return frame < kHighestLevelFrame ? frame : kHighestLevelFrame;
}

int32_t MailCategoryFrame(uint8_t mask) {
  // The lowest set bit among the category bits, so mask 0x6 gives frame 1; a mask with none of
  // them set gives -1.
  for (int32_t b = 0; b < kNewsCategoryCount; ++b)
    if (mask & (1u << b)) return b;
  return -1;
}

std::string MailRowText(int32_t dayNumber, const char* subject) {
  GameDate date;
  date.dayNumber = dayNumber;
  DayNumberToDate(date);
  char text[320];
  plat::FormatText(text, sizeof text, "%s %d %s", MonthName(12 + date.month), static_cast<int>(date.day),
                   subject ? subject : "");
  return text;
}

std::vector<uint32_t> MailRowSerials(World& world, int32_t owner, bool newsAtBottom) {
  std::vector<uint32_t> serials;
  ForEachPlayerMessage(world, owner, kMessageEmail, [&](const PlayerMessage& message) {
    // With news at the bottom each message is put first, so the rows come in the reverse of the
    // walk's order.
    if (newsAtBottom) serials.insert(serials.begin(), message.serial);
    else serials.push_back(message.serial);
  });
  return serials;
}

MailView ReadMail(World& world, int32_t owner, uint32_t serial, bool markRead) {
  // The view is copied before the read flag is set, so its read field tells whether the message
  // had been read before this call. A missing serial returns an empty view.
  WorldLockGuard hold(world, kLockMail);
  PlayerMessage* message = FindPlayerMessage(world, owner, serial);
  if (!message) return {};
  MailView view = ViewOf(*message);
  if (markRead) message->flags |= kNewsItemRead;
  return view;
}

MailView ViewOf(const PlayerMessage& m) {
  MailView view;
  view.found = true;
  view.read = (m.flags & kNewsItemRead) != 0;
  view.priority = m.priority;
  view.sender = m.sender;
  view.typeId = m.typeId;
  view.flags = m.flags;
  view.day = static_cast<int32_t>(m.day);
  view.minister = m.fromWord;
  for (int i = 0; i < 3; ++i) view.masks[i] = m.recipientMasks[i];
  for (int i = 0; i < 4; ++i) view.params[i] = m.params[i];
  // Null texts read as empty strings.
  view.subject = m.texts[0] ? m.texts[0] : "";
  view.body = m.texts[1] ? m.texts[1] : "";
  return view;
}

// The caller holds g_simulationLock, as the overload below takes it. Before deleting, the
// selection moves on and the pop-up, offer view and reply source let go of the serial, so nothing
// keeps pointing at a gone message.
void DeleteMailLocked(World& world, MailList& page, MailWindow& window, uint32_t serial) {
  // On the last row nothing follows, so the selection stays, and Rebuild then finds it gone and
  // clears it.
  if (serial != 0 && page.Selected() == serial) page.SelectNextRow();
  if (serial != 0 && g_screens.emailPopup.Shown() == serial) g_screens.emailPopup.Close();
  if (serial != 0 && g_screens.offerMailView.serial == serial) g_screens.offerMailView.serial = 0;
  if (g_replySourceMessage == serial) g_replySourceMessage = 0;
  DeletePlayerMessage(world, world.gameState.localPlayer, serial);
  // The main screen is refreshed and redrawn only for the shared list page while the root form is
  // visible. Its pending refresh request is cleared because it has just been served.
  Control* root = &page == &ListPage() ? g_ui.rootForm : nullptr;
  if (root && !root->Hidden()) {
    if (Screen* owner = root->owner) {
      owner->Refresh();
      owner->refreshRequest &= ~kScreenRefreshAsked;
    }
    RedrawControlTree(g_ui, root, 1, 0);
  }
  // The list holds no message that is gone, shown or not.
  page.Rebuild(world, window);
}

void DeleteMailLocked(uint32_t serial) {
  plat::CriticalSectionLock lock(g_simulationLock);
  DeleteMailLocked(g_world, ListPage(), g_screens.mailWindow, serial);
}

// --- MailListRow ---

void MailListRow::BindControls() {
  subject = Tag(form, "SUBJECT");
  flagHide = Tag(form, "FLAGHIDE");
  flag = Tag(form, "FLAG");
  newsType = Tag(form, "NEWSTYPE");
  level = Tag(form, "LEVEL");
}

void MailListRow::OnOpen() {
  plat::CriticalSectionLock lock(g_simulationLock);
  Fill(g_world, static_cast<uint32_t>(id));
}

void MailListRow::Fill(World& world, uint32_t serial) {
  const int32_t local = world.gameState.localPlayer;
  const MailView mail = ReadMail(world, local, serial, false);
  // The subject's colour follows read state and urgency.
  if (auto* text = dynamic_cast<StringControl*>(subject))
    text->textColour = MailSubjectColour(mail.read, mail.priority);
  SetControlText(subject, mail.found ? MailRowText(mail.day, mail.subject.c_str()).c_str() : "");
  // Mail of our own, and a missing serial (which also blanks the text), shows no flag; our own
  // mail shows the level gauge instead, or a category icon when the row has no gauge control.
  if (!mail.found || mail.sender == local) {
    for (Control* c : {flag, flagHide, newsType, level}) SetHidden(c, true);
    if (!mail.found) return;
    if (level) {
      // Where another's mail names its sender, a notice of our own shows
      // how much it matters, in the words the open message uses: a bare
      // "Level 1" there read as a sender's name.
      const char* importance = TextListText(g_textLists, kListOrdimportance, MailOptionDescription(mail.priority));
      SetHidden(level, false);
      SetNewsIconFrame(level, MailLevelFrame(mail.priority), importance ? importance : "");
    } else if (const MessageTypeRecord* type = MessageType(mail.typeId)) {
      const int32_t frame = MailCategoryFrame(type->bytes[kPictureCategoriesByte]);
      // A type with no category bit keeps its icon hidden.
      SetHidden(newsType, frame < 0);
      if (frame >= 0) SetNewsIconFrame(newsType, frame, TextListText(g_textLists, kListEmailcategory, frame + 1));
    }
    return;
  }
  SetHidden(flag, false);
  SetHidden(flagHide, false);
  SetHidden(newsType, true);
  SetHidden(level, true);
  // Named and coloured as the open message names its sender: a ministry's
  // report (it has no sender) by its minister, in our own colours.
  FillRegionRow(flag, "", MailSenderRegion(mail.typeId, mail.sender, local));
  // Senderless mail shows a name instead of the region's: its minister's, or the world news.
  if (mail.sender == 0) SetControlText(flag, MailSenderName(world, mail.typeId, mail.sender, local).c_str());
}

void MailListRow::OnHostNotify(int32_t code, int32_t value) {
  if (code != kMailRowWidthNotice) return;
  // The notice's value is the row width; both the form and its subject end there.
  if (form) form->rect.right = form->rect.left + value;
  if (subject) subject->rect.right = value;
}

// --- MailList ---

// No arrows over and under the rows: in the docked mailbox they would take
// a whole row of the few it has; the scroller tells that more lie below.
void MailList::BindControls() { list = MakeListBox("MAILLIST", 0, form, 0, this); }

void MailList::OnOpen() {
  // Opened again (the mailbox, or its list page after the options): the
  // next refresh builds the rows and reports the selection afresh.
  if (list) list->userWord = 0;
  // With nothing selected the preview pane is put away.
  if (Selected() == 0 && g_screens.mailWindow.previewShown) g_screens.mailWindow.SetMailPreviewPane(false);
  EndTextEdit();
}

uint32_t MailList::Selected() const { return list ? static_cast<uint32_t>(list->selectedId) : 0; }

void MailList::SelectNextRow() {
  if (!list) return;
  // Selects the row after the selected one; on the last row, or when no row matches, the selection
  // stays.
  for (Control* row = list->firstRow; row; row = ListNextRow(list, row)) {
    if (row->id != list->selectedId) continue;
    if (Control* next = ListNextRow(list, row)) ListSelectItem(0, list, next, 0);
    return;
  }
}

void MailList::Refresh() {
  plat::CriticalSectionLock lock(g_simulationLock);
  Rebuild(g_world, g_screens.mailWindow);
}

void MailList::Rebuild(World& world, MailWindow& window) {
  // Records this page as the window's, so LayOutPanes sizes it.
  window.page = this;
  if (!list) return;
  const int32_t saved = list->selectedId;
  const int32_t scroll = list->scrollOffset;
  MailListRow& row = g_screens.mailListRow;
  const int32_t width = Width(list);
  const int32_t height = Height(row.form);
  const bool atBottom = g_uiOptions.bnewsatbottom != 0;
  const std::vector<uint32_t> serials = MailRowSerials(world, world.gameState.localPlayer, atBottom);
  // The same rows as last time: left as they are, drawn, selected and
  // scrolled, so a still mailbox costs no frame.
  const uint32_t look = MailRowsLook(world, world.gameState.localPlayer, serials, width, height);
  // The rows are rebuilt only when the look or the serial list has changed.
  if (list->userWord == look && list->rowCount == serials.size() && shown == serials) return;
  list->userWord = look;
  ListClear(list, 1);
  shown = serials;
  for (const uint32_t serial : serials) ListAddIconItem(list, &row, width, height, static_cast<int32_t>(serial), 0, 0, 0);
  ListLayoutRows(list);
  // A prior selection that is still present is restored with its scroll. One that is gone is
  // cleared from both the list and the window.
  if (saved != 0) {
    bool kept = false;
    for (const uint32_t serial : serials) kept = kept || static_cast<int32_t>(serial) == saved;
    if (kept) {
      ListSetSelection(0, list, saved, 0);
      list->scrollOffset = scroll;
    } else {
      ListSetSelection(0, list, 0, 0);
      window.SelectMail(world, 0);
    }
    return;
  }
  if (serials.empty()) {
    window.SelectMail(world, 0);
    return;
  }
  // With nothing selected yet, the first message of the walk is picked: the last row when news is
  // at the bottom, the first row otherwise.
  ListSetSelection(0, list, static_cast<int32_t>(atBottom ? serials.back() : serials.front()), 0);
}

void MailList::OnControlChange(Control* control, int32_t newId) {
  plat::CriticalSectionLock lock(g_simulationLock);
  if (control != list) return;
  // Each new selection is read, marked read and previewed.
  g_screens.mailWindow.SelectMail(g_world, static_cast<uint32_t>(newId));
}

void MailList::OnActivate(Control* control, int32_t newId) {
  // Activating a row opens it in the pop-up.
  if (control == list && newId != 0) g_screens.emailPopup.Popup(newId, nullptr);
}

// --- MailWindow ---

int32_t MailWindow::AttachForm(Control* newHost) {
  (void)newHost;
  currentForm = form;
  if (!form) return 0;
  // The side-column option picks the host; the host passed in is not used.
  if (g_uiOptions.sidescreens) AttachMailWindowToSidebar();
  else DockMailWindow();
  if (!g_ui.sidePopupOpen) ClosePopup(g_ui, *this);
  return 0;
}

void MailWindow::DockMailWindow() {
  Control* area = g_ui.mapArea;
  // Taken from the form only if BindControls left it unset.
  if (designedWidth == 0) designedWidth = Width(form);
  form->rect = plat::Rect{0, 0, designedWidth, kMailDockedHeight};
  if (!area) return;
  if (form->parent != area) {
    if (form->parent) form->Unlink();
    ControlAddChild(area, form);
  }
  host = area;
  // Docked at the map area's bottom-right corner. For example, a 300-wide form in a 1024 by 768
  // area sits at left 724 and top 768 minus the docked height.
  RectMoveTo(&form->rect, Width(area) - designedWidth, Height(area) - kMailDockedHeight);
  // Floating over the map, which is drawn anew every frame under it.
  form->flags |= kCtlAlwaysRedraw;
  LayOutPanes();
}

void MailWindow::AttachMailWindowToSidebar() {
  Control* bar = g_screens.sideBar3.currentForm;
  if (!bar) return;
  // Fills the side column's form and, drawn as part of it, needs no per-frame redraw.
  form->rect = plat::Rect{0, 0, Width(bar), Height(bar)};
  if (form->parent) form->Unlink();
  ControlAttachForm(bar, form);
  host = bar;
  form->flags &= ~kCtlAlwaysRedraw;
  SetHidden(form, false);
  LayOutPanes();
}

void MailWindow::BindControls() {
  designedWidth = Width(form);
  mailParent = Tag(form, "MAILPARENT");
  par1 = Tag(form, "PAR1");
  par2 = Tag(form, "PAR2");
  // The preview's designed height is its minimum in LayOutPanes.
  designedPreviewHeight = par2 ? Height(par2) : 0;
  preview = MakeTextBox("MESSAGE", 0, form);
  if (Control* grid = Tag(form, "GRIDMAIL")) {
    // Both fills of the grid take the same colour, then the frame alpha.
    grid->fills[0] = kGridColour;
    grid->fills[1] = grid->fills[0];
    SetFillAlpha(grid, kFrameAlpha);
  }
  SetFillAlpha(Tag(form, "LINBOX"), kFrameAlpha);
  SetFillAlpha(Tag(form, "LMESSAGE"), kFrameAlpha);
  InstallMailWindowHooks();
}

void MailWindow::OnOpen() {
  // A game's log-on clears the polled screens; every layout opens this one.
  if (!pollRegistration) QueueDeferredUiAction(this, 0);
  if (preview) TextBoxSetText(preview, "", 1, 1);
  // A reset look forces the list's next refresh to rebuild.
  if (ListPage().list) ListPage().list->userWord = 0;
  SetControlFlag(Tag(currentForm, "LABELBUT"), kStateSelected, 0);
  SetHidden(Tag(currentForm, "CENTER"), true);
  // The grid covers the new-mail button only outside network games.
  SetHidden(Tag(currentForm, "GRIDMAIL"), IsNetworkGame(g_commandNet));
  ListPage().Show(0, mailParent);
  LayOutPanes();
}

void MailWindow::Refresh() {
  if (PageShows(ListPage())) ListPage().Refresh();
}

void MailWindow::Poll(intptr_t) {
  plat::CriticalSectionLock lock(g_simulationLock);
  // Arrivals are consumed on every poll, whether the mailbox is open or not; only a closed mailbox
  // animates the mail bar's flag.
  const bool arrived = s_mailArrived.exchange(false);
  const bool open = g_ui.sidePopupOpen || g_uiOptions.sidescreens;
  if (arrived && !open) {
    if (Control* flag = g_screens.mailBar.mailFlag) flag->flags |= kCtlAnimate;
  }
  MailList& list = ListPage();
  // An open mailbox showing its list rebuilds only when the set or order of serials has changed;
  // read-state changes are not checked here.
  if (open && PageShows(list) &&
      MailRowSerials(g_world, LocalPlayerIndex(g_world), g_uiOptions.bnewsatbottom != 0) != list.shown)
    list.Refresh();
}

void MailWindow::SelectMail(World& world, uint32_t serial) {
  // Only the shared window publishes its selection to the mail service.
  if (this == &g_screens.mailWindow) s_selectedSerial.store(serial, std::memory_order_relaxed);
  const int32_t local = world.gameState.localPlayer;
  // Serial 0 or a missing message clears the target, the reply permission and the buttons.
  const MailView mail = serial ? ReadMail(world, local, serial, true) : MailView{};
  if (!mail.found) {
    targetHex = 0;
    replyAllowed = 0;
    UpdateMailButtons(nullptr);
    return;
  }
  NewsItemView item;
  item.found = true;
  item.typeId = mail.typeId;
  for (int i = 0; i < 4; ++i) item.args[i] = mail.params[i];
  targetHex = NewsItemPosition(world, item);
  const int32_t s = mail.sender;
  // Replies go only to another human player within the player range.
  replyAllowed = s != local && s >= 0 && s < kMaxPlayers && world.players[s].kind == kKindHuman;
  UpdateMailButtons(mail.body.empty() ? nullptr : mail.body.c_str());
  // The view's read field predates the marking, so only a first selection asks the list to redraw
  // the row in its read colour.
  if (!mail.read && this == &g_screens.mailWindow && PageShows(ListPage())) {
    ListPage().refreshRequest |= kScreenRefreshAsked;
    RedrawControlTree(g_ui, ListPage().currentForm, 1, 1);
  }
}

void MailWindow::UpdateMailButtons(const char* body) {
  Control* f = currentForm;
  // Without a body, whether from no selection or a message with empty text, the preview closes and
  // the buttons hide.
  if (!body) {
    if (previewShown) SetMailPreviewPane(false);
    for (const char* tag : {"CENTER", "REPLYBUT", "DELETE", "OPENBUT"}) SetHidden(Tag(f, tag), true);
  } else {
    // The pane opens on its own only when the preview option is set.
    if (!previewShown && g_uiOptions.bshowprevpane) SetMailPreviewPane(true);
    SetHidden(Tag(f, "CENTER"), targetHex == 0);
    SetHidden(Tag(f, "REPLYBUT"), replyAllowed == 0);
    SetHidden(Tag(f, "DELETE"), false);
    SetHidden(Tag(f, "OPENBUT"), false);
  }
  const std::string text = body ? body : "";
  if (preview) TextBoxSetText(preview, text.c_str(), static_cast<uint32_t>(text.size() + 1), 0);
}

void MailWindow::SetMailPreviewPane(bool show) {
  if (!currentForm || !par1 || !mailParent) return;
  // The pane can show only when PAR2 exists.
  previewShown = show && par2 ? 1 : 0;
  SetHidden(par2, previewShown == 0);
  LayOutPanes();
}

void MailWindow::LayOutPanes() {
  Control* f = currentForm;
  if (!f || !par1 || !mailParent) return;
  SetBottom(par1, Height(f) - kPaneMargin);
  if (previewShown && par2) {
    // A slot taller than the design gives the preview its third of the
    // panes, the list the rest.
    const int32_t height = std::max(designedPreviewHeight, Height(par1) / 3);
    par2->rect.bottom = par1->rect.bottom;
    par2->rect.top = par2->rect.bottom - height;
    SetBottom(Tag(par2, "LMESSAGE"), height);
    if (preview) {
      SetBottom(preview, height - kPaneMargin);
      ListLayoutRows(preview);
    }
    // The list ends where the preview begins.
    SetBottom(mailParent, par2->rect.top);
  } else {
    SetBottom(mailParent, Height(f) - kListMargin);
  }
  SetBottom(Tag(f, "LINBOX"), mailParent->rect.bottom);
  // The page last rebuilt into the window, or else the shared list page, takes MAILPARENT's
  // height.
  MailList& shown = page ? *page : ListPage();
  const int32_t height = Height(mailParent);
  if (shown.currentForm) shown.currentForm->rect.bottom = shown.currentForm->rect.top + height;
  if (shown.list) {
    shown.list->rect.bottom = shown.list->rect.top + height;
    ListLayoutRows(shown.list);
  }
  f->Invalidate();
}

void MailWindow::OnCommand(Control* control, int32_t) {
  plat::CriticalSectionLock lock(g_simulationLock);
  MailList& list = ListPage();
  const uint32_t selected = list.Selected();
  if (Is(control, "LABELBUT")) {
    // A selected LABELBUT swaps the list for the options page and hides the message buttons;
    // deselecting it brings the list back.
    if (control->Selected()) {
      if (previewShown) SetMailPreviewPane(false);
      for (const char* tag : {"OPENBUT", "DELETE", "CENTER"}) SetHidden(Tag(currentForm, tag), true);
      g_screens.mailOptions.Show(0, mailParent);
    } else {
      list.Show(0, mailParent);
    }
  } else if (Is(control, "OPENBUT")) {
    if (selected) g_screens.emailPopup.Popup(selected, nullptr);
  } else if (Is(control, "REPLYBUT")) {
    if (selected) {
      // The reply is made from the pop-up, which is opened first so its serial is the selected
      // message.
      g_screens.emailPopup.Popup(selected, nullptr);
      g_screens.emailPopup.Reply(g_world, kReplyToSender);
    }
  } else if (Is(control, "DELETE")) {
    if (selected) DeleteMailLocked(selected);
  } else if (Is(control, "CENTER")) {
    if (targetHex != 0) {
      GotoHexPacked(targetHex);
      CentreMapOnHex(g_mapView, targetHex);
    }
  } else if (Is(control, "NEWMAIL")) {
    // Alone in the game there is no one to write to: the grid covers the
    // button, and a letter that could never be sent is not begun.
    if (IsNetworkGame(g_commandNet)) g_screens.emailPopup.Popup(0, nullptr);
  } else if (Is(control, "CLOSEBUT")) {
    ClosePopup(g_ui, *this);
  }
}

void InstallMailWindowHooks() {
  // Stored by the mail service's thread and consumed by Poll.
  g_mailUi.emailArrived = [] { s_mailArrived.store(true); };
  g_mailUi.shownEmailSerial = [] { return s_selectedSerial.load(std::memory_order_relaxed); };
}
