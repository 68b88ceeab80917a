// The partner device linked to a running board simulator, as the device
// boot walks it: the link polled up, then the board's server connection.
#ifndef PARTNER_TESTS_BOARD_LINK_H
#define PARTNER_TESTS_BOARD_LINK_H

#include "board-sim-client.h"
#include "device-mirtintr.h"
#include "kzm-thread.h"

namespace partner_test {

// False when the board did not link or its server did not connect.
inline bool LinkBoard(MirtINTRDevice *device) {
  if (!device->Init() || device->StartLink() != 0) return false;
  int linked = -1;
  for (int pass = 0; pass < 6000 && linked == -1; ++pass) {
    linked = device->PollLink();
    if (linked == -1) kzm_thread_delay(16);
  }
  return linked == 0 && mirt_test::WaitFor([&] {
           device->Update();
           return device->IsServerConnected();
         });
}

}  // namespace partner_test

#endif
