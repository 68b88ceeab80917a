// The partner library's callbacks. Each runs on a library thread: it
// registers that thread with the platform, logs its event, and the
// channel callbacks store an incoming item under the channel's mutex for
// the main thread's Update. Binary data is logged as its size and at most
// its first 32 bytes in hexadecimal.
#include <atomic>
#include <cstdio>
#include <cstring>

#include "device-mirtintr.h"
#include "kzm-log.h"
#include "kzm-thread.h"
#include "mirtintr/mirtintr-device.h"

namespace {

const char kCallbackModule[] = "ZLB";
const int kLoggedBytes = 32;

std::atomic<MirtINTRDevice *> g_callback_device{nullptr};

struct HexText {
  char text[kLoggedBytes * 2 + 1];
};

HexText DataHex(const unsigned char *data, int size) {
  HexText hex = {};
  int shown = data && size > 0 ? (size < kLoggedBytes ? size : kLoggedBytes) : 0;
  for (int i = 0; i < shown; ++i) snprintf(hex.text + 2 * i, 3, "%02x", data[i]);
  return hex;
}

}  // namespace

void MirtSetCallbackDevice(MirtINTRDevice *device) { g_callback_device = device; }

void MirtINTRDevice::CallbackPlayerInfo(int v1, unsigned v2, unsigned v3, unsigned char *data,
                                        int size) {
  kzm_thread_attach();
  log_misc(kCallbackModule, "CB %s , v1:%d v2:%d v3:%d data:%s size:%d",
           "MirtINTRDevice::CallbackPlayerInfo", v1, (int)v2, (int)v3, DataHex(data, size).text,
           size);
}

void MirtINTRDevice::CallbackOtherInfo(unsigned v1, unsigned v2, unsigned char *data, int size) {
  kzm_thread_attach();
  log_misc(kCallbackModule, "CB %s , v1:%d v2:%d data:%s size:%d",
           "MirtINTRDevice::CallbackOtherInfo", (int)v1, (int)v2, DataHex(data, size).text, size);
}

void MirtINTRDevice::CallbackMachineEffects(int v1, int v2, int v3, int v4) {
  kzm_thread_attach();
  log_misc(kCallbackModule, "CB %s , v1:%d v2:%d v3:%d v4:%d",
           "MirtINTRDevice::CallbackMachineEffects", v1, v2, v3, v4);
}

void MirtINTRDevice::CallbackRankingResult(int v1, int v2, int v3, int v4) {
  kzm_thread_attach();
  log_misc(kCallbackModule, "CB %s , v1:%d v2:%d v3:%d v4:%d",
           "MirtINTRDevice::CallbackRankingResult", v1, v2, v3, v4);
}

void MirtINTRDevice::CallbackGameSwitch(int v1, int v2, int v3) {
  kzm_thread_attach();
  log_misc(kCallbackModule, "CB %s , v1:%d v2:%d v3:%d", "MirtINTRDevice::CallbackGameSwitch", v1,
           v2, v3);
}

void MirtINTRDevice::CallbackCountdown(int v1, int v2, int v3) {
  kzm_thread_attach();
  log_misc(kCallbackModule, "CB %s , v1:%d v2:%d v3:%d", "MirtINTRDevice::CallbackCountdown", v1,
           v2, v3);
}

void MirtINTRDevice::CallbackWinPrize(int v1, int v2, int v3) {
  kzm_thread_attach();
  log_misc(kCallbackModule, "CB %s , v1:%d v2:%d v3:%d", "MirtINTRDevice::CallbackWinPrize", v1, v2,
           v3);
}

void MirtINTRDevice::CallbackMachineMode(int pos, int val) {
  kzm_thread_attach();
  log_misc(kCallbackModule, "CB %s , pos:%d val:%d", "MirtINTRDevice::CallbackMachineMode", pos,
           val);
}

void MirtINTRDevice::CallbackPrintTicket(int pos, int val) {
  kzm_thread_attach();
  log_misc(kCallbackModule, "CB %s , pos:%d val:%d", "MirtINTRDevice::CallbackPrintTicket", pos,
           val);
}

void MirtINTRDevice::CallbackAddCoin(int pos, int val) {
  kzm_thread_attach();
  log_misc(kCallbackModule, "CB %s , pos:%d val:%d", "MirtINTRDevice::CallbackAddCoin", pos, val);
}

void MirtINTRDevice::CallbackUpdateCommRecv(unsigned char *data, int size) {
  kzm_thread_attach();
  log_misc(kCallbackModule, "CB %s , size:%d", "MirtINTRDevice::CallbackUpdateCommRecv", size);
  MirtINTRDevice *device = g_callback_device;
  if (device) device->StoreComm(0, true, data, size);
}

void MirtINTRDevice::CallbackUpdateCommReplyFailed(int64_t seq, unsigned char *data, int size) {
  kzm_thread_attach();
  log_misc(kCallbackModule, "CB %s , seqId:%ld size:%d",
           "MirtINTRDevice::CallbackUpdateCommReplyFailed", (long)seq, size);
  MirtINTRDevice *device = g_callback_device;
  if (device) device->StoreComm(seq, false, data, size);
}

void MirtINTRDevice::CallbackUpdateCommReplySucceed(int64_t seq, unsigned char *data, int size) {
  kzm_thread_attach();
  log_misc(kCallbackModule, "CB %s , seqId:%ld size:%d",
           "MirtINTRDevice::CallbackUpdateCommReplySucceed", (long)seq, size);
  MirtINTRDevice *device = g_callback_device;
  if (device) device->StoreComm(seq, true, data, size);
}

void MirtINTRDevice::CallbackVCMngRecv(unsigned char *, int size) {
  kzm_thread_attach();
  log_misc(kCallbackModule, "CB %s , size:%d", "MirtINTRDevice::CallbackVCMngRecv", size);
}

void MirtINTRDevice::CallbackVCMngReplyFailed(int64_t seq, unsigned char *data, int size) {
  kzm_thread_attach();
  log_misc(kCallbackModule, "CB %s , seqId:%ld size:%d", "MirtINTRDevice::CallbackVCMngReplyFailed",
           (long)seq, size);
  MirtINTRDevice *device = g_callback_device;
  if (device) device->StorePayout(seq, false, data, size);
}

void MirtINTRDevice::CallbackVCMngReplySucceed(int64_t seq, unsigned char *data, int size) {
  kzm_thread_attach();
  log_misc(kCallbackModule, "CB %s , seqId:%ld size:%d",
           "MirtINTRDevice::CallbackVCMngReplySucceed", (long)seq, size);
  MirtINTRDevice *device = g_callback_device;
  if (device) device->StorePayout(seq, true, data, size);
}

void MirtINTRDevice::CallbackTranspRecv(unsigned char *data, int size) {
  kzm_thread_attach();
  log_misc(kCallbackModule, "CB %s , size:%d", "MirtINTRDevice::CallbackTranspRecv", size);
  MirtINTRDevice *device = g_callback_device;
  if (device) device->StoreTransp(0, true, data, size);
}

void MirtINTRDevice::CallbackTranspReplyFailed(int64_t seq, unsigned char *data, int size) {
  kzm_thread_attach();
  log_misc(kCallbackModule, "CB %s , seqId:%ld size:%d",
           "MirtINTRDevice::CallbackTranspReplyFailed", (long)seq, size);
  MirtINTRDevice *device = g_callback_device;
  if (device) device->StoreTransp(seq, false, data, size);
}

void MirtINTRDevice::CallbackTranspReplySucceed(int64_t seq, unsigned char *data, int size) {
  kzm_thread_attach();
  log_misc(kCallbackModule, "CB %s , seqId:%ld size:%d",
           "MirtINTRDevice::CallbackTranspReplySucceed", (long)seq, size);
  MirtINTRDevice *device = g_callback_device;
  if (device) device->StoreTransp(seq, true, data, size);
}

// The library's lines are hex dumps of every frame, left out of the log;
// its link error counts ("LE:", already rate-limited) are the board's
// fault and go in.
void MirtINTRDevice::CallbackDebugLog(const char *text, int length) {
  kzm_thread_attach();
  if (!text || length < 3 || std::strncmp(text, "LE:", 3) != 0) return;
  log_warning(kCallbackModule, "partner board link errors:%.*s", length - 3, text + 3);
}
