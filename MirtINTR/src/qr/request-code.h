// QR texts of the player positions (112): asked of the board once per
// link-up, repeated until answered, kept with their encoded modules.
#ifndef MIRT_REQUEST_CODE_H
#define MIRT_REQUEST_CODE_H

#include "senders/sender.h"

namespace mirt {

class CSDT_RequestCode : public CSendDataTp {
 public:
  CSDT_RequestCode(SerialLink &link, DeviceDataStore &store);
  void QueueRequests();

 protected:
  std::vector<uint8_t> Frame(const SendEntry &entry) const override;
  void OnAnswerOk(const FrameView &frame) override;
  void OnAnswerRefused(const FrameView &frame) override;
};

// The symbol of `text` as width × width bytes, bottom row first, 0x00 for a
// dark module and 0xFF for a light one; empty when it cannot be encoded.
std::vector<uint8_t> EncodeQrModules(const uint8_t *text, int length);

}  // namespace mirt

#endif
