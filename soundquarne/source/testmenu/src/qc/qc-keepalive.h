// What the credit library's network keep-alive test found of the router,
// the centre and the server.
#ifndef TESTMENU_QC_QC_KEEPALIVE_H
#define TESTMENU_QC_QC_KEEPALIVE_H

#include <cstdint>

#include "wbq.h"

enum {
  kQcKeepAliveTargets = WBQ_KEEPALIVE_TARGETS,  // ROUTER, CENTER, SERVER
  kQcKeepAliveRecord = WBQ_KEEPALIVE_RECORD_SIZE,  // connected byte at 0, sent at 24, received at 28
  kQcKeepAliveSize = WBQ_KEEPALIVE_RESULT_SIZE
};

// What a result says of one target (0 ROUTER, 1 CENTER, 2 SERVER).
struct QcKeepAliveTarget {
  bool connected;
  int32_t sent, received;
};
QcKeepAliveTarget ReadQcKeepAliveTarget(const uint8_t buffer[kQcKeepAliveSize], int32_t target);
// Every target connected.
bool IsQcKeepAliveConnected(const uint8_t buffer[kQcKeepAliveSize]);

// part of whole in percent, 0 for a whole of 0. The board's counts may
// come from outside (the keep-alive result) and be anything: the product
// is taken in 64 bits.
int32_t QcPercent(int32_t part, int32_t whole);
// The board's line of one target: "ROUTER : received / sent(percent%)".
enum { kQcKeepAliveLineSize = 64 };
void FormatQcKeepAliveLine(const uint8_t buffer[kQcKeepAliveSize], int32_t target,
                           char out[kQcKeepAliveLineSize]);

// Starts a fresh test, its counts from zero, once no test is under way:
// the library refuses a request while one runs (one left running by a
// menu just left, say), and a silent target holds one for a while. False
// while the running test is still waited out; the caller polls again on a
// later frame.
bool RestartKeepAliveTestWhenIdle();

#endif
