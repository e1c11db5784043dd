/*
 * Carries out a region's diplomatic and financial commands: loans and their repayment, government
 * type, world-market membership, war, surrender, ending treaties, choosing a target hex and
 * diplomatic offers. RelationCommandEntry pairs each command id with the Relation dispatcher and
 * an argument check, and Relation unpacks the command's words and calls the matching handler. Each
 * handler takes a pass number: pass 0 writes the region's display policy block, often only as a
 * waiting mark, and pass 1 writes the simulation block and the world. The display block's waiting
 * marks are cleared under the command-log lock, and the loan list is changed under the
 * recurring-items lock.
 */
#include "sim/relation_commands.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/calendar.h"
#include "app/list_node.h"
#include "records/command_ids.h"
#include "sim/command_checks.h"
#include "sim/command_log.h"
#include "net/command_network.h"
#include "sim/command_post.h"
#include "sim/diplomatic_offer.h"
#include "sim/game_command.h"
#include "sim/message_ids.h"
#include "sim/player_message_link.h"
#include "sim/player_messages.h"
#include "world/relation_fields.h"
#include "sim/relations.h"
#include "records/unit_record.h"
#include "world/data_tables.h"
#include "records/hex_cell.h"
#include "world/id_lookups.h"
#include "sim/player_services.h"
#include "world/recurring_item.h"
#include "world/region_figures.h"
#include "world/scenario_settings.h"
#include "world/record_helpers.h"
#include "world/text/policy_fields.h"
#include "world/text/rule_tables.h"
#include "sim/policy_block_fields.h"
#include "records/player_record.h"
#include "sim/policy_command_args.h"
#include "sim/relation_command_args.h"
#include "world/world.h"

namespace {

// Class flag bit 20: a hex whose lead is of such a class may be a target.

constexpr int kWarTradeProducts = 11;

// One bit per region index, so each mask holds every region at once; callers pass indices already
// bounded by kMaxPlayers.
uint32_t CommandPlayerBit(int p) { return 1u << static_cast<unsigned>(p); }

// The record's index in the world, or -1 when it is none of its regions.
int PlayerIndex(const World& world, const PlayerRecord& record) {
  if (&record < world.players || &record >= world.players + kMaxPlayers) return -1;
  // The pointer distance from the array's start is the index, so &world.players[3] gives 3.
  return static_cast<int>(&record - world.players);
}

// The rule table's weight scales the reputation changes for ending a treaty of this type; a type
// with no entry weighs 0.
float TreatyWeight(int type) {
  const TreatyTypeEntry* entry = TreatyType(g_ruleTables.rTreatyTypes, type);
  return entry ? entry->weight : 0.0f;
}

// Whether this machine speaks for region q: the local player's, or a region
// in play that no person on another machine leads, in a game this machine
// runs alone or hosts.
bool AnswersHere(const World& world, int q) {
  if (q == world.gameState.localPlayer) return true;
  const PlayerRecord& r = world.players[q];
  if (!TakesPart(r)) return false;
  // In a network game only the host speaks for regions that no local person leads, so a client
  // never answers for them.
  if (IsNetworkGame(g_commandNet) && g_commandNet.role != kNetGameHost) return false;
  // A human region other than the local player is led from elsewhere and answers for itself.
  return r.kind != kKindHuman;
}

// Region q answers a declaration of war with its own.
void PostAnswer(World& world, int q, int against) {
  // With no command log the answer is not posted at all.
  CommandLog* log = CommandLogOf(world);
  if (!log) return;
  // The answer is sent in region q's name and names the declarer as its target, so it runs through
  // DeclareWarCommand like any other declaration.
  GameCommand c = MakeGameCommand(world.gameState, kCmdDeclareWar, q);
  SetArgWords(c, RegionArgs{.region = static_cast<uint32_t>(against)}.Pack());
  PostCommand(*log, std::move(c), true);
}

// The longest term a loan can name: its years must fit the item's byte.
constexpr uint32_t kLongestLoanMonths = 255 * 12;
// The kind stored in a loan's recurring item; RepayLoanCommand accepts only items of this kind.
constexpr uint8_t kLoanKind = 1;
// Payee index 0 stands for the world bank in a loan's fields.
constexpr uint8_t kWorldBank = 0;

// Clears a mark in the display copy under the command-log lock, as SetGovernmentTypeCommand does,
// since the posting threads write that copy too.
void ClearDisplayBit(World& world, PlayerRecord& player, uint32_t bit) {
  WorldLockGuard hold(world, kLockCommandLog);
  player.displayPolicy.wageFlags &= ~bit;
}

// Unpacks the command's argument words for its handler and passes on run.pass, so the same handler
// serves both the display and the simulation pass.
void Relation(CommandPass& run) {
  World& w = run.world;
  PlayerRecord& p = run.player;
  const GameCommand& c = run.command;
  // Every relation command but surrender asks for the display to be refreshed.
  run.refreshesDisplay = c.id != kCmdSurrender;
  switch (c.id) {
    // For loans arg28 is the term in months; for repayment it is the recurring item's id.
    case kCmdRecurringAdd: TakeLoanCommand(w, p, run.pass, c.arg28); break;
    case kCmdRecurringCancel: RepayLoanCommand(w, p, run.pass, c.arg28); break;
    case kCmdSetGovType: SetGovernmentTypeCommand(w, p, run.pass, ArgsOf<SettingArgs>(c).value); break;
    case kCmdPolicyFlag2: WorldMarketCommand(w, p, run.pass, ArgsOf<SettingArgs>(c).value); break;
    case kCmdDeclareWar: DeclareWarCommand(w, p, run.pass, ArgsOf<RegionArgs>(c).region); break;
    case kCmdDipOffer: DiplomaticOfferCommand(w, p, run.pass, c.arg28, c.payload, c.sequence); break;
    case kCmdSurrender: {
      const auto a = ArgsOf<SurrenderArgs>(c);
      SurrenderCommand(w, p, run.pass, a.winner, a.merger);
      break;
    }
    case kCmdDeleteAgreement: {
      const auto a = ArgsOf<EndTreatyArgs>(c);
      EndTreatyCommand(w, p, run.pass, a.type, a.partner, a.flag);
      break;
    }
    case kCmdAgreementUpdate: EndAllTreatiesCommand(w, p, run.pass, c.arg28, c.arg32); break;
    case kCmdRelationSet298: TargetHexCommand(w, p, run.pass, c.arg24); break;
    default: break;
  }
}

}  // namespace

// Ids handled here get the Relation dispatcher and the check their arguments need; any other id
// gets an empty entry.
CommandEntry RelationCommandEntry(uint32_t id) {
  switch (id) {
    // A loan's term, a loan of the region's own, a government type and the
    // membership bit: the handlers bound them and touch the sender alone.
    case kCmdRecurringAdd:
    case kCmdRecurringCancel:
    case kCmdSetGovType:
    case kCmdPolicyFlag2: return {&Relation, &TakesAnyArguments};
    case kCmdDeclareWar:
    case kCmdDipOffer:
    // These three name another region, so the region word is range-checked before they run.
    case kCmdAgreementUpdate: return {&Relation, &CheckRegionAt28};
    case kCmdSurrender: return {&Relation, &CheckSurrender};
    case kCmdDeleteAgreement: return {&Relation, &CheckEndTreaty};
    case kCmdRelationSet298: return {&Relation, &CheckTargetHex};
    default: return {};
  }
}

// Pass 0 only records the requested type in the display block; pass 1 records it in the simulation
// block and, when nonzero, applies it at once and clears the request.
void SetGovernmentTypeCommand(World& world, PlayerRecord& player, int copy, uint32_t type) {
  const uint8_t request = static_cast<uint8_t>(type);
  if (copy == 0) {
    SetGovtypeRequest(player.displayPolicy, request);
    return;
  }
  SetGovtypeRequest(player.simPolicy, request);
  // A zero request leaves the government type as it is, with a zero request stored.
  if (type == 0) return;
  player.govtype = request;
  SetGovtypeRequest(player.simPolicy, 0);
  // The display copy belongs to the posting threads, which write it under
  // the command-log lock.
  WorldLockGuard hold(world, kLockCommandLog);
  // The display request is cleared only when it still matches, so a newer request posted meanwhile
  // survives.
  if (GovtypeRequest(player.displayPolicy) == request) SetGovtypeRequest(player.displayPolicy, 0);
}

// Only the low bit of join counts: 1 joins, 0 leaves.
void WorldMarketCommand(World& world, PlayerRecord& player, int copy, uint32_t join) {
  if (copy == 0) {
    player.displayPolicy.wageFlags |= kWorldBodyJoinWaiting;
    player.displayPolicy.wageFlags = (player.displayPolicy.wageFlags & ~kWorldBodyMember) |
                                     ((join & 1u) ? kWorldBodyMember : 0u);
    return;
  }
  // Joining costs a share of the economy's size, the less the better the
  // region's name on the market; the size is the region's GDP, the figure
  // the membership's running cost is measured by as well.
  if ((join & 1u) && !(player.simPolicy.wageFlags & kWorldBodyMember)) {
    // For example, with integrity 0.5 the fee is (0.02 - 0.005) * 0.05 = 0.00075 of GDP, 750 on a
    // GDP of 1,000,000; at integrity 1 it falls to 0.0005 of GDP.
    const float fee = (0.02f - 0.01f * LoadRegionFloat(player, kRegionWmIntegrity)) * player.gdp * 0.05f;
    // A fee that is not finite, say from a NaN GDP, is not charged, but membership is still
    // granted below.
    if (std::isfinite(fee)) ChargeTreasury(world, player, Ledger::kMarketFee, fee);
  }
  {
    WorldLockGuard hold(world, kLockCommandLog);
    player.displayPolicy.wageFlags &= ~kWorldBodyJoinWaiting;
  }
  // Leaving only clears the bit; no fee is returned.
  player.simPolicy.wageFlags =
      (player.simPolicy.wageFlags & ~kWorldBodyMember) | ((join & 1u) ? kWorldBodyMember : 0u);
}

void TakeLoanCommand(World& world, PlayerRecord& player, int copy, uint32_t termMonths) {
  const int self = PlayerIndex(world, player);
  if (copy == 0) {
    // The display pass shows the loan as waiting and as taken before the simulation pass decides.
    player.displayPolicy.wageFlags |= kLoanWaiting | kHasTakenLoan;
    return;
  }
  ClearDisplayBit(world, player, kLoanWaiting);
  // The region counts as having borrowed even when the checks below refuse the loan.
  player.simPolicy.wageFlags |= kHasTakenLoan;
  // What the region may still borrow; a region that may borrow nothing, or
  // a term of no months or beyond the item's years, takes no loan.
  const float amount = PlayerRatioC(player);
  // The negated comparison also refuses an amount that is NaN.
  if (self < 0 || termMonths == 0 || termMonths > kLongestLoanMonths || !(amount > 0.0f)) return;
  RecurringItem* item = NewZeroed<RecurringItem>();
  // If the item cannot be allocated no loan is made, though the waiting mark is already gone.
  if (!item) return;
  const uint32_t today = world.gameState.currentDay;
  GameDate date;
  date.dayNumber = static_cast<int32_t>(today);
  DayNumberToDate(date);
  RecurringFields f{};
  f.kind = kLoanKind;
  f.payer = static_cast<uint8_t>(self);
  f.payee = kWorldBank;
  // The item takes the region's own serial, cut to 16 bits, and the region's counter moves on by
  // one.
  f.serial = static_cast<uint16_t>(player.itemSerial);
  player.itemSerial = static_cast<int16_t>(player.itemSerial + 1);
  // Interest runs every day; the whole sum falls due at maturity.
  f.periodKind = kPeriodMonthly;
  // The due day is today's day of the month.
  f.dueDay = date.day;
  f.flags = kRecurringInterest;
  // Whole years only: a 30-month term stores 2, and a 6-month term stores 0.
  f.termYears = static_cast<uint8_t>(termMonths / 12);
  f.amount = amount;
  // The rate depends on the term, given in months.
  f.rate = PlayerRatingB(world, player, static_cast<float>(termMonths));
  f.startDay = today;
  // Maturity adds the whole years first, turns the date back into a day number, then adds the
  // remaining months: 30 months from today is 2 years and then 6 months on.
  date.year = static_cast<int16_t>(date.year + termMonths / 12);
  DateToDayNumber(date);
  DateAddMonths(date, static_cast<int8_t>(termMonths % 12));
  f.maturityDay = static_cast<uint32_t>(date.dayNumber);
  // Every region's loans draw on one counter held in region 0's record.
  f.globalSerial = ++world.players[0].commandCounter;
  StoreRecurringFields(*item, f);
  {
    WorldLockGuard hold(world, kLockRecurring);
    // On an empty list the new item becomes its head.
    if (world.recurringItems)
      world.recurringItems->Append(item);
    else
      world.recurringItems = item;
  }
  CreditTreasury(world, player, Ledger::kNewLoans, amount);
  player.debtKind1 += amount;
  // Each loan lowers the credit rating by 1%, for example 0.8 to 0.792.
  player.creditRating *= 0.99f;
}

void RepayLoanCommand(World& world, PlayerRecord& player, int copy, uint32_t recurringId) {
  if (copy == 0) {
    player.displayPolicy.wageFlags |= kRepayWaiting;
    return;
  }
  // The mark goes whether or not the loan could be repaid.
  ClearDisplayBit(world, player, kRepayWaiting);
  const int self = PlayerIndex(world, player);
  // The lock is held to the end, through the treasury charge and the item's update.
  WorldLockGuard hold(world, kLockRecurring);
  // Id 0 is never looked up and repays nothing.
  RecurringItem* item = recurringId != 0 ? FindRecurringItemById(world, recurringId) : nullptr;
  if (!item || self < 0) return;
  RecurringFields f = LoadRecurringFields(*item);
  // Only the region's own loan, and only with the money to hand.
  if (f.kind != kLoanKind || f.payer != self || !(f.amount > 0.0f) || f.amount > player.treasury) return;
  ChargeTreasury(world, player, Ledger::kRepaid, f.amount);
  player.debtKind1 -= f.amount;
  // A repayment raises the rating by 1%, so 0.792 goes back to about 0.8.
  player.creditRating *= 1.01f;
  f.amount = 0.0f;
  // The item is marked finished with nothing owed; it stays in the list.
  f.kind = kRecurringFinished;
  StoreRecurringFields(*item, f);
}
void DeclareWarCommand(World& world, PlayerRecord& player, int copy, uint32_t target) {
  const int self = PlayerIndex(world, player);
  if (self < 0 || target >= static_cast<uint32_t>(kMaxPlayers)) return;
  const int q = static_cast<int>(target);
  PlayerPolicyBlock& block = copy == 0 ? player.displayPolicy : player.simPolicy;
  // Declaring war on oneself, or again on a region already hostile in this pass's block, does
  // nothing.
  if (q == self || (block.hostileMask & CommandPlayerBit(q))) return;
  block.hostileMask |= CommandPlayerBit(q);
  block.ceasefireMask &= ~CommandPlayerBit(q);
  // Defcon is raised to at least 2; a higher level already set is kept.
  block.defcon = std::max(block.defcon, 2);
  // Every treaty type with the target is set off in this pass's block.
  for (int t = 0; t < kTreatyMaskTypes; ++t) SetTreaty(world, player, copy, t, false, q, false, true);
  // No trade with the enemy either way.
  for (int p = 0; p < kWarTradeProducts; ++p) {
    ProductPolicy& trade = block.productPolicy[p];
    SetProductWord(trade, kProductPlayerMask, ProductWord(trade, kProductPlayerMask) | CommandPlayerBit(q));
    SetProductWord(trade, kProductPlayerMask2, ProductWord(trade, kProductPlayerMask2) | CommandPlayerBit(q));
  }
  g_relationsChanged.store(true);
  // Messages, the answer and the attitude changes come on the simulation pass alone.
  if (copy != 1) return;
  PlayerRecord& other = world.players[q];
  // Flag 0, so no all-treaties-ended message is sent with the war.
  EndAllTreatiesCommand(world, player, copy, target, 0);
  uint32_t noticed = 0;
  // The target already at war with the declarer: this declaration answers
  // the target's own, and the target hears it as the answer, not as war
  // declared on it.
  const bool answers = (other.simPolicy.hostileMask & CommandPlayerBit(self)) != 0;
  if (!answers) {
    // The declarer is noticed when the target already attacked it or already has war noticed from
    // it.
    noticed = (RecordWord(player, kRecordAttackedByMaskA) | RecordWord(player, kRecordAttackedByMaskB) |
               RecordWord(player, kRecordWarNoticeMaskA)) & CommandPlayerBit(q);
    if (!noticed) SetRecordWord(other, kRecordWarNoticeMaskA, RecordWord(other, kRecordWarNoticeMaskA) | CommandPlayerBit(self));
    // Only a fresh declaration is answered: the answer finds its target already hostile, counts as
    // answering, and posts no further answer, which stops an endless exchange.
    if (AnswersHere(world, q)) PostAnswer(world, q, self);
  }
  // The target struck first when it is in the declarer's first attacked-by mask.
  const bool struckFirst = (RecordWord(player, kRecordAttackedByMaskA) & CommandPlayerBit(q)) != 0;
  // Region 0 is never told.
  for (int r = 1; r < kMaxPlayers; ++r) {
    PlayerRecord& told = world.players[r];
    if (!TakesPart(told)) continue;
    uint32_t type = 0;
    if (r == q) type = answers ? kMsgWarAnswered : kMsgWarDeclaredOnUs;
    else if (TreatyMask(told.simPolicy, 10) & CommandPlayerBit(q))
      type = struckFirst ? kMsgTreatyPartnerAttacked : kMsgWarOnTreatyPartner;
    else if (told.simPolicy.friendlyMask & CommandPlayerBit(q)) type = struckFirst ? kMsgFriendAttacked : kMsgWarOnFriend;
    if (!type) continue;
    PostPlayerMessageTo(world, told, self, static_cast<int32_t>(type), static_cast<uint32_t>(self));
    // The declarer's bit goes into the target's second notice mask once someone is told.
    SetRecordWord(other, kRecordWarNoticeMaskB, RecordWord(other, kRecordWarNoticeMaskB) | CommandPlayerBit(self));
  }
  if (!noticed) {
    // The declarer's belligerence toward the target less one: at 0.4 the change is -0.6, the
    // declarer takes it and the target takes +0.6.
    const float v = player.belligerence[q] - 1.0f;
    if (!(RecordWord(player, kRecordWarNoticeMaskB) & CommandPlayerBit(q))) {
      if (v < 0.0f) {
        ApplyReputationChange(world, player, v, 0.8f, 0.8f, 0.5f, 0, 1);
        ApplyReputationChange(world, other, -v, 0.4f, 0.3f, 0.1f, 0.2f, 0.2f);
      }
    } else if (v / 10.0f < 0.0f) {
      ApplyReputationChange(world, player, v / 10.0f, 0.8f, 0.8f, 0.5f, 0, 1);
    }
  } else {
    // When the declarer was noticed, the target's belligerence toward it is used instead and the
    // roles swap: the target loses and the declarer gains.
    const float v = other.belligerence[self] - 1.0f;
    if (v < 0.0f) {
      ApplyReputationChange(world, other, v, 0.8f, 0.8f, 0.5f, 0, 1);
      ApplyReputationChange(world, player, -v, 0.4f, 0.3f, 0.1f, 0.2f, 0.2f);
    }
  }
  // The target's civil attitude toward the declarer falls by the target's own approval.
  other.civilAttitude[self] -= other.approval;
  other.diplomaticRelation[self] -= 1.0f;
  other.belligerence[self] += 1.0f;
  // The highest region index is capped at the last slot in the array.
  const int highest = std::min(world.gameState.highestPlayer, kMaxPlayers - 1);
  for (int r = 1; r <= highest; ++r) {
    PlayerRecord& third = world.players[r];
    if (r == self || r == q || !TakesPart(third)) continue;
    float civil = 0, relation = 0;
    // Regions already hostile to the target warm to the declarer: +0.2 civil, +0.3 relation and
    // belligerence down to 70%.
    if (third.simPolicy.hostileMask & CommandPlayerBit(q)) {
      third.civilAttitude[self] += 0.2f;
      third.diplomaticRelation[self] += 0.3f;
      third.belligerence[self] *= 0.7f;
      continue;
    }
    float bell = 0;
    // Friends of the target cool most (-0.1, -0.3, +0.5), then regions in the target's reciprocal
    // words 13 and 30 less; any other region is untouched.
    if (third.simPolicy.friendlyMask & CommandPlayerBit(q)) civil = -0.1f, relation = -0.3f, bell = 0.5f;
    else if (ReciprocalMask(other.simPolicy, ReciprocalWord(13)) & CommandPlayerBit(r)) civil = -0.02f, relation = -0.1f, bell = 0.3f;
    else if (ReciprocalMask(other.simPolicy, ReciprocalWord(30)) & CommandPlayerBit(r)) civil = -0.02f, relation = -0.1f, bell = 0.2f;
    else continue;
    third.civilAttitude[self] += civil;
    third.diplomaticRelation[self] += relation;
    third.belligerence[self] += bell;
  }
  // The target's bit is cleared from all four of the declarer's masks, so a later war against it
  // starts fresh.
  for (size_t at : {kRecordAttackedByMaskA, kRecordAttackedByMaskB, kRecordWarNoticeMaskA, kRecordWarNoticeMaskB})
    SetRecordWord(player, at, RecordWord(player, at) & ~CommandPlayerBit(q));
}

void SurrenderCommand(World& world, PlayerRecord& player, int copy, uint32_t winner, uint32_t merger) {
  const int self = PlayerIndex(world, player);
  // Region 0 is never a valid winner, nor is the surrendering region.
  if (self < 0 || winner == 0 || winner >= static_cast<uint32_t>(kMaxPlayers) || static_cast<int>(winner) == self)
    return;
  if (copy == 0) {
    // The display pass clears the target hex and records the winner for display.
    SetTargetHex(player.displayPolicy, 0);
    SetSurrenderTarget(player.displayPolicy, static_cast<uint8_t>(winner));
    return;
  }
  // Messages always go out; loyalty merges when a merger was asked for, and research merges when
  // the scenario's flag is set.
  unsigned options = kSurrenderMessages;
  if (merger) options |= kSurrenderLoyaltyMerge;
  if (world.scenario.head.gameFlags & kGameFlagResearchMerge) options |= kSurrenderResearchMerge;
  PlayerSurrender(world, self, static_cast<int>(winner), options);
}

void EndTreatyCommand(World& world, PlayerRecord& player, int copy, uint32_t type, uint32_t partner, uint32_t flag) {
  const int self = PlayerIndex(world, player);
  if (self < 0 || type >= static_cast<uint32_t>(kTreatyMaskTypes) || partner >= static_cast<uint32_t>(kMaxPlayers))
    return;
  const int t = static_cast<int>(type);
  const int q = static_cast<int>(partner);
  // Nothing happens unless the partner holds that treaty in this pass's block.
  if (q == self || !(TreatyMask(copy == 0 ? player.displayPolicy : player.simPolicy, t) & CommandPlayerBit(q))) return;
  if (copy == 1) {
    PlayerRecord& other = world.players[q];
    // A nonzero flag marks the cancellation as a protest and picks the message.
    PostPlayerMessageTo(world, other, self, flag ? kMsgTreatyCancelledInProtest : kMsgTreatyCancelled, type);
    BroadcastPlayerMessage(world, player, kMsgTreatyEndedNews, kMsgTreatyEndedNews, kMsgTreatyEndedNews,
                           kMsgTreatyEndedNews, nullptr, MessageParams{type, partner});
    // An ordinary cancellation costs the canceller 0.3 and gives the partner 0.05, each scaled by
    // the treaty's weight; a protest costs nothing.
    if (!flag) {
      const float w = TreatyWeight(t);
      ApplyReputationChange(world, player, -0.3f, w, w, 0, 0, w / 2.0f);
      ApplyReputationChange(world, other, 0.05f, w, w, w / 2.0f, 0, w / 10.0f);
    }
  }
  SetTreaty(world, player, copy, t, false, q, true, true);
  g_relationsChanged.store(true);
}

void EndAllTreatiesCommand(World& world, PlayerRecord& player, int copy, uint32_t partner, uint32_t flag) {
  const int self = PlayerIndex(world, player);
  if (self < 0 || partner >= static_cast<uint32_t>(kMaxPlayers) || static_cast<int>(partner) == self) return;
  const int q = static_cast<int>(partner);
  // With the flag set the partner and everyone get a message and no reputation is lost; without it
  // there is no message but each ended treaty costs reputation.
  if (copy == 1 && flag) {
    PostPlayerMessageTo(world, world.players[q], self, kMsgAllTreatiesEnded, 0);
    BroadcastPlayerMessage(world, player, kMsgAllTreatiesEnded, kMsgAllTreatiesEnded, kMsgAllTreatiesEnded,
                           kMsgAllTreatiesEnded, nullptr, MessageParams{partner});
  }
  PlayerPolicyBlock& block = copy == 0 ? player.displayPolicy : player.simPolicy;
  for (int u = 0; u < kTreatyMaskTypes; ++u) {
    if (!(TreatyMask(block, u) & CommandPlayerBit(q))) continue;
    if (copy == 1 && !flag) {
      const float w = TreatyWeight(u);
      // Each treaty held costs 0.2 scaled by its weight, so ending three treaties of weight 1
      // costs three times.
      ApplyReputationChange(world, player, -0.2f, w, w, 0, 0, w / 2.0f);
    }
    SetTreaty(world, player, copy, u, false, q, false, false);
  }
  g_relationsChanged.store(true);
}
void TargetHexCommand(World& world, PlayerRecord& player, int copy, uint32_t packedHex) {
  const int self = PlayerIndex(world, player);
  const int32_t width = world.mapWidth;
  const int32_t height = world.mapHeight;
  if (self < 0 || width <= 0 || height <= 0) return;
  // The low 16 bits hold x and the high 16 hold y, each as a signed value; only x goes through
  // WrapX, while y must already lie on the map.
  const int32_t x = WrapX(static_cast<int16_t>(packedHex & 0xFFFFu), width);
  const int32_t y = static_cast<int16_t>(packedHex >> 16);
  const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
  if (y < 0 || y >= height || at >= world.cells.size()) return;
  const HexCell& cell = world.cells[at];
  const int owner = CellOwner(cell.word);
  // Only a hex the region itself owns can become its target.
  if (owner != self) return;
  // A hidden lead counts as none, on the display pass only where the hex is
  // not the local player's own.
  const bool hiddenCounts = copy == 1 || owner != world.gameState.localPlayer;
  const UnitRecord* lead = GetActiveObject(&cell, false);
  int classIndex = 0;
  // A provisional lead that counts as hidden is treated as no lead, and the hex is judged by class
  // 0.
  if (lead && !(hiddenCounts && (lead->unitFlags & kUnitProvisional))) classIndex = lead->classIndex;
  if (classIndex < 0 || static_cast<size_t>(classIndex) >= world.unitClasses.size()) return;
  // The class must carry the settlement-population flag.
  if (!(world.unitClasses[static_cast<size_t>(classIndex)].flags & kClassSettlementPopulation)) return;
  PlayerPolicyBlock& block = copy == 0 ? player.displayPolicy : player.simPolicy;
  // The target is stored repacked with the x that came back from WrapX.
  const uint32_t target = (static_cast<uint32_t>(y) << 16) | static_cast<uint32_t>(x);
  // On the simulation pass, replacing a nonzero earlier target sends news naming the old one.
  if (copy == 1 && TargetHex(block) != 0)
    BroadcastPlayerMessage(world, player, kMsgNewTargetNews, kMsgNewTargetNews, kMsgNewTargetNews, kMsgNewTargetNews,
                           nullptr, MessageParams{TargetHex(block)});
  SetTargetHex(block, target);
}
void DiplomaticOfferCommand(World& world, PlayerRecord& player, int copy, uint32_t arg28,
                            const std::vector<uint8_t>& text, uint32_t sequence) {
  // Offers are acted on only on the simulation pass, and only for a region index in range.
  if (copy != 1 || arg28 >= static_cast<uint32_t>(kMaxPlayers)) return;
  // The payload is text from a peer: it ends at its first zero byte or at its end.
  const auto end = std::find(text.begin(), text.end(), uint8_t{0});
  // The copy ends in a zero byte even when the payload had none, so c_str can be handed on.
  const std::string offer(text.begin(), end);
  ProcessDiplomaticOffer(world, copy, player, static_cast<int>(arg28), offer.c_str(), sequence);
}
