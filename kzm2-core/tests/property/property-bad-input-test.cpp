// Broken documents of every encoding (files under tests/data/property-bad):
// each read fails with its own code, leaves no half-read tree, and never
// writes outside the caller's document buffer.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kzm-printf.h"
#include "logger/logger-fixture.h"
#include "property/property-fixture.h"
#include "property/property-io-fixture.h"

namespace {

struct BadInput {
  const char *file;
  int32_t code;
};

const BadInput kBadInputs[] = {
    {"bin-wrong-magic.bin", KZM_PROP_BIN_MAGIC},
    {"bin-extended-magic.bin", KZM_PROP_BIN_MAGIC},
    {"bin-truncated.bin", KZM_PROP_EOF},
    {"bin-unknown-type.bin", KZM_PROP_BIN_TYPE},
    {"bin-type-high-bit.bin", KZM_PROP_BIN_TYPE},
    {"bin-oversized-value.bin", KZM_PROP_BIN_SIZE},
    {"bin-bad-meta-length.bin", KZM_PROP_BIN_METADATA},
    {"bin-bad-data-length.bin", KZM_PROP_BIN_DATABODY},
    {"bin-two-roots.bin", KZM_PROP_BIN_METADATA},
    {"bin-unclosed-node.bin", KZM_PROP_BIN_METADATA},
    {"bin-name-too-long.bin", KZM_PROP_BIN_NODENAME},
    {"xml-truncated.xml", KZM_PROP_EOF},
    {"xml-bad-reference.xml", KZM_PROP_XML_TOKEN},
    {"xml-bad-char-reference.xml", KZM_PROP_XML_TOKEN},
    {"xml-too-deep.xml", KZM_PROP_XML_TOODEEP},
    {"xml-unknown-type.xml", KZM_PROP_XML_TYPE},
    {"xml-value-out-of-range.xml", KZM_PROP_XML_VALUE},
    {"xml-oversized-bin.xml", KZM_PROP_XML_TOOLONG},
    {"xml-too-many-elements.xml", KZM_PROP_XML_TOOMANY},
    {"xml-tag-mismatch.xml", KZM_PROP_XML_TAG},
    {"xml-reserved-attribute.xml", KZM_PROP_XML_RESERVED},
    {"xml-name-too-long.xml", KZM_PROP_XML_NODENAME},
    {"xml-duplicate-sibling.xml", KZM_PROP_XML_DUPNODE},
    {"xml-bad-utf8.xml", KZM_PROP_XML_TOKEN},
    {"xml-control-byte.xml", KZM_PROP_XML_TOKEN},
    {"xml-second-root.xml", KZM_PROP_XML_TOKEN},
    {"xml-bom-only.xml", KZM_PROP_UNKNOWN_FORMAT},
    {"json-truncated.json", KZM_PROP_EOF},
    {"json-bad-escape.json", KZM_PROP_JSON_STRING},
    {"json-bad-unicode-escape.json", KZM_PROP_JSON_STRING},
    {"json-control-byte.json", KZM_PROP_JSON_STRING},
    {"json-too-deep.json", KZM_PROP_JSON_TOODEEP},
    {"json-top-level-array.json", KZM_PROP_JSON_NOTOBJ},
    {"json-empty-object.json", KZM_PROP_JSON_EMPTYOBJ},
    {"json-two-roots.json", KZM_PROP_JSON_DUPROOT},
    {"json-array-root.json", KZM_PROP_JSON_ARRAYROOT},
    {"json-bad-literal.json", KZM_PROP_JSON_LITERAL},
    {"json-huge-number.json", KZM_PROP_JSON_NUMBER},
    {"json-name-too-long.json", KZM_PROP_JSON_TOOLONG},
    {"json-duplicate-name.json", KZM_PROP_JSON_DUPNAME},
    {"json-reserved-attribute.json", KZM_PROP_JSON_ATTRNAME},
    {"json-missing-colon.json", KZM_PROP_JSON_SYNTAX},
    {"json-trailing-comma.json", KZM_PROP_JSON_SYNTAX},
    {"unknown-format.txt", KZM_PROP_UNKNOWN_FORMAT},
    {"empty.txt", KZM_PROP_UNKNOWN_FORMAT},
    {"space-before-xml.txt", KZM_PROP_UNKNOWN_FORMAT},
};

std::string load(const char *file) {
  std::ifstream in(std::string(KZM_TEST_DATA_DIR "/property-bad/") + file, std::ios::binary);
  EXPECT_TRUE(in.good()) << file;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const uint8_t kGuard = 0xa5;
const size_t kGuardBytes = 256;

// A document buffer of `size` bytes followed by guard bytes, 8-aligned so
// that the document takes the whole buffer.
class GuardedBuffer {
 public:
  explicit GuardedBuffer(uint32_t size)
      : memory_((size + kGuardBytes) / 8 + 1), size_(size) {
    std::memset(memory_.data(), 0x5a, size);
    std::memset(bytes() + size, kGuard, memory_.size() * 8 - size);
  }
  uint8_t *bytes() { return reinterpret_cast<uint8_t *>(memory_.data()); }
  uint32_t size() const { return size_; }
  bool guard_intact() {
    for (size_t i = size_; i < memory_.size() * 8; ++i)
      if (bytes()[i] != kGuard) return false;
    return true;
  }

 private:
  std::vector<uint64_t> memory_;
  uint32_t size_;
};

class PropertyBadInput : public LoggerBootTest {};

TEST_F(PropertyBadInput, EveryBrokenDocumentFailsWithItsCode) {
  for (const BadInput &bad : kBadInputs) {
    SCOPED_TRACE(bad.file);
    const std::string bytes = load(bad.file);
    const int32_t code = prop_code(bad.code);

    GuardedBuffer buffer(64 * 1024);
    property prop = property_create(kAllFlags, buffer.bytes(), buffer.size());
    ASSERT_NE(prop, nullptr);
    MemorySource source;
    source.data = bytes;
    EXPECT_EQ(property_read(prop, nullptr, MemorySource::read, source.bind()), code)
        << std::hex << property_get_error(prop);
    EXPECT_EQ(property_get_error(prop), code);
    EXPECT_EQ(property_query_size(prop), prop_code(KZM_PROP_NODE_EMPTY));
    EXPECT_TRUE(buffer.guard_intact());

    // The same through property_mem_read, which names the code in its log
    // line and gives no document.
    GuardedBuffer mem_buffer(64 * 1024);
    clear();
    EXPECT_EQ(property_mem_read(bytes.data(), (uint32_t)bytes.size(), kAllFlags,
                                mem_buffer.bytes(), mem_buffer.size()),
              nullptr);
    char line[64];
    std_snprintf(line, sizeof line, "](%08x)", (uint32_t)code);
    EXPECT_TRUE(has("W:prop: read error by mem[")) << logged();
    EXPECT_TRUE(has(line)) << logged();
    EXPECT_TRUE(mem_buffer.guard_intact());

    // The size pass checks less than the read, but what it refuses it
    // refuses with a property code.
    MemorySource sizing;
    sizing.data = bytes;
    int32_t size = property_read_query_memsize(MemorySource::read, sizing.bind(), nullptr, nullptr);
    if (size < 0) {
      EXPECT_EQ(KZM_ERROR_MODULE(size), (uint32_t)KZM_EMOD_PROPERTY);
    }
  }
}

// In buffers too small for them, the documents fail somehow but still stay
// inside the buffer; served one byte at a time, they fail the same way.
TEST_F(PropertyBadInput, SmallBuffersAndByteWiseInputStayInBounds) {
  for (const BadInput &bad : kBadInputs) {
    SCOPED_TRACE(bad.file);
    const std::string bytes = load(bad.file);
    for (uint32_t size : {1024u, 2048u}) {
      GuardedBuffer buffer(size);
      property prop = property_create(kAllFlags, buffer.bytes(), buffer.size());
      ASSERT_NE(prop, nullptr);
      MemorySource source;
      source.data = bytes;
      EXPECT_LT(property_read(prop, nullptr, MemorySource::read, source.bind()), 0);
      EXPECT_TRUE(buffer.guard_intact()) << size;
    }
    GuardedBuffer buffer(64 * 1024);
    property prop = property_create(kAllFlags, buffer.bytes(), buffer.size());
    MemorySource source;
    source.data = bytes;
    source.piece = 1;
    EXPECT_EQ(property_read(prop, nullptr, MemorySource::read, source.bind()),
              prop_code(bad.code));
    EXPECT_TRUE(buffer.guard_intact());
  }
}

}  // namespace
