// The game's side of the three server channels: a request takes a free
// slot and waits there for its reply; the game polls and takes the reply
// from the main thread, then frees the slot.
#include <cstring>

#include "MirtINTR.h"
#include "device-mirtintr.h"

int64_t MirtINTRDevice::SendTranspRequest(int channel, const uint8_t *data) {
  if (!Connected() || !data) return -1;
  for (MirtTranspSlot &slot : transp_slots_) {
    if (slot.state != kTranspFree) continue;
    memset(&slot, 0, sizeof slot);
    // The transparent requests are four bytes.
    int64_t sequence = SendTransp((unsigned char *)data, 4);
    if (sequence <= 0) return -1;
    slot.sequence = sequence;
    slot.channel = channel;
    slot.state = kTranspWaiting;
    return sequence;
  }
  return -1;
}

MirtTranspSlot *MirtINTRDevice::FindTransp(int channel) {
  for (MirtTranspSlot &slot : transp_slots_) {
    if (slot.channel == channel && slot.state != kTranspFree) return &slot;
  }
  return nullptr;
}

int MirtINTRDevice::GetTranspState(int channel) {
  MirtTranspSlot *slot = Connected() ? FindTransp(channel) : nullptr;
  return slot ? slot->state : -1;
}

bool MirtINTRDevice::TakeTranspData(int channel, uint8_t *buffer, int *length) {
  MirtTranspSlot *slot = Connected() && buffer && length ? FindTransp(channel) : nullptr;
  if (!slot || slot->state != kTranspAnswered) return false;
  memcpy(buffer, slot->data, slot->length);
  *length = slot->length;
  return true;
}

void MirtINTRDevice::ClearTranspChannel(int channel) {
  for (MirtTranspSlot &slot : transp_slots_) {
    if (slot.channel == channel && slot.state != kTranspFree) memset(&slot, 0, sizeof slot);
  }
}

MirtPayoutSlot *MirtINTRDevice::FindPayout(int64_t sequence) {
  if (sequence == 0) return nullptr;
  for (MirtPayoutSlot &slot : payout_slots_) {
    if (slot.sequence == sequence) return &slot;
  }
  return nullptr;
}

int64_t MirtINTRDevice::SendPayoutRequest(const uint8_t *data, int length) {
  if (!Connected() || !data || length <= 0) return -1;
  for (MirtPayoutSlot &slot : payout_slots_) {
    if (slot.sequence != 0) continue;
    memset(&slot, 0, sizeof slot);
    int64_t sequence = SendPayout((unsigned char *)data, length);
    if (sequence <= 0) return -1;
    slot.sequence = sequence;
    slot.channel = length >= 2 ? data[1] : 0;
    return sequence;
  }
  return -1;
}

bool MirtINTRDevice::IsPayoutAnswered(int64_t sequence) {
  MirtPayoutSlot *slot = Connected() ? FindPayout(sequence) : nullptr;
  return slot && slot->answered;
}

bool MirtINTRDevice::TakePayoutData(int64_t sequence, uint8_t *buffer, int *length) {
  MirtPayoutSlot *slot = Connected() && buffer && length ? FindPayout(sequence) : nullptr;
  if (!slot || !slot->answered || slot->failed) return false;
  memcpy(buffer, slot->data, slot->length);
  *length = slot->length;
  return true;
}

void MirtINTRDevice::ClearPayout(int64_t sequence) {
  MirtPayoutSlot *slot = FindPayout(sequence);
  if (slot) memset(slot, 0, sizeof *slot);
}

MirtCommSlot *MirtINTRDevice::FindComm(int64_t sequence) {
  if (sequence == 0) return nullptr;
  for (MirtCommSlot &slot : comm_slots_) {
    if (slot.sequence == sequence) return &slot;
  }
  return nullptr;
}

int64_t MirtINTRDevice::SendCommRequest(const uint8_t *data, int length) {
  if (!Connected() || !data || length <= 0) return -1;
  for (MirtCommSlot &slot : comm_slots_) {
    if (slot.sequence != 0) continue;
    memset(&slot, 0, sizeof slot);
    int64_t sequence = SendComm((unsigned char *)data, length);
    if (sequence <= 0) return -1;
    slot.sequence = sequence;
    return sequence;
  }
  return -1;
}

bool MirtINTRDevice::IsCommAnswered(int64_t sequence) {
  MirtCommSlot *slot = Connected() ? FindComm(sequence) : nullptr;
  return slot && slot->answered;
}

bool MirtINTRDevice::TakeCommData(int64_t sequence, uint8_t *buffer, int *length) {
  MirtCommSlot *slot = Connected() && buffer && length ? FindComm(sequence) : nullptr;
  if (!slot || !slot->answered || slot->failed) return false;
  memcpy(buffer, slot->data, slot->length);
  *length = slot->length;
  return true;
}

void MirtINTRDevice::ClearComm(int64_t sequence) {
  MirtCommSlot *slot = FindComm(sequence);
  if (slot) memset(slot, 0, sizeof *slot);
}

int64_t MirtINTRDevice::TakeUnsolicitedComm(uint8_t *buffer, int *length) {
  if (!Connected() || !buffer || !length) return 0;
  for (MirtCommSlot &slot : comm_slots_) {
    if (slot.sequence < 0 && slot.answered && !slot.failed) {
      memcpy(buffer, slot.data, slot.length);
      *length = slot.length;
      return slot.sequence;
    }
  }
  return 0;
}
