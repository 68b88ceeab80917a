// Compress stream framework: one heap object per stream, a public header the
// caller drives, and a table of kinds that do the work.
#include <cstring>

#include "kzm-cstream.h"
#include "kzm-heap.h"
#include "kzm-log.h"
#include "cstream/cstream-lz77.h"

namespace {

// size covers the kind's whole object, not just the public header, as it is both allocated and
// cleared by it.
struct cstream_kind {
  uint32_t size;
  void (*init)(cstream *stream);
  uint8_t (*operate)(cstream *stream);
  uint32_t (*finish)(cstream *stream);
};

// The position is the kind number callers pass and the header stores: 0 inflates, 1 deflates.
// Reordering the rows would change what existing numbers mean.
const cstream_kind kKinds[] = {
    {sizeof(lz77_inflate_stream), lz77_inflate_init, lz77_inflate_main, lz77_inflate_finish},
    {sizeof(lz77_deflate_stream), lz77_deflate_init, lz77_deflate_main, lz77_deflate_finish},
};
constexpr uint32_t kKindCount = sizeof kKinds / sizeof kKinds[0];

// Clears before init, which sets only the fields that must not start at zero. The header's input
// and output fields are cleared too, so the caller has to set them again after a reset.
void prepare(cstream *stream, uint32_t kind) {
  std::memset(stream, 0, kKinds[kind].size);
  stream->magic = CSTREAM_MAGIC;
  stream->kind = (uint8_t)kind;
  stream->status = CSTREAM_STATUS_RUN;
  kKinds[kind].init(stream);
}

// A null stream or one whose kind byte was overwritten cannot be driven.
const cstream_kind &kind_of(const cstream *stream, int line, const char *function) {
  if (!stream || stream->kind >= kKindCount) log_assert("kzm-cstream-common", line, function);
  return kKinds[stream->kind];
}

}  // namespace

extern "C" {

cstream *cstream_create(uint32_t kind) {
  if (kind >= kKindCount) {
    log_warning("cstream", "cannot operator '%u'", kind);
    return nullptr;
  }
  cstream *stream = static_cast<cstream *>(kzm_heap_alloc(nullptr, kKinds[kind].size, 0));
  if (!stream) return nullptr;
  prepare(stream, kind);
  return stream;
}

void cstream_reset(cstream *stream) {
  if (!stream) log_assert("kzm-cstream-common", __LINE__, "cstream_reset");
  if (stream->magic != CSTREAM_MAGIC || stream->kind >= kKindCount) {
    log_warning("cstream", "bad object");
    return;
  }
  // The kind is passed by value, so it survives the clearing of the header it came from.
  prepare(stream, stream->kind);
}

uint8_t cstream_operate(cstream *stream) {
  const cstream_kind &kind = kind_of(stream, __LINE__, "cstream_operate");
  // A stream that has ended, well or in error, reports 1 again without running its kind.
  if (stream->status != CSTREAM_STATUS_RUN) return 1;
  return kind.operate(stream);
}

// Unlike operate, this calls the kind whatever the status is; both kinds return the header's
// status.
uint32_t cstream_finish(cstream *stream) {
  return kind_of(stream, __LINE__, "cstream_finish").finish(stream);
}

void cstream_destroy(cstream *stream) {
  if (!stream) log_assert("kzm-cstream-common", __LINE__, "cstream_destroy");
  stream->magic = 0;
  kzm_heap_free(stream);
}

}  // extern "C"
