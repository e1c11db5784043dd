/*
 * Maps named lines of a player-settings .INI file to fields of a PlayerPolicyBlock through the
 * kKeys table. Each key says how its text is read (Form), where its values sit in the block
 * (Place) and how they are sent as commands (Post). LoadPlayerSettings reads each key found in the
 * text, taking any absent field from the region's current values, and posts commands instead of
 * writing the block. SavePlayerSettings writes every key back from displayPolicy, and
 * LoadDefaultPlayerSettings writes straight into the template player's block and copies it to the
 * others. FindSettingTarget and ApplySettingCommand run the other way, turning a posted command
 * back into the block values it changes, so a key's Post and PostKey's argument layout must stay
 * in step.
 */
#include "world/text/player_settings.h"

#include <bit>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/app_object.h"
#include "app/log.h"
#include "app/text_tokenizer.h"
#include "app/text_writer.h"
#include "platform/fpenv.h"
#include "platform/paths.h"
#include "platform/status.h"
#include "records/command_ids.h"
#include "records/le_bytes.h"
#include "records/player_record.h"
#include "world/text/policy_fields.h"
#include "world/world.h"

namespace {

using Form = SettingKey::Form;
using Place = SettingKey::Place;
using Post = SettingKey::Post;

// The index of a flag word's bit, from its one name.
constexpr uint8_t Bit(uint32_t flag) { return static_cast<uint8_t>(std::countr_zero(flag)); }

// OFF gives a field's byte offset in the block. TAX and MILR give the k-th 4-byte entry of an
// array, so TAX(3) is the taxRates offset plus 12.
#define OFF(field) static_cast<uint16_t>(offsetof(PlayerPolicyBlock, field))
#define MIG OFF(migrationFlags)
#define TAX(k) static_cast<uint16_t>(offsetof(PlayerPolicyBlock, taxRates) + 4 * (k))
#define MILR(k) static_cast<uint16_t>(offsetof(PlayerPolicyBlock, milResearch) + 4 * (k))

// Each key holds its name, form, place, offset, arg (a bit number or a fixed index), count,
// command, post and inTemplate. Order matters in three places: loading posts in this order, saving
// writes in this order apart from one swapped pair, and FindSettingTarget takes the first key that
// matches a command. Keys that share a command, such as the tax rates, must use Post::kFixed with
// distinct args.
constexpr SettingKey kKeys[] = {
    {"immlimit", Form::kReal, Place::kF32, OFF(immlimit), 0, 1, kCmdImmLimit, Post::kOne, true},
    {"refuglimit", Form::kReal, Place::kF32, OFF(refuglimit), 0, 1, kCmdRefugLimit, Post::kOne, true},
    {"emlimit", Form::kReal, Place::kF32, OFF(emlimit), 0, 1, kCmdEmLimit, Post::kOne, true},
    {"immcontrol", Form::kYesNo, Place::kBit, MIG, 0, 1, kCmdImmControl, Post::kOne, true},
    {"emcontrol", Form::kYesNo, Place::kBit, MIG, 1, 1, kCmdEmControl, Post::kOne, true},
    {"imrefugee", Form::kWhole, Place::kRefugee, MIG, 2, 1, kCmdImRefugee, Post::kOne, true},
    {"imrefugeeint", Form::kYesNo, Place::kBit, MIG, 4, 1, kCmdImRefugeeInt, Post::kOne, true},
    {"immedic", Form::kYesNo, Place::kBit, MIG, 5, 1, kCmdImMedic, Post::kOne, true},
    {"imethnic", Form::kYesNo, Place::kBit, MIG, 6, 1, kCmdImEthnic, Post::kOne, true},
    {"imeduc", Form::kYesNo, Place::kBit, MIG, 7, 1, kCmdImEduc, Post::kOne, true},
    {"imskills", Form::kYesNo, Place::kBit, MIG, 8, 1, kCmdImSkills, Post::kOne, true},
    {"imwealth", Form::kYesNo, Place::kBit, MIG, 9, 1, kCmdImWealth, Post::kOne, true},
    {"imcriminals", Form::kYesNo, Place::kBit, MIG, 10, 1, kCmdImCriminals, Post::kOne, true},
    {"emscientists", Form::kYesNo, Place::kBit, MIG, 14, 1, kCmdEmScientists, Post::kOne, true},
    {"emlabourers", Form::kYesNo, Place::kBit, MIG, 15, 1, kCmdEmLabourers, Post::kOne, true},
    {"emdissidents", Form::kYesNo, Place::kBit, MIG, 16, 1, kCmdEmDissidents, Post::kOne, true},
    {"emskilled", Form::kYesNo, Place::kBit, MIG, 17, 1, kCmdEmSkilled, Post::kOne, true},
    {"emwealthy", Form::kYesNo, Place::kBit, MIG, 18, 1, kCmdEmWealthy, Post::kOne, true},
    {"emstudents", Form::kYesNo, Place::kBit, MIG, 19, 1, kCmdEmStudents, Post::kOne, true},
    {"emexileopp", Form::kYesNo, Place::kBit, MIG, 20, 1, kCmdEmExileOpp, Post::kOne, true},
    {"emexilecrime", Form::kYesNo, Place::kBit, MIG, 21, 1, kCmdEmExileCrime, Post::kOne, true},
    {"emexilereligion", Form::kYesNo, Place::kBit, MIG, 22, 1, kCmdEmExileReligion, Post::kOne, true},
    {"emcampreligion", Form::kYesNo, Place::kBit, MIG, 23, 1, kCmdEmCampReligion, Post::kOne, true},
    {"salesgoodstax", Form::kReal, Place::kF32, TAX(0), 0, 1, kCmdTaxRate, Post::kFixed, true},
    {"salesservtax", Form::kReal, Place::kF32, TAX(1), 1, 1, kCmdTaxRate, Post::kFixed, true},
    {"corptax", Form::kReal, Place::kF32, TAX(2), 2, 1, kCmdTaxRate, Post::kFixed, true},
    {"smallbustax", Form::kReal, Place::kF32, TAX(3), 3, 1, kCmdTaxRate, Post::kFixed, true},
    {"socialtax", Form::kReal, Place::kF32, TAX(4), 4, 1, kCmdTaxRate, Post::kFixed, true},
    {"pensiontax", Form::kReal, Place::kF32, TAX(5), 5, 1, kCmdTaxRate, Post::kFixed, true},
    {"importduty", Form::kReal, Place::kF32, TAX(6), 6, 1, kCmdTaxRate, Post::kFixed, true},
    {"exportduty", Form::kReal, Place::kF32, TAX(7), 7, 1, kCmdTaxRate, Post::kFixed, true},
    {"propertytax", Form::kReal, Place::kF32, TAX(8), 8, 1, kCmdTaxRate, Post::kFixed, true},
    {"incomelowtax", Form::kReal, Place::kF32, TAX(9), 9, 1, kCmdTaxRate, Post::kFixed, true},
    {"incomemidtax", Form::kReal, Place::kF32, TAX(10), 10, 1, kCmdTaxRate, Post::kFixed, true},
    {"incomehightax", Form::kReal, Place::kF32, TAX(11), 11, 1, kCmdTaxRate, Post::kFixed, true},
    {"userfees", Form::kReal, Place::kF32, OFF(userfees), 0, 1, kCmdUserFees, Post::kOne, true},
    {"immigrationtax", Form::kReal, Place::kF32, OFF(immigrationtax), 0, 1, kCmdImmigrationTax, Post::kOne, true},
    {"uispend", Form::kReal, Place::kF32, OFF(uispend), 0, 1, kCmdUiSpend, Post::kOne, true},
    {"welfspend", Form::kReal, Place::kF32, OFF(welfspend), 0, 1, kCmdWelfSpend, Post::kOne, true},
    {"pensspend", Form::kReal, Place::kF32, OFF(pensspend), 0, 1, kCmdPensSpend, Post::kOne, true},
    {"socialspend", Form::kReal, Place::kF32, OFF(socialspend), 0, kSocialPrograms, kCmdSocialSpend, Post::kEach, true},
    {"wagepricemax", Form::kReal, Place::kF32, OFF(wagepricemax), 0, 1, kCmdWagePriceMax, Post::kOne, true},
    {"minwage", Form::kReal, Place::kF32, OFF(minwage), 0, 1, kCmdMinWage, Post::kOne, true},
    {"bwageprice", Form::kYesNo, Place::kBit, OFF(wageFlags), 0, 1, kCmdBWagePrice, Post::kOne, true},
    {"bmedical", Form::kYesNo, Place::kBit, OFF(wageFlags), Bit(kWageMedical), 1, kCmdBMedical, Post::kOne, true},
    {"bmatchsocials", Form::kYesNo, Place::kBit, OFF(wageFlags), 4, 1, kCmdBMatchSocials, Post::kOne, true},
    {"defcon", Form::kWhole, Place::kI32, OFF(defcon), 0, 1, kCmdDefcon, Post::kOne, false},
    {"soldiertarget", Form::kReal, Place::kF32, OFF(soldiertarget), 0, 1, kCmdSoldierTarget, Post::kOne, true},
    {"recruitlimit", Form::kReal, Place::kF32, OFF(recruitlimit), 0, 1, kCmdRecruitLimit, Post::kOne, true},
    {"soldierminage", Form::kByte, Place::kU8, OFF(soldierminage), 0, 1, kCmdSoldierMinAge, Post::kOne, true},
    {"milspendsalary", Form::kReal, Place::kF32, OFF(milspendsalary), 0, 1, kCmdMilSpendSalary, Post::kOne, false},
    {"milspendmaint", Form::kReal, Place::kF32, OFF(milspendmaint), 0, 1, kCmdMilSpendMaint, Post::kOne, false},
    {"milspendintel", Form::kReal, Place::kF32, OFF(milspendintel), 0, 1, kCmdMilSpendIntel, Post::kOne, false},
    {"milspendresearch", Form::kReal, Place::kF32, OFF(milspendresearch), 0, 1, kCmdMilSpendResearch, Post::kOne, false},
    {"milresearchtechlvl", Form::kReal, Place::kF32, MILR(0), 0, 1, kCmdMilResearch, Post::kFixed, true},
    {"milresearchtechs", Form::kReal, Place::kF32, MILR(1), 1, 1, kCmdMilResearch, Post::kFixed, true},
    {"milresearcheff", Form::kReal, Place::kF32, MILR(2), 2, 1, kCmdMilResearch, Post::kFixed, true},
    {"bconscript", Form::kYesNo, Place::kBit, OFF(militaryFlags), Bit(kMilitaryConscript), 1, kCmdBConscript, Post::kOne, false},
    {"bcoed", Form::kYesNo, Place::kBit, OFF(militaryFlags), Bit(kMilitaryCoed), 1, kCmdBCoed, Post::kOne, true},
    {"religionstate", Form::kByte, Place::kU8, OFF(religionstate), 0, 1, kCmdReligionState, Post::kOne, true},
    {"religionofftol", Form::kByte, Place::kU8, OFF(religionofftol), 0, 1, kCmdReligionOffTol, Post::kOne, true},
    {"domesticmargin", Form::kReal, Place::kProductReal, 0, kProductDomesticMargin, kPolicyProducts, kCmdDomesticMargin, Post::kEach, true},
    {"subsidy", Form::kReal, Place::kProductReal, 0, kProductSubsidy, kPolicyProducts, kCmdSubsidy, Post::kEach, true},
    {"productioncap", Form::kReal, Place::kProductReal, 0, kProductProductionCap, kPolicyProducts, kCmdProductionCap, Post::kEach, true},
    {"autosellsurpluspercent", Form::kReal, Place::kProductReal, 0, kProductAutoSellSurplusPercent, kPolicyProducts, kCmdAutoSellSurplusPercent, Post::kEach, true},
    {"autosellmargin", Form::kReal, Place::kProductReal, 0, kProductAutoSellMargin, kPolicyProducts, kCmdAutoSellMargin, Post::kEach, true},
    {"autobuymax", Form::kReal, Place::kProductReal, 0, kProductAutoBuyMax, kPolicyProducts, kCmdAutoBuyMax, Post::kEach, true},
    {"bautopurchase", Form::kYesNo, Place::kProductBit, 0, 0, kPolicyProducts, kCmdBAutoPurchase, Post::kEach, true},
    {"bnoboycottbuy", Form::kYesNo, Place::kProductBit, 0, 1, kPolicyProducts, kCmdBNoBoycottBuy, Post::kEach, true},
    {"bnoboycottsell", Form::kYesNo, Place::kProductBit, 0, 2, kPolicyProducts, kCmdBNoBoycottSell, Post::kEach, true},
    {"bautosell", Form::kYesNo, Place::kProductBit, 0, 3, kPolicyProducts, kCmdBAutoSell, Post::kEach, true},
    {"bautosellprice", Form::kYesNo, Place::kProductBit, 0, 4, kPolicyProducts, kCmdBAutoSellPrice, Post::kEach, true},
    {"bcapbycapacity", Form::kYesNo, Place::kProductBit, 0, 5, kPolicyProducts, kCmdBCapByCapacity, Post::kEach, true},
    {"purchasemax", Form::kReal, Place::kProductReal, 0, kProductPurchaseMax, kPolicyProducts, kCmdPurchaseMax, Post::kEach, true},
    {"prodmilpriority", Form::kYesNo, Place::kBit, OFF(productionFlags), 1, 1, kCmdProdMilPriority, Post::kOne, true},
    {"roeresvdm", Form::kYesNo, Place::kBit, OFF(roeFlags), 0, 1, kCmdRoeResvDm, Post::kOne, true},
    {"roeusenuketactical", Form::kYesNo, Place::kBit, OFF(roeFlags), 1, 1, kCmdRoeUseNukeTactical, Post::kOne, true},
    {"roeusechemtactical", Form::kYesNo, Place::kBit, OFF(roeFlags), 2, 1, kCmdRoeUseChemTactical, Post::kOne, true},
    {"roeneutralengage", Form::kYesNo, Place::kBit, OFF(roeFlags), 3, 1, kCmdRoeNeutralEngage, Post::kOne, true},
    {"roescortchedearth", Form::kYesNo, Place::kBit, OFF(roeFlags), 4, 1, kCmdRoeScortchedEarth, Post::kOne, true},
    {"roepathallied", Form::kYesNo, Place::kBit, OFF(roeFlags), 5, 1, kCmdRoePathAllied, Post::kOne, true},
    {"roepathneutral", Form::kYesNo, Place::kBit, OFF(roeFlags), 6, 1, kCmdRoePathNeutral, Post::kOne, true},
    {"roepathenemy", Form::kYesNo, Place::kBit, OFF(roeFlags), 7, 1, kCmdRoePathEnemy, Post::kOne, true},
    {"roepathwm", Form::kYesNo, Place::kBit, OFF(roeFlags), 8, 1, kCmdRoePathWm, Post::kOne, true},
    {"roepathnowmwater", Form::kYesNo, Place::kBit, OFF(roeFlags), 10, 1, kCmdRoePathNoWmWater, Post::kOne, true},
    {"roepathallair", Form::kYesNo, Place::kBit, OFF(roeFlags), 11, 1, kCmdRoePathAllAir, Post::kOne, true},
    {"roenorepair", Form::kYesNo, Place::kBit, OFF(roeFlags), 9, 1, kCmdRoeNoRepair, Post::kOne, true},
    {"roescorchedtype", Form::kMask, Place::kU32, OFF(roescorchedtype), 0, 1, kCmdRoeScorchedType, Post::kOne, true},
    {"roeusenbcstrategic", Form::kYesNo, Place::kBit, OFF(roeFlags), 12, 1, kCmdRoeUseNbcStrategic, Post::kOne, true},
    {"roeicbmlaunchonloss", Form::kYesNo, Place::kBit, OFF(roeFlags), 13, 1, kCmdRoeIcbmLaunchOnLoss, Post::kOne, true},
    {"milinitiativeoff", Form::kByte, Place::kU8, OFF(milinitiativeoff), 0, 1, kCmdMilInitiativeOff, Post::kOne, true},
    {"milinitiativedef", Form::kByte, Place::kU8, OFF(milinitiativedef), 0, 1, kCmdMilInitiativeDef, Post::kOne, true},
    {"intelspendforfocus", Form::kReal, Place::kF32, OFF(intelspendforfocus), 0, 1, kCmdIntelSpendForFocus, Post::kOne, true},
    {"bunitautobuild", Form::kYesNo, Place::kBit, OFF(militaryFlags), Bit(kMilitaryUnitAutoBuild), 1, kCmdBUnitAutoBuild, Post::kOne, true},
    {"bmissilesautobuild", Form::kYesNo, Place::kBit, OFF(militaryFlags), Bit(kMilitaryMissileAutoBuild), 1, kCmdBMissilesAutoBuild, Post::kOne, true},
    {"autobuildvalues", Form::kByte, Place::kU8, OFF(autobuildvalues), 0, 2, kCmdAutoBuildValues, Post::kPair, true},
    {"autobuildmissiles", Form::kMask, Place::kU8, OFF(autobuildmissiles), 0, 2, kCmdAutoBuildMissiles, Post::kPair, true},
    {"roeregionflag", Form::kMask, Place::kRegionFlag, 0, 0, kPolicyRegions, kCmdRoeRegionFlag, Post::kRegions, true},
    {"defsetadvorders", Form::kMask, Place::kU32, OFF(defsetadvorders), 0, 2, kCmdDefSetAdvOrders, Post::kPair, true},
    {"cabsetsid", Form::kByte, Place::kCabinetIds, 0, 0, 2 * kCabinetPosts, kCmdCabSetSid, Post::kCabinet, true},
    {"cabsetcontrol", Form::kWhole, Place::kCabinetControl, 0, 0, kCabinetPosts, kCmdCabSetControl, Post::kEach, true},
    {"cabsetpriorities", Form::kMask, Place::kCabinetPriorities, 0, 0, kCabinetPosts, kCmdCabSetPriorities, Post::kEach, true},
    {"cabsetlocks", Form::kMask, Place::kCabinetLocks, 0, 0, kCabinetPosts, kCmdCabSetLocks, Post::kEach, true},
};
// Adding or removing a key means changing this count.
static_assert(sizeof kKeys / sizeof kKeys[0] == 103);

#undef OFF
#undef MIG
#undef TAX
#undef MILR

// ReadKeyValues writes count values into a buffer of this size, so no key's count may be larger.
constexpr int kMostValues = 32;

const uint8_t* PolicyBlockBytes(const PlayerPolicyBlock& b) { return reinterpret_cast<const uint8_t*>(&b); }
uint8_t* PolicyBlockBytes(PlayerPolicyBlock& b) { return reinterpret_cast<uint8_t*>(&b); }

// Value i of a key as its command carries it: a float's bits, a switch as 0
// or 1, a byte as its unsigned value, a 16-bit control sign-extended.
uint32_t GetValue(const PlayerPolicyBlock& b, const SettingKey& k, int i) {
  const uint8_t* at = PolicyBlockBytes(b) + k.offset;
  switch (k.place) {
    case Place::kF32:
    case Place::kU32: return le::Load32(at + 4 * i);
    case Place::kI32: return le::Load32(at);
    case Place::kU8: return at[i];
    // With arg 5 and word 0x20, the result is 1.
    case Place::kBit: return (le::Load32(at) >> k.arg) & 1u;
    // The refugee setting is bits 2 and 3, so a word of 0xC gives 3. The key's arg of 2 is not
    // used here.
    case Place::kRefugee: return (le::Load32(at) >> 2) & 3u;
    case Place::kProductReal: return ProductWord(b.productPolicy[i], k.arg);
    case Place::kProductBit: return (ProductWord(b.productPolicy[i], kProductFlags) >> k.arg) & 1u;
    case Place::kRegionFlag: return RoeRegionFlag(b.regionPolicy[i]);
    case Place::kCabinetIds: return CabinetId(b.cabinetPolicy[i / 2], i % 2);
    case Place::kCabinetControl: return static_cast<uint32_t>(static_cast<int32_t>(CabinetControl(b.cabinetPolicy[i])));
    case Place::kCabinetPriorities: return CabinetPriorities(b.cabinetPolicy[i]);
    case Place::kCabinetLocks: return CabinetLocks(b.cabinetPolicy[i]);
  }
  // Reached only for a place value outside the enum.
  return 0;
}

// Clears the bit, then ORs in the low bit of value. For example, word 0b1010, bit 1 and value 0
// give 0b1000.
uint32_t WithBit(uint32_t word, int bit, uint32_t value) {
  return (word & ~(1u << bit)) | ((value & 1u) << bit);
}

// Stores value i of a key straight into a block, as its command would.
void SetValue(PlayerPolicyBlock& b, const SettingKey& k, int i, uint32_t v) {
  uint8_t* at = PolicyBlockBytes(b) + k.offset;
  switch (k.place) {
    case Place::kF32:
    case Place::kU32: le::Store32(at + 4 * i, v); break;
    case Place::kI32: le::Store32(at, v); break;
    case Place::kU8: at[i] = static_cast<uint8_t>(v & 0xFFu); break;
    case Place::kBit: le::Store32(at, WithBit(le::Load32(at), k.arg, v)); break;
    // Replaces bits 2 and 3 and keeps the rest: v = 2 on word 0x13 gives 0x1B.
    case Place::kRefugee: le::Store32(at, (le::Load32(at) & ~0xCu) | ((v & 3u) << 2)); break;
    case Place::kProductReal: SetProductWord(b.productPolicy[i], k.arg, v); break;
    case Place::kProductBit: {
      ProductPolicy& p = b.productPolicy[i];
      SetProductWord(p, kProductFlags, WithBit(ProductWord(p, kProductFlags), k.arg, v));
      break;
    }
    case Place::kRegionFlag: SetRoeRegionFlag(b.regionPolicy[i], v); break;
    case Place::kCabinetIds: SetCabinetId(b.cabinetPolicy[i / 2], i % 2, static_cast<uint8_t>(v & 0xFFu)); break;
    case Place::kCabinetControl: SetCabinetControl(b.cabinetPolicy[i], static_cast<int16_t>(v & 0xFFFFu)); break;
    case Place::kCabinetPriorities: SetCabinetPriorities(b.cabinetPolicy[i], v); break;
    case Place::kCabinetLocks: SetCabinetLocks(b.cabinetPolicy[i], v); break;
  }
}

// Reads one value at the cursor in the key's form; an absent or empty field
// gives the current value.
uint32_t ReadValue(TextTokenizer& t, Form form, uint32_t current) {
  switch (form) {
    case Form::kReal: {
      float f;
      std::memcpy(&f, &current, sizeof f);
      f = ReadFieldFloat(t, f);
      uint32_t bits;
      std::memcpy(&bits, &f, sizeof bits);
      return bits;
    }
    case Form::kWhole: return static_cast<uint32_t>(ReadFieldInt32(t, static_cast<int32_t>(current)));
    case Form::kByte: return ReadFieldInt(t, static_cast<uint8_t>(current & 0xFFu));
    case Form::kYesNo: return static_cast<uint32_t>(ReadFieldBool(t, static_cast<int32_t>(current & 1u)));
    case Form::kMask: return static_cast<uint32_t>(ReadFieldLong(t, static_cast<int32_t>(current)));
  }
  return current;
}

// Finds the key and reads its values; false when the key is not in the text.
bool ReadKeyValues(TextTokenizer& t, const SettingKey& k, const PlayerPolicyBlock& defaults, uint32_t* values) {
  // Returns false without touching values when the key is missing, and callers then skip that key.
  // The values of a found key are read one after another from the key's position.
  char* value = FindKeyword(t, k.key, false);
  if (!value) return false;
  t.cursor = value;
  for (int i = 0; i < k.count; ++i) values[i] = ReadValue(t, k.form, GetValue(defaults, k, i));
  return true;
}

// Argument layout per post. kOne sends the value. kFixed sends the index from arg, then the value.
// kEach sends an index and a value for each entry. kPair sends both values. kRegions sends a mask,
// the region and 1. kCabinet sends the post and its two ids. Because kRegions always sends 1,
// ApplySettingCommand ORs each loaded mask in, so loading never clears region flags.
void PostKey(SettingsPoster post, const SettingKey& k, int32_t player, const uint32_t* v) {
  switch (k.post) {
    case Post::kOne: post(k.command, player, v[0], 0, 0); break;
    case Post::kFixed: post(k.command, player, k.arg, v[0], 0); break;
    case Post::kEach:
      for (int i = 0; i < k.count; ++i) post(k.command, player, static_cast<uint32_t>(i), v[i], 0);
      break;
    case Post::kPair: post(k.command, player, v[0], v[1], 0); break;
    case Post::kRegions:
      for (int r = 0; r < k.count; ++r) post(k.command, player, v[r], static_cast<uint32_t>(r), 1);
      break;
    case Post::kCabinet:
      for (int c = 0; c < k.count / 2; ++c) post(k.command, player, static_cast<uint32_t>(c), v[2 * c], v[2 * c + 1]);
      break;
  }
}

// Every value is followed by ", ", so a line ends with a trailing comma and space. Reals use %f,
// so 0.25 is written as "0.250000". Masks are written in hex, and kWhole values are written
// signed, so 0xFFFFFFFF becomes -1.
void WriteValue(std::FILE* file, Form form, uint32_t v) {
  // The longest %f of a float is about 50 characters, which fits in 72 bytes.
  char text[72];
  switch (form) {
    case Form::kReal: {
      float f;
      std::memcpy(&f, &v, sizeof f);
      plat::FormatText(text, sizeof text, "%f, ", static_cast<double>(f));
      break;
    }
    case Form::kWhole: plat::FormatText(text, sizeof text, "%d, ", static_cast<int>(static_cast<int32_t>(v))); break;
    case Form::kByte:
    case Form::kYesNo: plat::FormatText(text, sizeof text, "%u, ", static_cast<unsigned>(v)); break;
    case Form::kMask: plat::FormatText(text, sizeof text, "0x%X, ", static_cast<unsigned>(v)); break;
  }
  std::fputs(text, file);
}

// One line per key: the name, a tab, then count values, ending in CRLF.
void WriteSettingKey(std::FILE* file, const SettingKey& k, const PlayerPolicyBlock& b) {
  std::fputs(k.key, file);
  std::fputc('\t', file);
  for (int i = 0; i < k.count; ++i) WriteValue(file, k.form, GetValue(b, k, i));
  std::fputs("\r\n", file);
}

// A null name fails without a log entry. A null directory means the player-settings directory. An
// unreadable or empty file fails with a log line giving the path and a reason, and a general
// reason is used when the platform gives none.
int32_t LoadSettingsText(TextTokenizer& t, const char* directory, const char* name) {
  if (!name) return plat::kFail;
  if (!directory) directory = kPlayerSetDirectory;
  if (LoadTextFile(directory, t, name, ".INI") < 0 || !t.text || t.length <= 0) {
    // As with a rule table: the regions keep the settings they hold, but
    // never without a word, since a lost settings file changes the game.
    const std::string path = std::string(directory) + name + ".INI";
    std::string why = plat::FileReadRefusal(path);
    if (why.empty()) why = "the file cannot be read";
    LogWrite(g_platform, "%s: %s; the settings are not read, and the regions play with those they hold.\n",
             path.c_str(), why.c_str());
    return plat::kFail;
  }
  return plat::kOk;
}

}  // namespace

// The whole key table, in table order.
std::span<const SettingKey> SettingKeys() { return kKeys; }

uint32_t SettingValue(const PlayerPolicyBlock& block, const SettingKey& key, int i) { return GetValue(block, key, i); }

void SetSettingValue(PlayerPolicyBlock& block, const SettingKey& key, int i, uint32_t value) {
  SetValue(block, key, i, value);
}

// A linear scan of all 103 keys.
bool IsSettingCommand(uint32_t id) {
  for (const SettingKey& k : kKeys)
    if (k.command == id) return true;
  return false;
}

// Turns a command's arguments into the key, how many values to set, their indices and their
// values. An unknown command leaves t.key null. For example, kCmdTaxRate with a28 = 4 finds
// socialtax and sets entry 0 to a32. With a28 = 20, no tax key has that index, so the first tax
// key comes back with count 0.
SettingTarget FindSettingTarget(uint32_t id, uint32_t a28, uint32_t a32, uint32_t a36) {
  SettingTarget t;
  for (const SettingKey& k : kKeys) {
    if (k.command != id) continue;
    const auto count = static_cast<uint32_t>(k.count);
    // The keys of one command with a fixed index each: the first names the
    // command when none has the index asked for.
    if (k.post == Post::kFixed && a28 != k.arg) {
      if (!t.key) t = {&k, 0, {a28, 0}, {}};
      continue;
    }
    switch (k.post) {
      case Post::kOne: t = {&k, 1, {0, 0}, {a28, 0}}; break;
      case Post::kFixed: t = {&k, 1, {0, 0}, {a32, 0}}; break;
      // For example, kCmdSocialSpend with a28 = 3 sets entry 3 to a32, but only when 3 is below
      // the key's count.
      case Post::kEach: t = {&k, a28 < count ? 1 : 0, {a28, 0}, {a32, 0}}; break;
      case Post::kPair: t = {&k, 2, {0, 1}, {a28, a32}}; break;
      case Post::kRegions: t = {&k, a32 < count ? 1 : 0, {a32, 0}, {a28, a36}}; break;
      // Cabinet post c covers ids 2c and 2c+1, so a28 = 2 gives indices 4 and 5.
      case Post::kCabinet: t = {&k, a28 < count / 2 ? 2 : 0, {2 * a28, 2 * a28 + 1}, {a32, a36}}; break;
    }
    // When nothing is set, index[0] reports the index that was asked for. For a cabinet this is
    // the post number, not 2 * a28.
    if (t.count == 0) t.index[0] = k.post == Post::kCabinet || k.post == Post::kEach ? a28 : a32;
    return t;
  }
  return t;
}

// Byte offset of real value i within the block, or -1 for a key that is not real, an i outside
// 0..count-1, or another place. For example, a product real with i = 2 and arg 1 is at the
// productPolicy offset plus 2 * sizeof(ProductPolicy) plus 4.
int SettingRealOffset(const SettingKey& k, int i) {
  if (k.form != Form::kReal || i < 0 || i >= k.count) return -1;
  if (k.place == Place::kF32) return k.offset + 4 * i;
  if (k.place == Place::kProductReal)
    return static_cast<int>(offsetof(PlayerPolicyBlock, productPolicy) + sizeof(ProductPolicy) * static_cast<size_t>(i) +
                            4 * size_t{k.arg});
  return -1;
}

// Returns false only for a command that has no key. It returns true even when the target's count
// is 0 and nothing is changed.
bool ApplySettingCommand(PlayerPolicyBlock& b, uint32_t id, uint32_t a28, uint32_t a32, uint32_t a36) {
  const SettingTarget t = FindSettingTarget(id, a28, a32, a36);
  if (!t.key) return false;
  const SettingKey& k = *t.key;
  if (k.post == Post::kRegions && t.count == 1) {
    const int r = static_cast<int>(t.index[0]);
    const uint32_t flags = GetValue(b, k, r);
    // A nonzero a36 ORs the mask in, and zero clears those bits. For example, flags 0b0110 with
    // mask 0b0010 and a36 = 0 become 0b0100.
    SetValue(b, k, r, t.value[1] ? (flags | t.value[0]) : (flags & ~t.value[0]));
    return true;
  }
  for (int j = 0; j < t.count; ++j) SetValue(b, k, static_cast<int>(t.index[j]), t.value[j]);
  return true;
}

// Posts a command for every key found in the text, in table order, even when the value matches the
// current one. It ignores inTemplate, and a missing key posts nothing. Defaults come from the
// region's displayPolicy.
int32_t LoadPlayerSettings(const PlayerRecord* region, int32_t player, const char* name, const char* directory,
                           SettingsPoster post) {
  if (!region || !post || player < 0 || player >= kMaxPlayers) return plat::kFail;
  TextTokenizer t;
  if (LoadSettingsText(t, directory, name) < 0) return plat::kFail;
  for (const SettingKey& k : kKeys) {
    uint32_t values[kMostValues];
    if (ReadKeyValues(t, k, region->displayPolicy, values)) PostKey(post, k, player, values);
  }
  return plat::kOk;
}

int32_t SavePlayerSettings(const PlayerRecord* region, const char* name) {
  if (!region || !name) return plat::kFail;
  // The directory is created before the file, so a first save can succeed.
  plat::MakeGameDirectories(kPlayerSetDirectory);
  ReplacingFile file;
  if (CreateTextFile(kPlayerSetDirectory, file, name, ".INI") < 0) return plat::kFail;
  const PlayerPolicyBlock& b = region->displayPolicy;
  // Writes from displayPolicy, one line per key.
  for (size_t i = 0; i < sizeof kKeys / sizeof kKeys[0]; ++i) {
    // The refugee-intake switch is written before the refugee setting.
    size_t at = i;
    // The swap relies on imrefugee sitting directly before imrefugeeint in kKeys. Step i writes
    // the switch, and step i + 1 writes the setting.
    if (std::strcmp(kKeys[i].key, "imrefugee") == 0) at = i + 1;
    if (std::strcmp(kKeys[i].key, "imrefugeeint") == 0) at = i - 1;
    WriteSettingKey(file.get(), kKeys[at], b);
  }
  // The file ends with a blank line and a NUL byte.
  std::fputs("\r\n", file.get());
  std::fputc('\0', file.get());
  // The result of closing the file is the result of the save.
  return file.Close();
}

// players[1] is the template and needs count of at least 2. Player 0 is never written. Keys with
// inTemplate false (defcon, the four military spends and conscription) are not read, and keys
// missing from the text keep the template's values.
int32_t LoadDefaultPlayerSettings(PlayerRecord* players, int32_t count, const char* name) {
  if (!players || count < 2) return plat::kFail;
  TextTokenizer t;
  if (LoadSettingsText(t, kPlayerSetDirectory, name) < 0) return plat::kFail;
  PlayerPolicyBlock& templ = players[1].simPolicy;
  for (const SettingKey& k : kKeys) {
    if (!k.inTemplate) continue;
    uint32_t values[kMostValues];
    if (!ReadKeyValues(t, k, templ, values)) continue;
    for (int i = 0; i < k.count; ++i) SetValue(templ, k, i, values[i]);
  }
  players[1].displayPolicy = templ;
  // For example, count 10 fills players 2 to 9. Larger counts stop at kMaxPlayers.
  const int32_t last = count < kMaxPlayers ? count : kMaxPlayers;
  for (int32_t r = 2; r < last; ++r) {
    PlayerPolicyBlock& sim = players[r].simPolicy;
    // A copy is taken so each player's own values survive the template overwrite: the fields not
    // read into the template, plus religionstate and the world-body wage bit.
    const PlayerPolicyBlock kept = sim;
    sim = templ;
    sim.defcon = kept.defcon;
    sim.milspendsalary = kept.milspendsalary;
    sim.milspendmaint = kept.milspendmaint;
    sim.milspendintel = kept.milspendintel;
    sim.milspendresearch = kept.milspendresearch;
    sim.religionstate = kept.religionstate;
    // Only the conscript bit comes from the player's own flags. All other military bits come from
    // the template.
    sim.militaryFlags = (sim.militaryFlags & ~kMilitaryConscript) | (kept.militaryFlags & kMilitaryConscript);
    sim.wageFlags = (sim.wageFlags & ~kWorldBodyMember) | (kept.wageFlags & kWorldBodyMember);
    players[r].displayPolicy = sim;
  }
  return plat::kOk;
}

// Saves the local player's record. A null record fails.
int32_t SavePlayerSettings(World& world, const char* name) { return SavePlayerSettings(world.localPlayerRecord, name); }

// Fails when there is no local player record, even though only world.players is written.
int32_t LoadDefaultPlayerSettings(World& world, const char* name) {
  if (!world.localPlayerRecord) return plat::kFail;
  return LoadDefaultPlayerSettings(world.players, kMaxPlayers, name);
}
