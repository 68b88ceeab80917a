// CInputPassword: the ten-key PIN entry.
#include <cstring>

#include "device-input.h"
#include "testmenu-widgets.h"

void CInputPassword::Release() {
  entry_.reset();
  confirmation_.reset();
  length_ = 0;
}

bool CInputPassword::Setup(int32_t max_length) {
  Release();
  if (max_length <= 0) return false;
  entry_ = std::make_unique<char[]>((size_t)max_length + 1);
  confirmation_ = std::make_unique<char[]>((size_t)max_length + 1);
  max_length_ = max_length;
  SetVisible(false);
  return true;
}

bool CInputPassword::Update() {
  if (!CMenuComponentBase::Update() || !entry_) return false;
  int32_t key = GetPressedKey(false);
  if (key == kKeyBlank) {
    std::memset(entry_.get(), 0, (size_t)max_length_ + 1);
    length_ = 0;
    return true;
  }
  if (key > kKeyBlank || length_ >= max_length_) return true;
  if (key == kKeyDoubleZero) {
    if (max_length_ - length_ < 2) return true;
    entry_[length_++] = '0';
    entry_[length_++] = '0';
    return true;
  }
  entry_[length_++] = (char)('0' + key);
  return true;
}

void CInputPassword::StoreAndClear() {
  if (!entry_) return;
  std::memcpy(confirmation_.get(), entry_.get(), (size_t)max_length_ + 1);
  std::memset(entry_.get(), 0, (size_t)max_length_ + 1);
  length_ = 0;
}

bool CInputPassword::Matches() const {
  return entry_ && confirmation_ &&
         std::strncmp(entry_.get(), confirmation_.get(), (size_t)max_length_ + 1) == 0;
}
