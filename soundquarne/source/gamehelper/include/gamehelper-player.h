// The everyday questions and changes of the entered player's profile, play
// settings, parameter lists and items, as the scenes ask them. Without the
// game data every query answers as for a player without a card (0, false,
// the fixed texts) and every change does nothing.
#ifndef GAMEHELPER_PLAYER_H
#define GAMEHELPER_PLAYER_H

#include <cstdint>
#include <vector>

#include "gamedata-manager.h"
#include "gamedata-music-records.h"

// ---- Records ----
// The current profile, its copy as loaded and the play settings; null
// before the game data exists.
PlayerInfoData *GetPlayerInfoRecord();
PlayerInfoData *GetPlayerInfoRecordAtLoad();
PlayerSettingData *GetPlayerSettingRecord();

// ---- Texts ----
// The name, or "GUEST" when it is empty.
const char *GetPlayerName();
// The entered player's code, else "NOCARD"; one static buffer that each
// call overwrites.
const char *GetPlayerCode();
const char *GetNoCardCode();
// The profile's own code text, empty without a profile.
const char *GetPlayerCodeText();
const char *GetPlayerCardId();
// The shop name of the cabinet's network settings.
const char *GetShopName();
// The in-store matching group of the cabinet's network settings; 0 without
// them.
int32_t GetMatchingGroupNumber();

// ---- Current values ----
int32_t GetPlayerSkillLevel();
int32_t GetPlayerSkillNameId();
// 4001 for a card the appeal-card list does not know.
int32_t GetPlayerAppealCardId();
uint32_t GetPlayerPackets();
uint32_t GetPlayerBlocks();
// Packets for 0, blocks for 1, else 0.
uint32_t GetPlayerCurrency(int32_t index);
// 0 in the tournament operation mode.
uint32_t GetPlayerBlasterEnergy();
// The profile's blaster energy grows by a gain (negative adds nothing) and
// is spent down to 0 at most; both answer the energy after.
uint32_t AddPlayerBlasterEnergy(int32_t amount);
uint32_t SpendPlayerBlasterEnergy(uint32_t amount);
// The EX energy a track earns before the server's rate, in thousandths of
// the gauge, by play mode, start kind and gauge option: nothing in the
// tournament operation, for a guest or in play modes 4 and 5.
int32_t GetBlasterEnergyBase(int32_t play_mode, int32_t start_kind, int32_t gauge_option);
// IsPlayerEntered and IsBlasterEnergyFull come with the music records.
int32_t GetPlayerPacketBooster();
int32_t GetPlayerBlockBooster();
uint32_t GetBoostablePackets();
uint32_t GetBoostableBlocks();
bool HasPlayerVqtId();
bool IsPaidByEMoney();
bool IsAppLinked();
int32_t GetPlayerLiveEnergy();
// The profile pays by electronic money.
bool IsEmoneyPlay();
// The profile's value that the end-of-play reports carry.
int32_t GetPlayerReportValue();
// What one booster grants: the packets and blocks this play earned that a
// booster doubles.
uint32_t GetPacketBoosterBonus();
uint32_t GetBlockBoosterBonus();
// The live energy the festival bonuses of this play added.
int32_t GetFestivalBonusTotal();
// Bit k-1 for every creator type k = 1..10 the player owns.
uint32_t GetOwnedCreatorItemBits();
// Event "CLOUD_LINK_ENABLE" on and the player has not opted out.
bool IsCloudLinkEnabled();

// ---- Values as loaded ----
int32_t GetLoadedSkillLevel();
int32_t GetLoadedSkillNameId();
// The profile as loaded holds a skill level (1 or more).
bool IsSkillLevelRecorded();
uint32_t GetLoadedPlayCount();
bool IsFirstPlay();
uint32_t GetLoadedTodayCount();
bool IsFirstPlayToday();
uint32_t GetLoadedPlayChain();
uint32_t GetLoadedWeekChain();
bool IsFirstPlayThisWeek();
uint32_t GetLoadedBlocks();
// Current blocks less the loaded ones.
int64_t GetBlocksGainedSinceLoad();

// ---- Currencies and energy ----
// A negative amount counts as 0; the new earned count.
uint32_t AddPlayerPackets(int32_t amount, bool boost);
uint32_t AddPlayerBlocks(int32_t amount, bool boost);
// On the current and the loaded profile; nothing earned on top yet.
void SetPlayerPackets(uint32_t value);
void SetPlayerBlocks(uint32_t value);
void ConsumePacketBooster();
void ConsumeBlockBooster();
// Energy type 0..8 adds its fixed amount to the festival's live energy;
// false for another type.
bool AddLiveEnergyBonus(int32_t energy_type);
// Index 0..3: the bonus of energy type 3..6; other indexes do nothing.
void AddLiveEnergyByIndex(int32_t index);
// False (nothing spent) when the live energy does not cover the amount, and
// for a negative amount, which would give energy rather than take it.
bool SpendLiveEnergy(int32_t amount);
// Adds the value to the player's value of every ranking of that kind.
void AddRankingValue(int32_t ranking_kind, int64_t value);
// A developer's allowance of 500 blocks and 500 packets while the RECORDER
// input is held; only with the developer configuration's debug flag set.
bool GrantDebugCurrency();

// ---- Parameters ----
// List (2, list id); 0 when the index is outside 0..255.
int32_t GetPlayerParam(int32_t list_id, int32_t index);
void SetPlayerParam(int32_t list_id, int32_t index, int32_t value);
// The main parameters, list (2, 1).
int32_t GetPlayerMainParam(int32_t index);
void SetPlayerMainParam(int32_t index, int32_t value);
void SetPlayerMainParamFlag(int32_t index);
// The four sub crews, slot n 0..3: main parameters 25..28; other n read 0
// and store nothing.
int32_t GetSubCrew(int32_t n);
void SetSubCrew(int32_t n, int32_t value);
// Slot 0..7 of the main parameters' (id, count) pairs: the same id counts
// up, another id starts again at 1. The new count; 0 outside 0..7.
int32_t IncrementSlotCounter(int32_t slot, int32_t id);
int32_t GetPlayerCrewId();
void SetPlayerCrewId(int32_t id);
// Counters of the type-5 lists by one number: list number / 256, index
// number % 256.
int32_t GetPlayerParamType5(int32_t number);
void SetPlayerParamType5(int32_t number, int32_t value);
void AddPlayerParamType5(int32_t number, int32_t amount);
void IncrementPlayerParamType5(int32_t number);
// Stores this play's time and the software's date number, keeping the
// previous ones; a new day (from 06:00) clears the daily value.
void RecordPlayDateParams();
// The previous play's values that RecordPlayDateParams kept.
int32_t GetPreviousPlayTime();
int32_t GetPreviousDateNumber();
int32_t GetPreviousHighestDateNumber();
// The last play and the one before fall on different days, a day starting
// that many hours after midnight (local time).
bool IsNewDaySinceLastPlay(int32_t hours);

// ---- Play counters of the cabinet's state report ----
// One more play of an entered card, or of a guest; kept for the run.
void CountEnteredPlay();
void CountGuestPlay();
int32_t GetEnteredPlayCount();
int32_t GetGuestPlayCount();

// ---- Id lists ----
// Newest first, at most 100.
void AddRecentMusic(int32_t music_id);
bool IsRecentMusic(int32_t music_id);
// Newest first, at most 10.
void AddRecentGeneratedTrack(int32_t track);
bool IsFavoriteGeneratedTrack(int32_t track);
// Removes a favourite (true), or stores the track in the first free slot
// below the favourites' capacity (false when full); false for an unknown
// track.
bool ToggleFavoriteGeneratedTrack(int32_t track);
// The listed tracks that exist and can be played, in list order.
std::vector<int32_t> GetFavoriteGeneratedTracks();
std::vector<int32_t> GetRecentGeneratedTracks();
// Id sets of lists (4, 2), (4, 3) and (4, 6): an add fails when the id is
// there already or the list is full.
bool IsInIdSet42(int32_t id);
bool AddToIdSet42(int32_t id);
void ClearIdSet42();
void ClearIdSet43();
bool IsInIdSet46(int32_t id);
bool AddToIdSet46(int32_t id);
void ClearIdSet46();
// One id set over lists (9, 1), (9, 2), ...: a list is followed by the
// next only once it is full.
bool IsInSpreadIdSet(int32_t id);
bool AddToSpreadIdSet(int32_t id);

// ---- Items ----
// The value of a held type-4 item, else 0.
int32_t GetPlayerItemType4Count(int32_t id);
// Marks item (5, id) obtained and stores the value; 0 without the item.
int32_t SetPlayerItemType5Value(int32_t id, int32_t value);
int32_t GetPlayerItemType5Value(int32_t id);
// Index 0..9 names item 5, 6, 7, 8, 9, 11, 12, 13, 14 or 15.
int32_t SetPlayerItemType5ByIndex(int32_t value, int32_t index);
int32_t GetPlayerItemType5ByIndex(int32_t index);
int32_t GetPlayerItemType6Count(int32_t id);
int32_t GetPlayerItemType7Value(int32_t id);
// Owned with the value, not sent as a change; false for id 0 or no item.
bool SetPlayerItemType6(int32_t id, int32_t value);
void SetPlayerItemType7(int32_t id, int32_t value);

// ---- Play settings ----
// 0 effective gauge; 1 permissive without, 2 with the ARS option.
void SetGaugeChoice(int32_t choice);
int32_t GetGaugeChoice();
bool IsGaugeOption1();
void SetLastMusicId(int32_t music_id);
// Clamped into 0..4.
void SetLastMusicType(int32_t type);
void SetLastMusic(int32_t music_id, int32_t type);
int32_t GetLastMusicId();
// The stored type when 0..4, else 6.
int32_t GetLastMusicType();

// ---- Shop notices (false without an entered player) ----
bool HasNewFactoryStock();
bool HasNewFactoryGoods();
bool IsCampaignJackpotOpen();

#endif
