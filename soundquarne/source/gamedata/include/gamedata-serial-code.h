// The result of the last serial-code redemption, from the serial-code
// answer: the code's name, the granted items and the packets and blocks.
// The result stays -1 until an answer was read whole, so a broken answer
// never reads as accepted.
#ifndef GAMEDATA_SERIAL_CODE_H
#define GAMEDATA_SERIAL_CODE_H

#include <cstdint>
#include <vector>

#include "gamedata-base.h"
#include "kzm-property.h"

struct SerialCodeItem {
  uint32_t type;
  uint32_t id;
  uint32_t param;
  uint32_t param_after;
};

class CSerialCodeGameData : public CBaseGameData {
 public:
  CSerialCodeGameData() { Initialize(); }
  void Initialize() override;
  void Finalize() override { Initialize(); }
  void Reset() override { Initialize(); }
  bool IsValid() override { return true; }

  // Reset, then "serial_name", the "item" children, "gamecoin_packet",
  // "gamecoin_block" and "result" in that order; false at the first that
  // is missing (what was read before stays).
  bool ReadSerialCode(property_node answer);

  // -1 before any whole answer; 0 accepted, else the kind of refusal.
  int32_t GetSerialResult() const { return result_; }
  const char *GetSerialName() const { return serialName_; }
  int32_t GetSerialItemCount() const { return (int32_t)items_.size(); }
  // Null outside the list.
  const SerialCodeItem *GetSerialItem(int32_t index) const;
  uint32_t GetGamecoinPacket() const { return gamecoinPacket_; }
  uint32_t GetGamecoinBlock() const { return gamecoinBlock_; }

 private:
  int32_t result_ = -1;
  char serialName_[81] = {};  // Shift-JIS
  std::vector<SerialCodeItem> items_;
  uint32_t gamecoinPacket_ = 0;
  uint32_t gamecoinBlock_ = 0;
};

#endif
