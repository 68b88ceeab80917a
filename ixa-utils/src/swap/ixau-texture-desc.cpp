// Texture data descriptors ("TXDT"): a 64-byte header whose u32 at 12 is
// the whole block's size and whose u32 at 20 is the pixels' format; the
// pixels follow. Block formats are swapped as 16-bit words.
#include "log/ixau-log.h"
#include "swap/ixau-bin.h"

namespace {

enum { TXDT_SIZE = 12, TXDT_FORMAT = 20 };

bool block_format(int32_t format) {
  // The range tests rely on the DXT formats having consecutive numbers in both groups.
  return (format >= IXAU_FORMAT_DXT1 && format <= IXAU_FORMAT_DXT5) ||
         (format >= IXAU_FORMAT_DXT1REV && format <= IXAU_FORMAT_DXT5REV);
}

// Covers bytes 0 to 27 and 44 to 49 and leaves the rest of the header as stored. Size and format
// are among the swapped fields, so a caller needing them reads them first.
void swap_header(uint8_t *desc) {
  ixau_bin_swap32(desc, 4);
  ixau_bin_swap16(desc + 16, 2);
  ixau_bin_swap32(desc + 20, 2);
  ixau_bin_swap32(desc + 44, 1);
  ixau_bin_swap16(desc + 48, 1);
}

}  // namespace

extern "C" {

// Answers 1 for this machine's order, 2 for the other one and 0, with a warning, for neither.
int32_t ixau_texture_desc_check(const void *desc) {
  uint32_t magic = ixau_bin_magic(desc);
  if (magic == IXAU_MAGIC_TXDT) return 1;
  if (magic == __builtin_bswap32(IXAU_MAGIC_TXDT)) return 2;
  ixau_log_warning(ixau_module_swap, "texture data magic error[%x]\n", magic);
  return 0;
}

int32_t ixau_texture_desc_swap(void *desc) {
  if (ixau_bin_magic(desc) != __builtin_bswap32(IXAU_MAGIC_TXDT)) {
    ixau_log_warning(ixau_module_swap, "texture data magic error[%x]\n", ixau_bin_magic(desc));
    return IXAU_E_MAGIC;
  }
  swap_header(static_cast<uint8_t *>(desc));
  return IXAU_OK;
}

int32_t ixau_swap_pixels(void *pixels, int32_t format, int32_t bytes) {
  // An odd last byte is left alone: 7 bytes give 3 words. Other formats are not touched and still
  // succeed.
  if (block_format(format) && bytes >= 2) ixau_bin_swap16(static_cast<uint8_t *>(pixels), (uint32_t)bytes / 2);
  return IXAU_OK;
}

int32_t ixau_swap_texture_desc_block(void *desc) {
  switch (ixau_texture_desc_check(desc)) {
    case 1:
      return IXAU_OK;
    case 2:
      break;
    default:
      return IXAU_E_FILE;
  }
  ixau_bin_view v = {static_cast<uint8_t *>(desc), IXAU_BIN_UNBOUNDED, true};
  uint32_t size = ixau_bin_u32(&v, TXDT_SIZE);
  // The size includes the header; a smaller one would wrap in the subtraction below.
  if (size < IXAU_TXDT_HEADER) {
    ixau_bin_broken("ixau_swap_texture_desc_block", "descriptor size", TXDT_SIZE);
    return IXAU_E_ARG;
  }
  int32_t format = (int32_t)ixau_bin_u32(&v, TXDT_FORMAT);
  swap_header(v.data);
  // A size of 192 leaves 128 bytes of pixels, or 64 words in a block format.
  ixau_swap_pixels(v.data + IXAU_TXDT_HEADER, format, (int32_t)(size - IXAU_TXDT_HEADER));
  return IXAU_OK;
}

}  // extern "C"
