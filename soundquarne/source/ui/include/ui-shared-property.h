// A property document shared among copies of its holder: the document and
// the work area it lives in go when the last copy goes. The count is
// changed atomically, so copies may live on different threads; the
// document itself is not guarded.
#ifndef UI_SHARED_PROPERTY_H
#define UI_SHARED_PROPERTY_H

#include <cstdint>
#include <memory>
#include <vector>

#include "kzm-property.h"

constexpr uint32_t kSharedPropertyFlags = 23;

class shared_property_desc {
 public:
  // The owned part: the document (null when none could be made) and its
  // zero-filled work area of 64-bit words.
  struct Data {
    property handle = nullptr;
    std::vector<uint64_t> area;
    Data() = default;
    Data(const Data &) = delete;
    Data &operator=(const Data &) = delete;
    ~Data();
  };

  shared_property_desc() = default;

  // An empty document in a work area of size / 8 words.
  static shared_property_desc Create(uint32_t size);
  // The file read into a work area of size / 8 words with the flags; the
  // holder is not empty even when the file cannot be read.
  static shared_property_desc Read(const char *path, uint32_t flags, uint32_t size);

  bool IsValid() const { return data_ != nullptr && data_->handle != nullptr; }
  // Null when the holder is empty.
  property Get() const { return data_ != nullptr ? data_->handle : nullptr; }
  bool IsEmpty() const { return data_ == nullptr; }
  // The usable bytes of the work area; 0 when empty.
  size_t AreaBytes() const { return data_ != nullptr ? data_->area.size() * sizeof(uint64_t) : 0; }

 private:
  explicit shared_property_desc(std::shared_ptr<Data> data) : data_(std::move(data)) {}
  static std::shared_ptr<Data> NewData(uint32_t size);

  std::shared_ptr<Data> data_;
};

#endif
