// The document wrapper's document: made in its own buffer, written as text
// under its flags or as JSON with the flags switched for the write only.
#include "kzm-property-descriptor.h"

namespace KzmXAlphaVersion::Property {

namespace {

constexpr uint32_t kWritableFlags = 23;

// The encoding bits that, with the JSON output bit and without the binary
// one, make the writer produce JSON text.
constexpr uint32_t kJsonEncodingSet = 0x0A0;
constexpr uint32_t kJsonEncodingMask = 0x0E0;

std::string WriteWithCurrentFlags(property document) {
  int32_t size = property_query_size(document);
  if (size <= 0) return std::string();
  std::string text(static_cast<size_t>(size), '\0');
  int32_t written = property_mem_write(document, text.data(), static_cast<uint32_t>(size));
  text.resize(written > 0 ? static_cast<size_t>(written) : 0);
  return text;
}

}  // namespace

std::shared_ptr<KzmPropertyDescriptor> KzmPropertyDescriptor::Create(uint32_t size,
                                                                     const char *root_name) {
  std::shared_ptr<KzmPropertyDescriptor> descriptor(new KzmPropertyDescriptor());
  descriptor->buffer_.assign(size, 0);
  descriptor->document_ = property_create(kWritableFlags, descriptor->buffer_.data(), size);
  if (descriptor->document_ && root_name)
    property_node_create(descriptor->document_, nullptr, PROP_TYPE_VOID, root_name);
  return descriptor;
}

KzmPropertyDescriptor::~KzmPropertyDescriptor() { Destroy(); }

void KzmPropertyDescriptor::Destroy() {
  if (document_) property_destroy(document_);
  document_ = nullptr;
  std::vector<unsigned char>().swap(buffer_);
}

property_node KzmPropertyDescriptor::Root() const {
  return document_ ? property_search(document_, nullptr, "/") : nullptr;
}

std::string KzmPropertyDescriptor::WriteText() const { return WriteWithCurrentFlags(document_); }

std::string KzmPropertyDescriptor::WriteJsonText() const {
  uint32_t flags = property_set_flag(document_, 0, 0);
  property_set_flag(document_, PROP_FLAG_JSON, PROP_FLAG_JSON | PROP_FLAG_BINARY);
  property_set_flag(document_, kJsonEncodingSet, kJsonEncodingMask);
  std::string text = WriteWithCurrentFlags(document_);
  property_set_flag(document_, flags, ~flags);
  return text;
}

}  // namespace KzmXAlphaVersion::Property
