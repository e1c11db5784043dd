/*
 * Drives the score card, a paged screen with two columns of cells, left and page, which it fills
 * by showing small row screens into them. ScoreCard::OnOpen first hides every cell. On region
 * pages it then lists occupied player slots in halves of kScoreCardHalfRows; on the campaign page
 * it lists finished snapshot records plus the live local record. Each row screen gets an id (a
 * player index for region rows, or a PlayerRecord address cast to intptr_t for campaign rows) and
 * reads g_world in its own OnOpen or Refresh. Paging, switching halves and closing come through
 * ScoreCard::OnCommand, which reopens and refreshes the card in place.
 */
#include "screens/frontend/score_card.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/fpenv.h"
#include "screens/common/region_row.h"
#include "screens/frontend/chat_screen.h"
#include "screens/common/frame/map_geometry.h"
#include "screens/screen_set.h"
#include "sim/daily/elimination.h"
#include "sim/simulation_lock.h"
#include "ui/control.h"
#include "ui/control_bits.h"
#include "ui/control_tree.h"
#include "ui/panel_helpers.h"
#include "ui/panel_vocabulary.h"
#include "ui/popups.h"
#include "ui/screen_manager.h"
#include "ui/string_control.h"
#include "world/local_player.h"
#include "units/unit_player_fields.h"
#include "units/unit_texts.h"
#include "world/player_names.h"
#include "world/scenario_settings.h"
#include "world/text/scenario_text.h"
#include "world/text/text_lists.h"
#include "world/text/ui_options.h"
#include "world/world.h"

namespace {

// This fill alpha is given to the card's form when ShowScoreCardIn embeds it in another screen.
constexpr uint32_t kEmbeddedAlpha = 0x96;
// The victory condition under which the regions are polled.
constexpr uint8_t kPollVictory = 3;
// REGION's mark for a region out of the game, or any region once it ended.
constexpr uint32_t kStateRegionOver = kStateDisabled;
// Leanings beyond these read as left and right.
constexpr int8_t kLeftLeaningMark = -40, kRightLeaningMark = 40;
// "diprel": how the local region sees another.
constexpr int kDipOwn = 0, kDipAlly = 1, kDipNeutral = 2, kDipEnemy = 3;

// The value is formatted into a 64-byte buffer, and the formatter is given that bound through
// sizeof.
void Format(Control* c, const char* format, double value) {
  char text[64];
  plat::FormatText(text, sizeof text, format, value);
  SetText(c, text);
}

void ListText(Control* c, TextListId list, int index) { SetText(c, TextListEntry(g_textLists, list, index)); }

// Maps a region row's id to its live record. Slot 0 and ids at or past kMaxPlayers give null, so
// rows with those ids show nothing. The lock is held only for the lookup.
const PlayerRecord* PlayerOf(intptr_t id) {
  plat::CriticalSectionLock lock(g_simulationLock);
  return id > 0 && id < kMaxPlayers ? &g_world.players[static_cast<size_t>(id)] : nullptr;
}
// Campaign rows carry a record's address as their id, so this only casts it back; id 0 gives null.
const PlayerRecord* RecordOf(intptr_t id) { return reinterpret_cast<const PlayerRecord*>(id); }

// x goes in the low 16 bits and y in the high 16, so x 3 and y 5 give 0x00050003. A negative
// coordinate keeps its 16-bit two's-complement form.
uint32_t PackedHex(CapitalPosition at) {
  return static_cast<uint16_t>(at.x) | static_cast<uint32_t>(static_cast<uint16_t>(at.y)) << 16;
}

// Gives a player's bit in the 32-bit chat and diplomacy masks. Players outside 0..31 get no bit,
// so they are never marked.
uint32_t ScorePlayerBit(int32_t player) { return player >= 0 && player < 32 ? 1u << static_cast<uint32_t>(player) : 0; }

// The hex gain and loss counters keep three figures each; the card shows
// the second of each.
int32_t Counter(const PlayerRecord& r, size_t at) { return unitfields::Int(r, at + 4); }
int32_t UnitsKilled(const PlayerRecord& r) { return unitfields::Int(r, unitfields::kUnitsDestroyed); }
int32_t UnitsLost(const PlayerRecord& r) { return unitfields::Int(r, unitfields::kUnitsLost); }
float CivilianCasualties(const PlayerRecord& r) { return unitfields::Real(r, unitfields::kCasualties); }
// The scores, in the record's order.
enum Score { kScoreTotal, kScoreWorldMarket, kScoreEconomic, kScoreTechnology, kScoreDiplomatic, kScoreMilitaryPart };

// Any page other than military, scores or polls, overview included, uses the overview rows.
Screen& RegionPageRow(int32_t page, size_t p) {
  ScreenSet& s = g_screens;
  switch (page) {
    case kScoreMilitary:
      return s.scoreCardMilitary[p];
    case kScoreScores:
      return s.scoreCardScores[p];
    case kScorePolls:
      return s.scoreCardPolls[p];
    default:
      return s.scoreCardOverview[p];
  }
}

Screen& RegionPageHeader(int32_t page) {
  ScreenSet& s = g_screens;
  switch (page) {
    case kScoreMilitary:
      return s.scoreCardMilitaryHeader;
    case kScoreScores:
      return s.scoreCardScoresHeader;
    case kScorePolls:
      return s.scoreCardPollsHeader;
    default:
      return s.scoreCardOverviewHeader;
  }
}

// A missing cell leaves the row unshown. Otherwise the cell is unhidden before the row screen is
// shown into it with the given id.
void ShowCell(Screen& row, intptr_t id, Control* cell) {
  if (!cell) return;
  SetHidden(cell, false);
  row.Show(id, cell);
}

}  // namespace

// The polls page exists only under victory condition 3, and the campaign page only when the
// campaign flag is set.
ScoreCardPages ScoreCardPagesOf(const World& world) {
  return {.polls = world.scenario.head.svictorycond == kPollVictory,
          .campaign = (world.scenario.head.gameFlags & kGameFlagCampaign) != 0};
}

// Steps forward and skips absent pages, wrapping past the campaign page to overview. For example,
// from 3 with no polls but a campaign, 4 is skipped to 5 and 5 is kept; from 5, 6 is out of range
// and wraps to 1.
int32_t NextScoreCardPage(int32_t page, ScoreCardPages pages) {
  ++page;
  if (page == kScorePolls && !pages.polls) page = kScoreCampaign;
  if (page == kScoreCampaign && !pages.campaign) page = kScoreCampaign + 1;
  return page > kScoreCampaign || page < kScoreOverview ? kScoreOverview : page;
}

// Steps back, wrapping below overview to the campaign page and dropping to scores when both later
// pages are absent. For example, from 1 with neither page, 0 wraps to 5, 5 drops to 4, and 4 drops
// to 3.
int32_t PreviousScoreCardPage(int32_t page, ScoreCardPages pages) {
  --page;
  if (page < kScoreOverview || page > kScoreCampaign) page = kScoreCampaign;
  if (page == kScoreCampaign && !pages.campaign) page = kScorePolls;
  if (page == kScorePolls && !pages.polls) page = kScoreScores;
  return page;
}

// Counts leading snapshot records that have a scenario name. It stops at the first empty name, and
// also at kCampaignRows - 1 so that one row stays free for the live record.
int32_t FinishedCampaignScenarios(const World& world) {
  int32_t count = 0;
  for (const PlayerRecord& r : world.snapshotTable) {
    if (r.endScenarioName[0] == 0 || count == kCampaignRows - 1) break;
    ++count;
  }
  return count;
}

// kKeepScreenId keeps the card's last page, and page 0 (never opened) becomes overview; the card
// then pops up with its id kept.
int32_t ScoreCardActivate(ScoreCard& card, intptr_t page, const ScreenParameterList* list) {
  if (page != kKeepScreenId) card.page = static_cast<int32_t>(page);
  if (card.page == 0) card.page = kScoreOverview;
  // Embedded in the result screen it leaves its host; already open as a
  // pop-up it stays in its frame and is shown again.
  if (Control* f = card.currentForm; f && f->parent && !IsPopupFrame(f->parent)) f->Unlink();
  return card.Popup(kKeepScreenId, list);
}

// Embeds the card in host at the given page. The form moves to the host's origin and takes the
// embedded alpha, and is then opened and refreshed directly instead of through Popup.
void ShowScoreCardIn(ScoreCard& card, Control* host, int32_t page) {
  card.page = page;
  card.id = 0;
  if (Control* form = card.form) {
    RectMoveTo(&form->rect, 0, 0);
    SetAlpha(form->fills[0], kEmbeddedAlpha);
  }
  card.AttachForm(host);
  card.OnOpen();
  card.Refresh();
}

// PAR1 is looked up in the open form if there is one, and otherwise in form, so it can be bound
// before the card opens.
void ScoreCard::BindControls() { par1 = FormFindControlByTag(currentForm ? currentForm : form, "PAR1"); }

void ScoreCard::OnOpen() {
  if (!currentForm) return;
  plat::CriticalSectionLock lock(g_simulationLock);
  // CLOSE shows only in game.
  SetHidden(Tag(*this, "CLOSE"), g_ui.mode != kUiInGame);
  // Every cell is hidden first, and the page opener then unhides only the rows it fills, so rows
  // from a longer earlier listing do not linger.
  for (int32_t i = 0; i < kScoreCardHalfRows; ++i) {
    SetHidden(Id(*this, kScoreLeftCells + i), true);
    SetHidden(Id(*this, kScorePageCells + i), true);
  }
  if (page == kScoreCampaign)
    OpenCampaignPage();
  else
    OpenRegionPage();
}

void ScoreCard::OpenRegionPage() {
  plat::CriticalSectionLock lock(g_simulationLock);
  // An out-of-range page falls back to overview before it picks the header and row screens.
  if (page < kScoreOverview || page > kScorePolls) page = kScoreOverview;
  Press(Tag(*this, "SCOREHDR"), false);
  if (par1) RegionPageHeader(page).Show(0, par1);
  int32_t last = 0;
  // Finds the highest occupied slot; kind-0 slots below it are skipped in the loop and take no
  // row.
  for (int32_t p = 1; p < kMaxPlayers; ++p)
    if (g_world.players[p].kind != 0) last = p;
  // Half 1 skips the first kScoreCardHalfRows occupied slots. Meeting an occupied slot once the
  // half is full sets more. With 17 regions, half 0 fills 16 rows and sets more, and half 1 shows
  // slot 17 in row 0.
  int32_t skip = half * kScoreCardHalfRows, row = 0;
  bool more = false;
  for (int32_t p = 1; p <= last; ++p) {
    if (g_world.players[p].kind == 0) continue;
    if (skip > 0) {
      --skip;
      continue;
    }
    if (row == kScoreCardHalfRows) {
      more = true;
      break;
    }
    const auto at = static_cast<size_t>(p);
    ShowCell(g_screens.scoreCardRegions[at], p, Id(*this, kScoreLeftCells + row));
    ShowCell(RegionPageRow(page, at), p, Id(*this, kScorePageCells + row));
    ++row;
  }
  // PAGEUP shows on the second half; PAGEDOWN shows on the first half only when regions remain.
  SetHidden(Tag(*this, "PAGEUP"), half == 0);
  SetHidden(Tag(*this, "PAGEDOWN"), half != 0 || !more);
}

void ScoreCard::OpenCampaignPage() {
  plat::CriticalSectionLock lock(g_simulationLock);
  // SCOREHDR is pressed here and released on region pages. Both paging buttons are hidden because
  // campaign rows are capped at kCampaignRows.
  Press(Tag(*this, "SCOREHDR"), true);
  if (par1) g_screens.scoreCardWarHeader.Show(0, par1);
  SetHidden(Tag(*this, "PAGEUP"), true);
  SetHidden(Tag(*this, "PAGEDOWN"), true);
  const int32_t finished = FinishedCampaignScenarios(g_world);
  // Rows 0 to finished-1 show snapshot records and row finished shows the live local record, so
  // with nothing finished a single live row shows. A null live record ends the listing.
  for (int32_t i = 0; i <= finished && i < kCampaignRows; ++i) {
    const PlayerRecord* record = i < finished ? &g_world.snapshotTable[static_cast<size_t>(i)] : LocalPlayer(g_world);
    if (!record) break;
    const auto id = reinterpret_cast<intptr_t>(record);
    ShowCell(g_screens.scoreCardScenario[static_cast<size_t>(i)], id, Id(*this, kScoreLeftCells + i));
    ShowCell(g_screens.scoreCardWar[static_cast<size_t>(i)], id, Id(*this, kScorePageCells + i));
  }
  // The totals go to their fixed row whatever the number of scenario rows filled.
  ShowCell(g_screens.scoreCardTotalsLabel, 0, Id(*this, kScoreLeftCells + kTotalsRow));
  ShowCell(*g_screens.scoreCardTotals, 0, Id(*this, kScorePageCells + kTotalsRow));
}

void ScoreCard::OnCommand(Control* control, int32_t) {
  plat::CriticalSectionLock lock(g_simulationLock);
  if (!control) return;
  // Which pages exist is recomputed from the scenario settings on each command.
  const ScoreCardPages pages = ScoreCardPagesOf(g_world);
  if (ControlTagMatches(control->tag, "CLOSE")) {
    Close(0);
    return;
  }
  if (ControlTagMatches(control->tag, "NEXTBUT")) {
    page = NextScoreCardPage(page, pages);
  } else if (ControlTagMatches(control->tag, "PREVBUT")) {
    page = PreviousScoreCardPage(page, pages);
  } else if (ControlTagMatches(control->tag, "PAGEUP")) {
    half = 0;
  } else if (ControlTagMatches(control->tag, "PAGEDOWN")) {
    half = 1;
  } else {
    // Any other tag leaves the card as it is.
    return;
  }
  // Re-opened where it stands: an embedded card stays in its host, a
  // pop-up stays a pop-up.
  OnOpen();
  Refresh();
}

// The arrow is hidden when the figure is unchanged, pressed when it rose and released when it
// fell. For example, 6 after 5 shows pressed, and -1 after 0 shows released.
void ShowTrendArrow(Control* arrow, double value, double previous) {
  SetHidden(arrow, value == previous);
  Press(arrow, value > previous);
}

// Hexes times scale squared: 100 hexes at scale 20 give 40,000.
double HexArea(const World& world, int32_t hexes) {
  const double size = world.mapHeader.hexScale;
  return static_cast<double>(hexes) * size * size;
}

void ScoreCardRegions::OnOpen() {
  plat::CriticalSectionLock lock(g_simulationLock);
  const PlayerRecord* r = PlayerOf(id);
  if (!r) return;
  // A region of kind kKindOut has REGION and NAME pressed and DEAD shown. REGION also gets
  // kStateRegionOver, which every region gets once the game has an end reason.
  const bool gone = r->kind == kKindOut;
  Control* region = Tag(*this, "REGION");
  Control* name = Tag(*this, "NAME");
  SetText(region, LookupLocalizedName(g_world, *r));
  SetText(name, GetPlayerDisplayName(g_world, *r));
  Press(region, gone);
  Press(name, gone);
  // The flag's cell is as narrow as the flag: the name beside it is
  // REGION's, and under the flag it would show as dots.
  Control* flag = Tag(*this, "FLAG");
  FillRegionRow(flag, "", static_cast<int32_t>(id));
  SetText(flag, "");
  SetHidden(Tag(*this, "DEAD"), !gone);
  SetControlFlag(region, kStateRegionOver, gone || g_world.gameState.endReason != 0);
}

void ScoreCardRegions::OnCommand(Control* control, int32_t) {
  const PlayerRecord* r = PlayerOf(id);
  if (!r || !control || !ControlTagMatches(control->tag, "REGION")) return;
  const CapitalPosition capital = CapitalHex(r->displayPolicy);
  // A capital at (0,0) returns early, so clicking that region moves neither the hex cursor nor the
  // map.
  if (capital.x == 0 && capital.y == 0) return;
  const uint32_t packed = PackedHex(capital);
  GotoHexPacked(packed);
  // The map is centred only when a map view exists.
  if (g_ui.mapView) CentreMapOnHex(*g_ui.mapView, packed);
}

namespace {

// The record keeps 19 characters of its scenario's name; the local
// region's live record belongs to the scenario open, whose text gives the
// name whole.
std::string ScenarioNameOf(const PlayerRecord& r) {
  plat::CriticalSectionLock lock(g_simulationLock);
  // strnlen caps the read at 19 bytes, so the field need not end in a null byte.
  const std::string kept(r.endScenarioName, strnlen(r.endScenarioName, 19));
  if (&r != LocalPlayer(g_world)) return kept;
  const std::string whole = g_scenarioText.scenarioName.c_str();
  // The full name replaces the kept one only if it begins with those characters.
  return whole.starts_with(kept) ? whole : kept;
}

}  // namespace

void ScoreCardScenario::OnOpen() {
  const PlayerRecord* r = RecordOf(id);
  if (!r) return;
  SetText(Tag(*this, "SCENARIO"), ScenarioNameOf(*r).c_str());
  SetText(Tag(*this, "REGION"), std::string(r->endRegionName, strnlen(r->endRegionName, 19)).c_str());
  if (Control* flag = Tag(*this, "FLAG")) {
    // The record's number modulo kMaxPlayers picks the player colour, which fills both the normal
    // and the selected look.
    const uint32_t colour = g_uiOptions.playercolor[r->number % kMaxPlayers];
    flag->fills[kLookNormal] = flag->fills[kLookSelected] = colour;
    flag->Invalidate();
  }
}

void ScoreCardOverview::Refresh() {
  plat::CriticalSectionLock lock(g_simulationLock);
  const PlayerRecord* r = PlayerOf(id);
  if (!r) return;
  const auto p = static_cast<int32_t>(id);
  Control* chat = Tag(*this, "CHAT");
  // CHAT is pressed when this player's bit is in g_chatPartners, and shown only for a human player
  // other than the local one.
  Press(chat, (g_chatPartners & ScorePlayerBit(p)) != 0);
  SetHidden(chat, r->kind != kKindHuman || p == g_world.gameState.localPlayer);
  // VOICE, MUTE and MAIL are hidden on every refresh.
  for (const char* tag : {"VOICE", "MUTE", "MAIL"}) SetHidden(Tag(*this, tag), true);
  Control* treasury = Tag(*this, "TREASURY");
  SetFigure(treasury, r->treasury);
  // A negative treasury presses TREASURY.
  Press(treasury, r->treasury < 0.0f);
  SetFigure(Tag(*this, "POPULATION"), r->population);
  SetFigure(Tag(*this, "SIZE"), HexArea(g_world, r->hexCount));
  SetFigure(Tag(*this, "GDP"), r->gdp);
  // Debt is the sum of three debt fields, widened to double before adding.
  SetFigure(Tag(*this, "REGDEBT"), static_cast<double>(r->debtKind0) + r->debtKind1 + r->debtKind2);
  // Ratings are fractions, so 0.75 shows as " 75 %".
  Format(Tag(*this, "MILAPR"), "%3.0f %%", static_cast<double>(r->secondRating) * 100.0);
  Format(Tag(*this, "DOMAPR"), "%3.0f %%", static_cast<double>(r->approval) * 100.0);
  // Each arrow compares today's figure with the record's yesterday copy: approval with
  // yesterdayTotals[0], secondRating with yesterdayTotals[1], and hexes with yesterdayHexCount.
  ShowTrendArrow(Tag(*this, "AARROW"), r->approval, r->yesterdayTotals[0]);
  ShowTrendArrow(Tag(*this, "MARROW"), r->secondRating, r->yesterdayTotals[1]);
  ShowTrendArrow(Tag(*this, "LARROW"), r->hexCount, r->yesterdayHexCount);
  // The records keep no day's copies of the treasury, population and GDP:
  // the row has no arrows for them.
}

void ScoreCardOverview::OnCommand(Control* control, int32_t) {
  if (!control || !ControlTagMatches(control->tag, "CHAT") || !PlayerOf(id)) return;
  const uint32_t bit = ScorePlayerBit(static_cast<int32_t>(id));
  // CHAT's selected state decides whether this player's bit is set or cleared.
  g_chatPartners = (control->state & kStateSelected) ? (g_chatPartners | bit) : (g_chatPartners & ~bit);
}

void ScoreCardMilitary::Refresh() {
  plat::CriticalSectionLock lock(g_simulationLock);
  const PlayerRecord* r = PlayerOf(id);
  if (!r) return;
  const auto p = static_cast<int32_t>(id);
  SetFigure(Tag(*this, "KILLS"), UnitsKilled(*r));
  SetFigure(Tag(*this, "LOSSES"), UnitsLost(*r));
  // Net land change is the second hex-gain counter minus the second hex-loss counter, shown as
  // area: 5 gained and 2 lost at scale 10 show 300.
  const int32_t change = Counter(*r, unitfields::kHexGainStats) - Counter(*r, unitfields::kHexLossStats);
  SetFigure(Tag(*this, "LCHANGE"), HexArea(g_world, change));
  const PlayerRecord* localRecord = LocalPlayer(g_world);
  // With no local record, stance, membership, defcon and capital stay as they were.
  if (!localRecord) return;
  const PlayerRecord& local = *localRecord;
  // The checks run in order (own index, friendly mask, hostile mask, then neutral), so a player in
  // both masks reads as an ally.
  const int stance = p == g_world.gameState.localPlayer                 ? kDipOwn
                     : (local.displayPolicy.friendlyMask & ScorePlayerBit(p)) != 0 ? kDipAlly
                     : (local.displayPolicy.hostileMask & ScorePlayerBit(p)) != 0  ? kDipEnemy
                                                                          : kDipNeutral;
  ListText(Tag(*this, "STANCE"), kListDiprel, stance);
  SetText(Tag(*this, "WMMEMBER"), (r->displayPolicy.wageFlags & kWorldBodyMember) ? "YES" : "NO");
  ListText(Tag(*this, "DEFCON"), kListDefcons, r->displayPolicy.defcon);
  const CapitalPosition capital = CapitalHex(r->displayPolicy);
  SetText(Tag(*this, "CAP"), HexPositionText(g_world, PackedHex(capital)).c_str());
}

void ScoreCardScores::Refresh() {
  const PlayerRecord* r = PlayerOf(id);
  if (!r) return;
  const char* gov = TextListEntry(g_textLists, kListGovtype, r->govtype);
  SetText(Tag(*this, "GOV"), ("(" + std::string(gov ? gov : "") + ")").c_str());
  // Tech level is truncated to an integer before formatting, so 4.9 shows 4.
  Format(Tag(*this, "TECHLVL"), "%.0f", static_cast<double>(static_cast<int32_t>(r->techLevel)));
  // scoreSums is indexed by the Score enum, so the enum's order must follow the record's.
  SetFigure(Tag(*this, "ECSCORE"), r->scoreSums[kScoreEconomic]);
  SetFigure(Tag(*this, "MILSCORE"), r->scoreSums[kScoreMilitaryPart]);
  SetFigure(Tag(*this, "WMSCORE"), r->scoreSums[kScoreWorldMarket]);
  SetFigure(Tag(*this, "DASCORE"), r->scoreSums[kScoreDiplomatic]);
  SetFigure(Tag(*this, "TECHSCORE"), r->scoreSums[kScoreTechnology]);
  SetFigure(Tag(*this, "SCORE"), r->scoreSums[kScoreTotal]);
}

void ScoreCardPolls::Refresh() {
  const PlayerRecord* r = PlayerOf(id);
  if (!r) return;
  // Politic below -40 picks entry 0, above 40 picks entry 2, and -40 to 40 inclusive picks entry
  // 1.
  const int leaning = r->politic < kLeftLeaningMark ? 0 : r->politic > kRightLeaningMark ? 2 : 1;
  ListText(Tag(*this, "LEADERPOL"), kListPolitic, leaning);
  ListText(Tag(*this, "GOVTYPE"), kListGovtype, r->govtype);
}

void ScoreCardWar::Refresh() {
  plat::CriticalSectionLock lock(g_simulationLock);
  const PlayerRecord* r = RecordOf(id);
  if (!r) return;
  Control* result = Tag(*this, "WINLOST");
  // A non-zero endResult picks winlost entry 0, and zero picks entry 1.
  ListText(result, kListWinlost, r->endResult != 0 ? 0 : 1);
  // The running game's own row has no result yet; once the game is left
  // for the result screen, its result is written and shown.
  SetHidden(result, r == LocalPlayer(g_world) && g_ui.mode == kUiInGame);
  SetText(Tag(*this, "CAPITAL"), std::string(r->endCapitalName, strnlen(r->endCapitalName, 19)).c_str());
  SetFigure(Tag(*this, "UKILL"), UnitsKilled(*r));
  SetFigure(Tag(*this, "ULOST"), UnitsLost(*r));
  SetFigure(Tag(*this, "CCASUAL"), CivilianCasualties(*r));
  SetFigure(Tag(*this, "SCORE"), r->scoreSums[kScoreTotal]);
  ListText(Tag(*this, "GOVTYPE"), kListGovtype, r->govtype);
}

namespace {

class ScoreCardTotals : public Screen {
 public:
  ScoreCardTotals() : Screen("SCORECARD1_SS6b", FormLookups{.tags = kTags, .ids = {}}) {}
  void Refresh() override {
    plat::CriticalSectionLock lock(g_simulationLock);
    // The campaign so far: every finished scenario's record and the live one.
    const int32_t finished = FinishedCampaignScenarios(g_world);
    const PlayerRecord* liveRecord = LocalPlayer(g_world);
    if (!liveRecord) return;
    const PlayerRecord& live = *liveRecord;
    // The sums are doubles, starting from the live record and adding each finished snapshot; the
    // score shown is the live record's total alone.
    double killed = UnitsKilled(live), lost = UnitsLost(live), casualties = CivilianCasualties(live);
    for (int32_t i = 0; i < finished; ++i) {
      const PlayerRecord& r = g_world.snapshotTable[static_cast<size_t>(i)];
      killed += UnitsKilled(r), lost += UnitsLost(r), casualties += CivilianCasualties(r);
    }
    SetFigure(Tag(*this, "UKILLTOT"), killed);
    SetFigure(Tag(*this, "ULOSTTOT"), lost);
    SetFigure(Tag(*this, "CCASUALTOT"), casualties);
    SetFigure(Tag(*this, "SCORETOT"), live.scoreSums[kScoreTotal]);
  }

 private:
  static constexpr const char* kTags[] = {"UKILLTOT", "ULOSTTOT", "CCASUALTOT", "SCORETOT"};
};

}  // namespace

std::unique_ptr<Screen> MakeScoreCardTotals() { return std::make_unique<ScoreCardTotals>(); }
