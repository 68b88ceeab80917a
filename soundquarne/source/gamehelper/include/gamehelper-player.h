// The everyday questions and changes of the entered player's profile, play
// settings and parameter lists, as the scenes ask them.
#ifndef GAMEHELPER_PLAYER_H
#define GAMEHELPER_PLAYER_H

#include <cstdint>

#include "gamedata-manager.h"
#include "gamedata-music-records.h"

// The name, or "GUEST" when it is empty.
const char *GetPlayerName();
// The entered player's code, else "NOCARD"; one static buffer that each
// call overwrites.
const char *GetPlayerCode();
const char *GetNoCardCode();

uint32_t GetPlayerPackets();
uint32_t GetPlayerBlocks();
// 0 in the tournament operation mode.
uint32_t GetPlayerBlasterEnergy();
// IsPlayerEntered and IsBlasterEnergyFull come with the music records.
uint32_t GetBoostablePackets();
uint32_t GetBoostableBlocks();

// A negative amount counts as 0; the new earned count.
uint32_t AddPlayerPackets(int32_t amount, bool boost);
uint32_t AddPlayerBlocks(int32_t amount, bool boost);
// On the current and the loaded profile; nothing earned on top yet.
void SetPlayerPackets(uint32_t value);
void SetPlayerBlocks(uint32_t value);
void ConsumePacketBooster();
void ConsumeBlockBooster();
// A developer's allowance of 500 blocks and 500 packets while the RECORDER
// input is held; only with the developer configuration's debug flag set.
bool GrantDebugCurrency();

// Slot 0..7 of the main parameters' (id, count) pairs: the same id counts
// up, another id starts again at 1. The new count; 0 outside 0..7.
int32_t IncrementSlotCounter(int32_t slot, int32_t id);
// Newest first, at most 100.
void AddRecentMusic(int32_t music_id);
bool IsRecentMusic(int32_t music_id);

// False without an entered player.
bool HasNewFactoryStock();
bool HasNewFactoryGoods();
bool IsCampaignJackpotOpen();

#endif
