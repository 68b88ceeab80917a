// The partner operator's board: the game's side of the partner library.
// The boot thread brings the link up (StartLink, then PollLink once a pass);
// from then on Update follows the link every frame and moves what the
// library's threads delivered on the three server channels into slot
// tables that the game polls from the main thread. Every operation is a
// no-op or answers -1, false or 0 while the link is down, the board has no
// server connection, or a buffer is null.
#ifndef DEVICE_MIRTINTR_H
#define DEVICE_MIRTINTR_H

#include <atomic>
#include <cstdint>

#include "device-base.h"

enum {
  kMirtSlotCount = 32,
  kMirtTranspDataSize = 1024,
  kMirtPayoutDataSize = 64,
  kMirtCommDataSize = 256,
  kMirtQrUrlSize = 134
};

// Why the link failed.
enum { kMirtLinkAlreadyUp = 1, kMirtLinkNoInstance = 2, kMirtLinkSilent = 3 };

// Transparent slot states.
enum { kTranspFree = 0, kTranspWaiting = 1, kTranspAnswered = 2 };

struct MirtTranspSlot {
  int64_t sequence;
  int channel;
  int state;
  int length;
  uint8_t data[kMirtTranspDataSize];
};

struct MirtPayoutSlot {
  int64_t sequence;
  uint8_t channel, answered, failed;
  int length;
  uint8_t data[kMirtPayoutDataSize];
};

struct MirtCommSlot {
  int64_t sequence;
  uint8_t answered, failed;
  int length;
  uint8_t data[kMirtCommDataSize];
};

class MirtINTRDevice : public CIODeviceBase {
 public:
  MirtINTRDevice();
  ~MirtINTRDevice() override;

  // Creates the three channel mutexes; false when one cannot be made.
  bool Init() override;
  void Term() override;
  void Update() override;
  // Sends player state 1 for position 0.
  void EnterTestMode() override;

  // 0 started, 1 already linked, 2 the library object cannot be made.
  int StartLink();
  // 0 linked, -1 still waiting, 1 the board stayed silent (released).
  int PollLink();
  int GetLinkError() const { return link_error_; }
  bool IsLinked() const { return linked_; }
  bool IsInComm() const { return in_comm_; }
  bool IsServerConnected() const { return server_connected_; }
  bool IsPlayAllowed() const { return play_allowed_; }
  int64_t GetServerTime();
  // The cabinet's model code, which the partner server's requests are
  // signed with.
  static const char *GetModelCode();

  void SendCoinSignal(int count);
  // One service credit.
  void SendCoinSignal2();
  // index: the game's player state 1 to 5; position: 0 to 3.
  void RefreshPlayerState(int index, int position);
  void SendFaultCode(const char *text);
  bool GetQRCodeUrl(char *buffer, int *length);
  // The length the library reported at the last GetQRCodeUrl, before the
  // copy was cut to kMirtQrUrlSize.
  int GetReportedQRCodeLength() const { return qr_length_; }

  int64_t SendTranspRequest(int channel, const uint8_t *data);
  int GetTranspState(int channel);
  bool TakeTranspData(int channel, uint8_t *buffer, int *length);
  void ClearTranspChannel(int channel);

  int64_t SendPayoutRequest(const uint8_t *data, int length);
  bool IsPayoutAnswered(int64_t sequence);
  bool TakePayoutData(int64_t sequence, uint8_t *buffer, int *length);
  void ClearPayout(int64_t sequence);

  int64_t SendCommRequest(const uint8_t *data, int length);
  bool IsCommAnswered(int64_t sequence);
  bool TakeCommData(int64_t sequence, uint8_t *buffer, int *length);
  void ClearComm(int64_t sequence);
  // The first answered unsolicited comm item: its sequence number (negative),
  // or 0 when none waits.
  int64_t TakeUnsolicitedComm(uint8_t *buffer, int *length);

  // The library's callbacks; each runs on a library thread.
  static void CallbackPlayerInfo(int v1, unsigned v2, unsigned v3, unsigned char *data, int size);
  static void CallbackOtherInfo(unsigned v1, unsigned v2, unsigned char *data, int size);
  static void CallbackMachineEffects(int v1, int v2, int v3, int v4);
  static void CallbackRankingResult(int v1, int v2, int v3, int v4);
  static void CallbackGameSwitch(int v1, int v2, int v3);
  static void CallbackCountdown(int v1, int v2, int v3);
  static void CallbackWinPrize(int v1, int v2, int v3);
  static void CallbackMachineMode(int pos, int val);
  static void CallbackPrintTicket(int pos, int val);
  static void CallbackAddCoin(int pos, int val);
  static void CallbackUpdateCommRecv(unsigned char *data, int size);
  static void CallbackUpdateCommReplyFailed(int64_t seq, unsigned char *data, int size);
  static void CallbackUpdateCommReplySucceed(int64_t seq, unsigned char *data, int size);
  static void CallbackVCMngRecv(unsigned char *data, int size);
  static void CallbackVCMngReplyFailed(int64_t seq, unsigned char *data, int size);
  static void CallbackVCMngReplySucceed(int64_t seq, unsigned char *data, int size);
  static void CallbackTranspRecv(unsigned char *data, int size);
  static void CallbackTranspReplyFailed(int64_t seq, unsigned char *data, int size);
  static void CallbackTranspReplySucceed(int64_t seq, unsigned char *data, int size);
  static void CallbackDebugLog(const char *text, int length);

 private:
  bool Connected() const { return linked_ && server_connected_; }
  void FollowLink();
  void StoreTransp(int64_t sequence, bool ok, const uint8_t *data, int size);
  void StorePayout(int64_t sequence, bool ok, const uint8_t *data, int size);
  void StoreComm(int64_t sequence, bool ok, const uint8_t *data, int size);
  void MoveTranspItems();
  void MovePayoutItems();
  void MoveCommItems();
  MirtPayoutSlot *FindPayout(int64_t sequence);
  MirtCommSlot *FindComm(int64_t sequence);
  MirtTranspSlot *FindTransp(int channel);

  // The boot thread links while the main loop already updates.
  std::atomic<bool> linked_{false};
  std::atomic<bool> in_comm_{false};
  std::atomic<bool> server_connected_{false};
  std::atomic<bool> play_allowed_{false};
  std::atomic<int> link_error_{0};
  int poll_count_ = 0;
  char qr_url_[kMirtQrUrlSize] = {};
  int qr_length_ = 0;

  MirtTranspSlot transp_slots_[kMirtSlotCount] = {};
  MirtTranspSlot transp_incoming_[kMirtSlotCount] = {};
  int transp_incoming_count_ = 0;
  MirtPayoutSlot payout_slots_[kMirtSlotCount] = {};
  MirtPayoutSlot payout_incoming_[kMirtSlotCount] = {};
  int payout_incoming_count_ = 0;
  MirtCommSlot comm_slots_[kMirtSlotCount] = {};
  MirtCommSlot comm_incoming_[kMirtSlotCount] = {};
  int comm_incoming_count_ = 0;
  int64_t transp_received_ = 0;
  int64_t comm_received_ = 0;
  int32_t transp_mutex_ = 0, payout_mutex_ = 0, comm_mutex_ = 0;
};

// The partner interface version read at start-up.
int GetPartnerVersionMajor();
int GetPartnerVersionMinor();

#endif
