// The base device: two flags and the neutral answer in every slot.
#include "device-base.h"

CIODeviceBase::~CIODeviceBase() { CIODeviceBase::Term(); }

bool CIODeviceBase::Init() {
  initialized_ = true;
  return true;
}

void CIODeviceBase::Term() {
  initialized_ = false;
  available_ = false;
}

bool CIODeviceBase::IsAvailable() { return available_; }

bool CIODeviceBase::IsInitialized() { return initialized_; }

void CIODeviceBase::SetAvailable(bool available) { available_ = available; }
