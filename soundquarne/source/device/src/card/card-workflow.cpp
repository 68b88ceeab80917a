// The card unit's reading workflow, one step a frame. A read asks the
// reader for a UID and polls for the answer; an answer without a card asks
// again, a card is fetched, formatted and converted. Failures wait in the
// error state until the reader has closed its request.
#include <cstdio>
#include <cstring>

#include "device-card-id.h"
#include "device-card-unit.h"
#include "pwio.h"

namespace {

enum {
  kCardUnit = 1,
  kUidPollLimit = 130,
  kStateAfterRead = 5,
  kStateResume = 6,
  kStatePowerOff = 8,
  kStatePowerOffWait = 9,
  kStatePowered = 10,
  kStatePowerOn = 11,
  kStatePowerOnWait = 12,
  kStateReadNext = 13,
  kLinkFinishedOk = 6,
  kLinkInitFailed = 34
};

void FormatUid(const uint8_t uid[8], char text[kCardTextSize]) {
  std::snprintf(text, kCardTextSize, "%02X%02X%02X%02X%02X%02X%02X%02X", uid[0], uid[1], uid[2], uid[3],
                uid[4], uid[5], uid[6], uid[7]);
}

// The code of a UID text, or an empty text when it does not convert.
void ConvertUid(const char *uid_text, bool felica, char code[kCardTextSize]) {
  CardIdRecord record = {};
  record.kind = felica ? kCardIdKindFelica : kCardIdKindIso15693;
  code[0] = '\0';
  if (ParseCardUid(record.uid, uid_text) != kCardIdOk || CardIdEncode(&record) != kCardIdOk) return;
  std::memcpy(code, record.code, kCardTextSize);
}

}  // namespace

CCardUnitDevice::~CCardUnitDevice() { CCardUnitDevice::Term(); }

void CCardUnitDevice::Term() {
  if (enabled_) {
    enabled_ = false;
    pw_io_end_get_status(0);
    pw_io_end(0);
  }
  CIODeviceBase::Term();
}

bool CCardUnitDevice::IsAvailable() { return pw_io_is_active_device(kCardUnit, 0); }

void CCardUnitDevice::Start() {
  if (!enabled_) return;
  pw_io_vrdq_workflow(2, kCardUnit);
  pw_io_vrdq_crypt_init(kCardUnit);
}

void CCardUnitDevice::EnterTestMode() {
  scan_flags_[1] = true;
  card_read_ = false;
  scan_flags_[0] = false;
  requests_on_ = true;
}

void CCardUnitDevice::LeaveTestMode() {
  scan_flags_[1] = false;
  card_read_ = false;
  scan_flags_[0] = false;
}

bool CCardUnitDevice::EnableCardUnit() {
  if (enable_step_ == 0) {
    pw_io_is_active2(kCardUnit, &library_status_, 0);
    if (library_status_ > 5 && library_status_ != kLinkFinishedOk) return true;
    if (library_status_ != kLinkFinishedOk) return false;
    if (!pw_io_vrdq_cardunit_init(kCardUnit)) {
      library_status_ = kLinkInitFailed;
      return true;
    }
    enable_step_ = 1;
    return false;
  }
  if (enable_step_ == 1) {
    int result = 0;
    if (!pw_io_vrdq_cardunit_init_isfinished(kCardUnit, &result)) return false;
    pw_io_begin_get_status(2, 0);
    enabled_ = true;
    reader_start_ = true;
    enable_step_ = 2;
    library_status_ = kLinkFinishedOk;
  }
  return true;
}

void CCardUnitDevice::StartRead(bool keep_reading) {
  if (!requests_on_) {
    unsupported_ = true;
    return;
  }
  unsupported_ = false;
  if (state_ == kCardStateIdle) {
    card_read_ = false;
    keep_reading_ = keep_reading;
    state_ = kStateReadNext;
  } else if (state_ == kCardStateRequest || state_ == kCardStatePoll || state_ == kCardStateFetch) {
    keep_reading_ = keep_reading;
  } else {
    request_ = keep_reading ? kRequestKeep : kRequestOnce;
  }
}

void CCardUnitDevice::ClearCard() {
  card_read_ = false;
  uid_text_[0] = '\0';
  code_text_[0] = '\0';
}

void CCardUnitDevice::ResetCardRead() {
  ClearCard();
  if (state_ != kCardStateIdle) request_ = kRequestCancel;
}

void CCardUnitDevice::PowerCycleField() {
  ClearCard();
  request_ = kRequestPowerCycle;
}

void CCardUnitDevice::Update() {
  if (!enabled_) return;
  uint16_t key_word = 0;
  uint8_t record[PW_IO_VRDQ_STATUS_SIZE] = {};
  if (state_ == kCardStateIdle && pw_io_vrdq_get_status(record, kCardUnit)) {
    key_word = static_cast<uint16_t>(record[18] | record[19] << 8);
  }
  ApplyKeyWord(key_word);
  while (Step()) {
  }
}

bool CCardUnitDevice::StepAsk() {
  if (request_ == kRequestCancel || request_ == kRequestPowerCycle) {
    ClearCard();
    scan_flags_[0] = scan_flags_[1] = false;
    state_ = kCardStateIdle;
    return false;
  }
  if (!pw_io_vrdq_req_uid(kCardUnit)) {
    read_error_ = true;
    state_ = kCardStateError;
    return false;
  }
  poll_count_ = 0;
  state_ = kCardStatePoll;
  return true;
}

bool CCardUnitDevice::StepPoll() {
  int result = 0;
  if (!pw_io_vrdq_req_uid_isfinished(kCardUnit, &result)) {
    if (++poll_count_ > kUidPollLimit) {
      read_error_ = true;
      state_ = kCardStateError;
    }
    return false;
  }
  read_error_ = false;
  if (result == PW_IO_VRDQ_CARD) {
    unsupported_ = false;
    state_ = kCardStateFetch;
    return false;
  }
  if (result == PW_IO_VRDQ_CARD_UNSUPPORTED) unsupported_ = true;
  uid_text_[0] = '\0';
  card_read_ = false;
  card_type_ = 0;
  state_ = kCardStateRequest;
  return false;
}

void CCardUnitDevice::StepFetch() {
  pw_io_vrdq_uid uid = {};
  if (!pw_io_vrdq_get_uid_felica(kCardUnit, &uid)) {
    state_ = kCardStateError;
    return;
  }
  FormatUid(uid.uid, uid_text_);
  card_type_ = uid.felica ? 2 : 1;
  ConvertUid(uid_text_, uid.felica != 0, code_text_);
  card_read_ = true;
  state_ = keep_reading_ ? static_cast<int32_t>(kCardStateRequest) : static_cast<int32_t>(kStateAfterRead);
}

void CCardUnitDevice::StepError() {
  poll_count_ = 0;
  switch (request_) {
    case kRequestOnce:
      keep_reading_ = false;
      state_ = kCardStateErrorWait;
      break;
    case kRequestKeep:
      keep_reading_ = true;
      state_ = kCardStateErrorWait;
      break;
    case kRequestCancel:
    case kRequestPowerCycle:
      ClearCard();
      state_ = kCardStateIdle;
      break;
    default:
      state_ = kCardStateErrorWait;
      break;
  }
  if (request_ != kRequestPowerCycle) request_ = kRequestNone;
}

// One state's step; true when the next state runs in the same frame.
bool CCardUnitDevice::Step() {
  int result = 0;
  switch (state_) {
    case kCardStateStart:
      if (reader_start_) state_ = kCardStateIdle;
      return false;
    case kCardStateRequest:
      state_ = kCardStateAsk;
      return true;
    case kCardStateAsk: return StepAsk();
    case kCardStatePoll: return StepPoll();
    case kCardStateFetch: StepFetch(); return false;
    case kStateAfterRead:
      scan_flags_[0] = scan_flags_[1] = false;
      state_ = kStateResume;
      return false;
    case kStateResume:
      state_ = kCardStateIdle;
      return true;
    case kCardStateIdle: {
      int request = request_;
      if (request == kRequestOnce || request == kRequestKeep) StartRead(request == kRequestKeep);
      if (request == kRequestPowerCycle) state_ = kStatePowerOff;
      if (request != kRequestNone) request_ = kRequestNone;
      return false;
    }
    case kStatePowerOff:
      pw_io_vrdq_control_power_supply(kCardUnit, 0);
      state_ = kStatePowerOffWait;
      return false;
    case kStatePowerOffWait:
      if (pw_io_vrdq_control_power_supply_isfinished(kCardUnit)) state_ = kStatePowered;
      return false;
    case kStatePowered:
      if (request_ != kRequestNone && request_ != kRequestPowerCycle) state_ = kStatePowerOn;
      return false;
    case kStatePowerOn:
      pw_io_vrdq_control_power_supply(kCardUnit, 1);
      state_ = kStatePowerOnWait;
      return false;
    case kStatePowerOnWait:
      if (pw_io_vrdq_control_power_supply_isfinished(kCardUnit)) state_ = kStateResume;
      return false;
    case kStateReadNext:
      state_ = kCardStateRequest;
      return false;
    case kCardStateError: StepError(); return false;
    case kCardStateErrorWait:
      if (pw_io_vrdq_req_uid_isfinished(kCardUnit, &result)) state_ = kCardStateRequest;
      return false;
    default: return false;
  }
}
