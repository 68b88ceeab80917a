// A growing block of bytes written in one byte order, with values placed
// at fixed offsets for headers and appended for the arrays after them.
#ifndef KZM_NGPPACK_BYTES_H
#define KZM_NGPPACK_BYTES_H

#include <cstdint>
#include <cstring>
#include <vector>

#include "ngppack.h"

namespace ngppack {

class Bytes {
 public:
  explicit Bytes(Order order) : order_(order) {}

  size_t size() const { return data_.size(); }
  std::vector<uint8_t> &data() { return data_; }

  void zeros(size_t n) { data_.resize(data_.size() + n, 0); }
  void align(size_t unit) { zeros((unit - data_.size() % unit) % unit); }
  void raw(const void *p, size_t n) {
    const uint8_t *b = static_cast<const uint8_t *>(p);
    data_.insert(data_.end(), b, b + n);
  }
  void u8(uint8_t v) { data_.push_back(v); }
  void u16(uint16_t v) { put(data_.size(), v, 2, true); }
  void u32(uint32_t v) { put(data_.size(), v, 4, true); }
  void f32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    u32(bits);
  }
  void u8_at(size_t at, uint8_t v) { fit(at + 1), data_[at] = v; }
  void u16_at(size_t at, uint16_t v) { put(at, v, 2, false); }
  void u32_at(size_t at, uint32_t v) { put(at, v, 4, false); }
  void f32_at(size_t at, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    u32_at(at, bits);
  }

 private:
  void fit(size_t end) {
    if (data_.size() < end) data_.resize(end, 0);
  }
  void put(size_t at, uint32_t v, int n, bool append) {
    if (append) zeros(n);
    fit(at + n);
    for (int i = 0; i < n; ++i) {
      int shift = order_ == Order::Native ? 8 * i : 8 * (n - 1 - i);
      data_[at + i] = (uint8_t)(v >> shift);
    }
  }

  Order order_;
  std::vector<uint8_t> data_;
};

}  // namespace ngppack

#endif
