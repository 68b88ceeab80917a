// Shared helpers of the checksum, cipher and digest tests.
#ifndef KZM_TESTS_CRYPTO_FIXTURE_H
#define KZM_TESTS_CRYPTO_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "boot/desc-fixture.h"
#include "heap/global-heap.h"
#include "kzm-heap.h"

using Bytes = std::vector<uint8_t>;

// Takes digits in pairs, so an odd last digit is dropped: "abc" gives one byte, 0xab. Text that is
// not hex makes std::stoul throw.
inline Bytes from_hex(const std::string &hex) {
  Bytes out;
  for (size_t n = 0; n + 1 < hex.size(); n += 2) out.push_back((uint8_t)std::stoul(hex.substr(n, 2), nullptr, 16));
  return out;
}

// Gives lower-case digits, so expected strings must be lower case too.
inline std::string to_hex(const uint8_t *data, size_t size) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (size_t n = 0; n < size; ++n) {
    out += kDigits[data[n] >> 4];
    out += kDigits[data[n] & 15];
  }
  return out;
}
inline std::string to_hex(const Bytes &data) { return to_hex(data.data(), data.size()); }

inline Bytes random_bytes(std::mt19937 &rng, size_t size) {
  Bytes out(size);
  // Keeps the low 8 bits of one draw per byte, so a changed size shifts all later random data.
  for (auto &b : out) b = (uint8_t)rng();
  return out;
}

// Contexts come from the global heap.
class HeapTest : public ::testing::Test {
 protected:
  // Declared before heap_, so it is destroyed after it.
  LogCapture log_;
  GlobalHeap heap_{0x100000, GlobalHeap::kConventional};
};

#endif
