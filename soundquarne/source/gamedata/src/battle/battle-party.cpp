// The members of the battle data: the crews and printed cards built from
// the player's items after the load answer, the party and its opponent,
// and the crews' experience written back into the items.
#include "gamedata-battle.h"
#include "gamedata-manager.h"
#include "gamedata-story-rules.h"
#include "kzm-log.h"

namespace {

// Holds the battle members and ties them to the player's items. Initialize reads the character
// params and Reset sizes the card list; ReadAnswer then fills crews_ and cards_ from the items,
// and SetPartySlot chooses the fighters. Party slots are pointers to elements of crews_, so a
// change to a crew shows in the party at once, while the opponent is a copy of its own.
// SaveCrewProgress writes the crews' experience back to the items.
constexpr int32_t kItemTypeCard = 4;
constexpr int32_t kItemTypeCrewExperience = 8;
constexpr int32_t kItemTypeCrewLevel = 9;
constexpr int32_t kCrewReachedLevel = 4;

int32_t battle_item_param(int32_t type, int32_t id) {
  CPlayerItemGameData *items = GetPlayerItemGameData();
  const PlayerItemData *item = items ? items->FindItem(type, id) : nullptr;
  // A missing item reads as 0, which means no experience for a crew and awakening 0 for a card.
  return item ? item->param : 0;
}

}  // namespace

CBattleMemberGameData::CBattleMemberGameData() : steps_(std::make_unique<BattleSteps>()) {
  Reset();
}

void CBattleMemberGameData::Initialize() {
  ReadCharacterParams();
  Reset();
}

void CBattleMemberGameData::ClearMembers() {
  for (BattleMember *&slot : party_) slot = nullptr;
  opponent_.Clear();
  hasOpponent_ = false;
  for (BattleMember &crew : crews_) crew.Clear();
  for (BattleMember &card : cards_) card.Clear();
  supportTotal_.Clear();
  cardTotal_.Clear();
  skillTotal_.Clear();
  weaknessTotal_.Clear();
  for (int32_t i = 0; i < kBattlePartySlots; ++i) {
    skillEffects_[i].Clear();
    weaknessEffects_[i].Clear();
    hasSkillEffect_[i] = hasWeaknessEffect_[i] = false;
  }
  summary_ = BattleExperienceSummary{};
  // Recorded steps point at their attackers, so they are dropped together with the members.
  steps_->count = 0;
  steps_->cursor = 0;
  steps_->owner = this;
}

void CBattleMemberGameData::Reset() {
  ClearMembers();
  int32_t cards = StoryRules()->card_count();
  cards_.assign((size_t)(cards > 0 ? cards : 0), BattleMember{});
  // Runs after the resize so that new records too have the cleared state, with card_id -1.
  for (BattleMember &card : cards_) card.Clear();
}

const CharacterParam *CBattleMemberGameData::FindParam(int32_t id, int32_t type) const {
  for (int32_t i = 0; i < characterCount_; ++i)
    if (characters_[(size_t)i].id == id && characters_[(size_t)i].type == type)
      return &characters_[(size_t)i];
  return nullptr;
}

BattleMember *CBattleMemberGameData::GetCrewMember(int32_t crew) {
  return crew >= 0 && crew < kBattleCrewCount ? &crews_[crew] : nullptr;
}

BattleMember *CBattleMemberGameData::GetCardMember(int32_t card_id) {
  return card_id >= 0 && card_id < (int32_t)cards_.size() ? &cards_[(size_t)card_id] : nullptr;
}

namespace {

// ReadAnswer leaves such a card out of cards_, so its slot stays cleared and adds nothing to the
// card total. The crew built from that param carries the card id instead, where FindMemberByCardId
// finds it.
bool card_named_by_a_param(const CBattleMemberGameData &data, int32_t card_id) {
  for (int32_t i = 0; i < data.CharacterCount(); ++i)
    if (data.GetCharacter(i)->card_id == card_id) return true;
  return false;
}

const CharacterParam *crew_param(const CBattleMemberGameData &data, int32_t crew) {
  const CharacterParam *a = data.FindParam(crew, kBattleTypeCrew);
  const CharacterParam *b = data.FindParam(crew, kBattleTypeSupportCrew);
  // Both pointers lie in the same list, so the lower one is the param that comes first.
  if (a && b) return a < b ? a : b;
  return a ? a : b;
}

}  // namespace

bool CBattleMemberGameData::ReadAnswer(property_node /*answer*/) {
  for (int32_t card = 1; card < (int32_t)cards_.size(); ++card) {
    if (card_named_by_a_param(*this, card)) continue;
    BattleCardRecord record{};
    if (!StoryRules()->card_record(card, &record)) {
      log_warning("battle", "card %d has no catalogue record", (int)card);
      continue;
    }
    // A card the player does not hold gets awakening 0 and so stats of 0. It still has the card
    // type, so it can be found by id and awakened later.
    cards_[(size_t)card].Init(card, kBattleTypeCard, battle_item_param(kItemTypeCard, card), record.hp,
                              record.atk, record.spd, record.crt, nullptr);
  }
  for (int32_t crew = 0; crew < kBattleCrewCount; ++crew) {
    const CharacterParam *param = crew_param(*this, crew);
    if (!param) continue;
    BattleMember &member = crews_[crew];
    member = *param;
    // The copy replaces the whole member, so source is set after it and before SetExperience,
    // which needs it to scale the stats.
    member.source = param;
    // Crew 1 counts as owned whatever the story rules say.
    bool owned = StoryRules()->crew_value_positive(crew) || crew == 1;
    member.SetExperience(owned ? battle_item_param(kItemTypeCrewExperience, crew) : 0);
    // A crew that is not owned ends with experience 0 and awakening 0, which gives it stats of 0
    // at level 1.
    member.SetAwakening(owned ? StoryRules()->crew_grade(crew) : 0);
  }
  return true;
}

bool CBattleMemberGameData::SetPartySlot(int32_t row, int32_t slot, int32_t id, int32_t level) {
  if (slot < 0 || slot >= kBattlePartySlots) return false;
  if (row == 0) {
    BattleMember *crew = GetCrewMember(id);
    if (!crew) return false;
    // Crew 1 can join the party even if ReadAnswer has not built it. Awakening 1 is set because 0
    // would leave it without stats.
    if (id == 1 && !crew->source) {
      const CharacterParam *param = FindParam(1, kBattleTypeCrew);
      if (!param) return false;
      *crew = *param;
      crew->source = param;
      crew->SetAwakening(1);
    }
    if (!crew->source) return false;
    party_[slot] = crew;
    return true;
  }
  if (row == 1) {
    const CharacterParam *param = FindParam(id, kBattleTypeOpponent);
    if (!param) return false;
    opponent_ = *param;
    opponent_.source = param;
    // The level passed in counts from 0: 0 gives a level 1 opponent, and 19 or more gives level
    // 20. The call also fills the stats and the hit point phases, so source must be set first.
    opponent_.SetExperience(GetExperienceForLevel(level + 1));
    hasOpponent_ = true;
    return true;
  }
  return false;
}

BattleMember *CBattleMemberGameData::GetMember(int32_t row, int32_t slot) {
  if (row == 0 && slot >= 0 && slot < kBattlePartySlots) return party_[slot];
  if (row == 1 && slot == 0 && hasOpponent_) return &opponent_;
  return nullptr;
}

BattleMember *CBattleMemberGameData::Find(int32_t id) {
  if (id == 0) return nullptr;
  for (BattleMember &crew : crews_)
    if (crew.source && crew.id == id) return &crew;
  return nullptr;
}

BattleMember *CBattleMemberGameData::FindMemberByCardId(int32_t card_id) {
  if (card_id == -1) return nullptr;
  // Crews are searched before cards, and a crew without a source is passed over because it has not
  // been built.
  for (BattleMember &crew : crews_)
    if (crew.source && crew.card_id == card_id) return &crew;
  for (BattleMember &card : cards_)
    if (card.type == kBattleTypeCard && card.card_id == card_id) return &card;
  return nullptr;
}

bool CBattleMemberGameData::AwakenByCardId(int32_t card_id) {
  BattleMember *member = FindMemberByCardId(card_id);
  if (!member) return false;
  // SetAwakening stops at 10, so a member already there stays unchanged and the call still returns
  // true.
  member->SetAwakening(member->awakening + 1);
  return true;
}

int32_t CBattleMemberGameData::CountInParty(int32_t id) const {
  int32_t n = 0;
  // A crew set in several slots is counted once for each.
  for (const BattleMember *member : party_) n += member && member->id == id;
  return n;
}

int32_t CBattleMemberGameData::GetOpponentHp(int32_t id, int32_t level) const {
  const CharacterParam *param = FindParam(id, kBattleTypeOpponent);
  // Works from the param alone and leaves the current opponent untouched: 1000 base hp at level 5
  // give 1500. An unknown id gives 1.
  return param ? (int32_t)(param->hp * (level * 0.1 + 1)) : 1;
}

// Empty slots are passed over, so a party without members counts as maxed.
bool CBattleMemberGameData::IsPartyMaxed() const {
  for (const BattleMember *member : party_)
    if (member && !member->IsMaxExperience()) return false;
  return true;
}

const BattleMember *CBattleMemberGameData::GetWeaknessEffect(int32_t slot) const {
  if (slot < 0 || slot >= kBattlePartySlots || !hasWeaknessEffect_[slot]) return nullptr;
  return &weaknessEffects_[slot];
}

const BattleMember *CBattleMemberGameData::GetSkillEffect(int32_t slot) const {
  if (slot < 0 || slot >= kBattlePartySlots || !hasSkillEffect_[slot]) return nullptr;
  return &skillEffects_[slot];
}

void CBattleMemberGameData::SaveCrewProgress() {
  if (CStoryGameData *story = GetStoryGameData()) story->UpdateAfterStage(0);
  CPlayerItemGameData *items = GetPlayerItemGameData();
  if (!items) return;
  for (int32_t crew = 0; crew < kBattleCrewCount; ++crew) {
    // Every crew is written, built or not, so ReadAnswer has to run first; cleared members would
    // put 0 over the stored experience.
    items->SetItemParam(kItemTypeCrewExperience, crew, crews_[crew].experience, true);
    if (crews_[crew].reached_max_level)
      items->SetItemParam(kItemTypeCrewLevel, crew, kCrewReachedLevel, true);
  }
}
