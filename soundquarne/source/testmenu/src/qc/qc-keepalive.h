// The network keep-alive test of the QC board: a request that probes the
// router, the centre and the server, and a wait that hands back the
// result. Until the credit library offers the test, no test runs: the wait
// answers that there is none and the request does nothing, so the board
// counts every sample as disconnected.
#ifndef TESTMENU_QC_QC_KEEPALIVE_H
#define TESTMENU_QC_QC_KEEPALIVE_H

#include <cstdint>

enum {
  kQcKeepAliveTargets = 3,     // ROUTER, CENTER, SERVER
  kQcKeepAliveRecord = 40,     // connected byte at 0, sent at 24, received at 28
  kQcKeepAliveSize = 120,
  kQcKeepAliveReady = 0,  // a new result is in the buffer
  kQcKeepAliveNone = 1,   // no test was started
  kQcKeepAliveBusy = 2    // the test is still under way
};

// What a result says of one target (0 ROUTER, 1 CENTER, 2 SERVER).
struct QcKeepAliveTarget {
  bool connected;
  int32_t sent, received;
};
QcKeepAliveTarget ReadQcKeepAliveTarget(const uint8_t buffer[kQcKeepAliveSize], int32_t target);
// Every target connected.
bool IsQcKeepAliveConnected(const uint8_t buffer[kQcKeepAliveSize]);

// One of the three answers above; the buffer is filled with the first.
int32_t QcKeepAliveWait(uint8_t buffer[kQcKeepAliveSize]);
// Starts a test; mode 1 starts over.
void QcKeepAliveRequest(int32_t mode);

#endif
