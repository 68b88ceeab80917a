// Information records of animation data: of a block not made a stream yet
// (either byte order), and of a stream's data record.
#include <string.h>

#include <initializer_list>

#include "ixa-data-bytes.h"
#include "ixa-log.h"
#include "ixa-stream-table.h"

// Fills an information record from a raw block or from an existing stream. A raw block is checked
// for size, format and version first, and one in the other byte order is read through a converted
// copy on the stack. Both paths end in `ixa_data_fill_info`, after which some fields are set again
// from values already known.
static const char kModule[] = "ixa-stream";
static const char kGetInfo[] = "ixa_data_get_info";

// Exchanges bytes from the outside in: width 4 swaps 0 with 3 and 1 with 2.
static void swap_at(uint8_t *p, uint32_t at, int32_t width) {
  for (int32_t i = 0; i < width / 2; i++) {
    uint8_t t = p[at + i];
    p[at + i] = p[at + width - 1 - i];
    p[at + width - 1 - i] = t;
  }
}

static bool other_order(const uint8_t *d) {
  return (d[0] & 0x7F) == 'I' && (d[1] & 0x7F) == 'X' && (d[2] & 0x7F) == '2';
}

// A header in the other order, converted into `copy` with its timeline
// header behind it when the block holds one; answers the size to read.
static uint32_t convert_header(uint8_t *copy, const uint8_t *d, uint32_t size) {
  memcpy(copy, d, IXA_DATA_HEADER_SIZE);
  // Two-byte and four-byte fields are swapped separately, because each has to be turned within its
  // own width.
  for (uint32_t at : {0x08u, 0x0Au, 0x10u, 0x12u, 0x14u, 0x16u}) swap_at(copy, at, 2);
  for (uint32_t at : {0x00u, 0x04u, 0x0Cu, 0x18u, 0x24u}) swap_at(copy, at, 4);
  uint32_t timeline = ixa_get<uint32_t>(copy, 0x24);
  // A block without a whole timeline header counts as one frame.
  uint32_t frames = 1;
  if (ixa_in_block(size, timeline, IXA_DATA_TIMELINE_SIZE + 1ull)) {
    memcpy(copy + IXA_DATA_HEADER_SIZE, d + timeline, IXA_DATA_TIMELINE_SIZE);
    swap_at(copy, IXA_DATA_HEADER_SIZE + 4, 4);
    frames = ixa_get<uint32_t>(copy, IXA_DATA_HEADER_SIZE + 4);
  }
  memcpy(copy + IXA_DATA_HEADER_SIZE + 4, &frames, 4);
  uint32_t at = IXA_DATA_HEADER_SIZE;
  // The offset is pointed at the timeline behind the copied header, as the original one refers to
  // the full block. The returned size covers just these two parts.
  memcpy(copy + 0x24, &at, 4);
  return IXA_DATA_HEADER_SIZE + IXA_DATA_TIMELINE_SIZE;
}

extern "C" int32_t ixa_data_get_info(ixa_data_info *info, const void *data, uint32_t size) {
  if (!info || !data) {
    ixa_log_error("ixa-action", "%s %s is NULL", kGetInfo, info ? "data" : "info");
    return IXA_E_ARG;
  }
  // Cleared before the checks, so a refused block leaves zeros, except for a version that was
  // already read.
  memset(info, 0, sizeof *info);
  if (size < IXA_DATA_HEADER_SIZE) {
    ixa_log_warning(kModule, "%s size[%d] is too small to get info.", kGetInfo, (int)size);
    return IXA_E_DATA;
  }
  const auto *d = static_cast<const uint8_t *>(data);
  if ((d[0] == 'F' || d[0] == 'C') && d[1] == 'W' && d[2] == 'S') {
    ixa_log_warning(kModule, "%s swf data is not supported.", kGetInfo);
    return IXA_E_DATA;
  }
  uint8_t copy[IXA_DATA_HEADER_SIZE + IXA_DATA_TIMELINE_SIZE] = {};
  if (!ixa_data_check_magic(d)) {
    if (!other_order(d)) {
      ixa_log_warning(kModule, "This is not ixa data!");
      return IXA_E_DATA;
    }
    // `size` and `d` change together; the old size would let reads run past the small copy.
    size = convert_header(copy, d, size);
    d = copy;
  }
  bool oldest = (d[1] & 0x7F) == 'X';
  uint16_t version = oldest ? 1 : ixa_get<uint16_t>(d, 8);
  info->version = version;
  if (version == 0) {
    ixa_log_warning(kModule, "this is not ixa data?");
    return IXA_E_DATA;
  }
  if (version < 0x100) {
    ixa_log_warning(kModule, "ixa data version %08x is not supported.", version);
    return IXA_E_DATA;
  }
  ixa_data_fill_info(info, d, size);
  info->version = version;
  return IXA_OK;
}

extern "C" int32_t ixa_stream_get_info(int32_t id, ixa_data_info *info) {
  if (!info) {
    ixa_log_error("ixa-action", "%s %s is NULL", "ixa_stream_get_info", "info");
    return IXA_E_ARG;
  }
  // The record is built if the stream does not have one yet, so this query can do real work.
  ixa_data *d = ixa_stream_data_by_id(id, "ixa_stream_get_info", true);
  if (!d) return IXA_E_ARG;
  ixa_data_fill_info(info, d->header, d->limit);
  // The record's own values replace what the header gave, so they must come after the fill.
  info->version = d->version;
  info->data_size = d->data_size;
  info->frame_rate = d->frame_rate;
  return IXA_OK;
}
