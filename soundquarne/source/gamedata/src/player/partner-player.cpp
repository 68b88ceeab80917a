// The partner player state. The message's name field holds UTF-8 with
// zero bytes wherever the board padded it; they are dropped before the
// conversion, which leaves out a character that does not fit whole.
#include <cstring>

#include "app-property-strings.h"
#include "gamedata-cabinet-hooks.h"
#include "gamedata-partner-player.h"

void CPlayerMirtInfo::Reset() {
  playerValue_ = 0;
  std::memset(name_, 0, sizeof name_);
  bytes_[0] = 0;
}

void CPlayerMirtInfo::FillFromStartPlay() {
  if (const PartnerStartPlay *message = CabinetDevices()->start_play()) FillFromStartPlay(*message);
}

void CPlayerMirtInfo::FillFromStartPlay(const PartnerStartPlay &start_play) {
  const PartnerStartPlay *message = &start_play;
  playerValue_ = message->player_value;
  char utf8[sizeof message->name + 1] = {};
  size_t length = 0;
  for (uint8_t byte : message->name)
    if (byte != 0) utf8[length++] = (char)byte;
  char utf16[sizeof name_] = {};
  if (ConvertTextEncoding("UTF-8", "UTF-16LE", utf8, utf16, sizeof utf16) < 0) utf16[0] = 0;
  std::memset(name_, 0, sizeof name_);
  for (int32_t i = 0; i < kPartnerNameChars; ++i)
    name_[i] = (char16_t)((uint8_t)utf16[2 * i] | (uint8_t)utf16[2 * i + 1] << 8);
  std::memcpy(bytes_, message->after_name, sizeof bytes_);
}
