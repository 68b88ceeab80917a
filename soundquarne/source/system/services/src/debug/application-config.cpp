// CApplicationConfig: named settings kept as text, read as numbers on
// demand; a value that does not read as a number gives the fallback.
#include <cerrno>
#include <cstdlib>

#include "app-debug-config.h"

// The whole stored text must be a number. Base 0 lets the prefix choose the notation, so "0x10"
// gives 16 and "010" gives 8, while "12a" gives the fallback.
int32_t CApplicationConfig::GetInt(const char *name, int32_t fallback) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto found = values_.find(name ? name : "");
  if (found == values_.end()) return fallback;
  errno = 0;
  char *end = nullptr;
  long value = std::strtol(found->second.c_str(), &end, 0);
  // strtol reports overflow only through errno, hence the reset before the call; the range test
  // matters where long is wider than 32 bits.
  if (errno || end == found->second.c_str() || *end || value < INT32_MIN || value > INT32_MAX)
    return fallback;
  return (int32_t)value;
}

std::string CApplicationConfig::GetString(const char *name) const {
  std::lock_guard<std::mutex> guard(lock_);
  auto found = values_.find(name ? name : "");
  return found == values_.end() ? std::string() : found->second;
}

// Takes no lock here because SetString locks the same non-recursive mutex.
void CApplicationConfig::SetInt(const char *name, int32_t value) {
  SetString(name, std::to_string(value).c_str());
}

void CApplicationConfig::SetString(const char *name, const char *value) {
  std::lock_guard<std::mutex> guard(lock_);
  // A null name shares the entry of the empty name.
  values_[name ? name : ""] = value ? value : "";
}

void CApplicationConfig::Clear() {
  std::lock_guard<std::mutex> guard(lock_);
  values_.clear();
}

CApplicationConfig &GetApplicationConfig() {
  static CApplicationConfig config;
  return config;
}
