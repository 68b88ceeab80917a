// What the partner board's start-play message said about the player: a
// player value, the name in UTF-16 and two bytes of the message.
#ifndef GAMEDATA_PARTNER_PLAYER_H
#define GAMEDATA_PARTNER_PLAYER_H

#include <cstdint>

#include "gamedata-base.h"
#include "gamedata-cabinet-hooks.h"

constexpr int32_t kPartnerNameChars = 12;

class CPlayerMirtInfo : public CBaseGameData {
 public:
  CPlayerMirtInfo() { Reset(); }
  void Initialize() override { Reset(); }
  void Finalize() override { Reset(); }
  void Reset() override;
  bool IsValid() override { return true; }

  // Copies from the partner's start-play message; nothing without one.
  void FillFromStartPlay();
  void FillFromStartPlay(const PartnerStartPlay &message);

  uint32_t GetPlayerValue() const { return playerValue_; }
  // As a start-play message would give it.
  void SetPlayerValue(uint32_t value) { playerValue_ = value; }
  // At most 12 characters, zero-terminated.
  const char16_t *GetName() const { return name_; }
  const uint8_t *GetMessageBytes() const { return bytes_; }

 private:
  uint32_t playerValue_;
  char16_t name_[kPartnerNameChars + 1];
  uint8_t bytes_[2];
};

#endif
