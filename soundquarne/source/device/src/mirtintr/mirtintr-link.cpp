// The partner board's link: started and polled by the boot thread, then
// followed every frame. A board that never answers is given up after 600
// passes and logged as a board fault; play is allowed then, so a cabinet
// without its partner board still runs.
#include <cstring>

#include "MirtINTR.h"
#include "device-mirtintr.h"
#include "kzm-log.h"
#include "kzm-thread.h"
#include "mirtintr/mirtintr-device.h"

namespace {

const char kLinkModule[] = "ZLB";
const char kModelCode[] = "D-016";
const int kPassesBeforeLook = 60;
const int kPassesBeforeGivingUp = 600;
const int kStateEntry = 1;

// Game player state 1 to 5 to the partner's state number; 0 not sent.
int PartnerState(int index) {
  static const int kStates[] = {0, 1, 5, 6, 2, 3, 0};
  if (index < 0 || index >= (int)(sizeof kStates / sizeof kStates[0])) return 0;
  return kStates[index];
}

void RegisterCallbacks() {
  RcfPlayerInfo(MirtINTRDevice::CallbackPlayerInfo);
  RcfOtherInfo(MirtINTRDevice::CallbackOtherInfo);
  RcfMachineEffects(MirtINTRDevice::CallbackMachineEffects);
  RcfRankingResult(MirtINTRDevice::CallbackRankingResult);
  RcfGameSwitch(MirtINTRDevice::CallbackGameSwitch);
  RcfCountdown(MirtINTRDevice::CallbackCountdown);
  RcfWinPrize(MirtINTRDevice::CallbackWinPrize);
  RcfMachineMode(MirtINTRDevice::CallbackMachineMode);
  RcfPrintTicket(MirtINTRDevice::CallbackPrintTicket);
  RcfAddCoin(MirtINTRDevice::CallbackAddCoin);
  RcfRecvComm(MirtINTRDevice::CallbackUpdateCommRecv);
  RcfCommFailed(MirtINTRDevice::CallbackUpdateCommReplyFailed);
  RcfCommSucceed(MirtINTRDevice::CallbackUpdateCommReplySucceed);
  RcfRecvPayout(MirtINTRDevice::CallbackVCMngRecv);
  RcfPayoutFailed(MirtINTRDevice::CallbackVCMngReplyFailed);
  RcfPayoutSucceed(MirtINTRDevice::CallbackVCMngReplySucceed);
  RcfRecvTransp(MirtINTRDevice::CallbackTranspRecv);
  RcfTranspFailed(MirtINTRDevice::CallbackTranspReplyFailed);
  RcfTranspSucceed(MirtINTRDevice::CallbackTranspReplySucceed);
  RcfDebugLog(MirtINTRDevice::CallbackDebugLog);
}

}  // namespace

MirtINTRDevice::MirtINTRDevice() { MirtSetCallbackDevice(this); }

MirtINTRDevice::~MirtINTRDevice() {
  MirtSetCallbackDevice(nullptr);
  Term();
}

bool MirtINTRDevice::Init() {
  CIODeviceBase::Init();
  transp_mutex_ = kzm_mutex_create();
  payout_mutex_ = kzm_mutex_create();
  comm_mutex_ = kzm_mutex_create();
  return transp_mutex_ > 0 && payout_mutex_ > 0 && comm_mutex_ > 0;
}

void MirtINTRDevice::Term() {
  for (int32_t *mutex : {&transp_mutex_, &payout_mutex_, &comm_mutex_}) {
    if (*mutex > 0) kzm_mutex_destroy(*mutex);
    *mutex = 0;
  }
  CIODeviceBase::Term();
}

void MirtINTRDevice::EnterTestMode() { RefreshPlayerState(kStateEntry, 0); }

int MirtINTRDevice::StartLink() {
  if (linked_) {
    link_error_ = kMirtLinkAlreadyUp;
    return kMirtLinkAlreadyUp;
  }
  if (!CreateInstance()) {
    link_error_ = kMirtLinkNoInstance;
    return kMirtLinkNoInstance;
  }
  InitModel((unsigned char *)kModelCode, (int)strlen(kModelCode));
  InitVersion(GetPartnerVersionMajor(), GetPartnerVersionMinor());
  InitPlayerCount(1);
  RegisterCallbacks();
  StartDevice();
  linked_ = in_comm_ = server_connected_ = play_allowed_ = false;
  poll_count_ = 0;
  return 0;
}

int MirtINTRDevice::PollLink() {
  if (linked_) return 0;
  ++poll_count_;
  if (poll_count_ < kPassesBeforeLook) return -1;
  if (::IsInComm()) {
    in_comm_ = true;
    server_connected_ = IsConnectServer();
    play_allowed_ = !IsPlayerForbidState(0);
    linked_ = true;
    RefreshPlayerState(kStateEntry, 0);
    return 0;
  }
  if (poll_count_ < kPassesBeforeGivingUp) return -1;
  ReleaseInstance();
  play_allowed_ = true;
  link_error_ = kMirtLinkSilent;
  log_warning(kLinkModule, "partner board fault: nothing valid on any port in %d passes (link error %d)",
              kPassesBeforeGivingUp, kMirtLinkSilent);
  return 1;
}

void MirtINTRDevice::FollowLink() {
  in_comm_ = ::IsInComm();
  server_connected_ = in_comm_ && IsConnectServer();
  play_allowed_ = in_comm_ && !IsPlayerForbidState(0);
}

void MirtINTRDevice::Update() {
  if (!linked_) return;
  FollowLink();
  MoveTranspItems();
  MovePayoutItems();
  MoveCommItems();
}

int64_t MirtINTRDevice::GetServerTime() { return GetGMT(); }

const char *MirtINTRDevice::GetModelCode() { return kModelCode; }

void MirtINTRDevice::SendCoinSignal(int count) {
  if (Connected()) ::SendCoinSignal(0, count, 1);
}

void MirtINTRDevice::SendCoinSignal2() {
  if (Connected()) ::SendCoinSignal(0, 1, 4);
}

void MirtINTRDevice::RefreshPlayerState(int index, int position) {
  int state = PartnerState(index);
  if (linked_ && position >= 0 && position <= 3 && state != 0) ::RefreshPlayerState(position, state);
}

void MirtINTRDevice::SendFaultCode(const char *text) {
  if (Connected() && text) ::SendFaultCode((unsigned char *)text, (int)strlen(text));
}

bool MirtINTRDevice::GetQRCodeUrl(char *buffer, int *length) {
  if (!linked_ || !buffer || !length) return false;
  qr_length_ = GetQRcodeLen(0);
  if (qr_length_ <= 0) return false;
  // The library writes the whole URL; a longer one than the field holds
  // goes through a buffer of its size.
  unsigned char url[1024] = {};
  if (qr_length_ >= (int)sizeof url) return false;
  GetQRcodeURL(0, url);
  memset(qr_url_, 0, sizeof qr_url_);
  int copied = qr_length_ < kMirtQrUrlSize ? qr_length_ : kMirtQrUrlSize;
  memcpy(qr_url_, url, copied);
  memcpy(buffer, qr_url_, copied);
  *length = copied;
  return true;
}
