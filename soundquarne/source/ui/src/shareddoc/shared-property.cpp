// The shared document holder. Copying and moving are the shared pointer's;
// only making and releasing the document are written out here.
#include "ui-shared-property.h"

shared_property_desc::Data::~Data() {
  // A holder whose read failed owns no document, only its area.
  if (handle != nullptr) property_destroy(handle);
}

std::shared_ptr<shared_property_desc::Data> shared_property_desc::NewData(uint32_t size) {
  auto data = std::make_shared<Data>();
  data->area.assign(size / sizeof(uint64_t), 0);
  return data;
}

shared_property_desc shared_property_desc::Create(uint32_t size) {
  std::shared_ptr<Data> data = NewData(size);
  uint32_t bytes = static_cast<uint32_t>(data->area.size() * sizeof(uint64_t));
  data->handle = property_create(kSharedPropertyFlags, data->area.data(), bytes);
  return shared_property_desc(std::move(data));
}

shared_property_desc shared_property_desc::Read(const char *path, uint32_t flags, uint32_t size) {
  std::shared_ptr<Data> data = NewData(size);
  uint32_t bytes = static_cast<uint32_t>(data->area.size() * sizeof(uint64_t));
  if (path != nullptr) data->handle = property_file_read(path, flags, data->area.data(), bytes);
  return shared_property_desc(std::move(data));
}
