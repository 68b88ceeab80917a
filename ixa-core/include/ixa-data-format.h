/* Animation data: the constants its writer and the player's reader share. */
#ifndef IXA_DATA_FORMAT_H
#define IXA_DATA_FORMAT_H

#ifdef __cplusplus
extern "C" {
#endif

enum {
  IXA_DATA_HEADER_SIZE = 56,
  IXA_DATA_TIMELINE_SIZE = 24,
  /* A scrambled string area stores byte i plus (start + i * step) mod 256. */
  IXA_DATA_MASK_START = 0xA5,
  IXA_DATA_MASK_STEP = 0x3B,
  /* Header flags. */
  IXA_DATA_BACKGROUND = 0x1,
  IXA_DATA_FIXED_RATE = 0x2,
  IXA_DATA_EXTRA_BLOCK = 0x4,
  IXA_DATA_NEWER_SCRIPTS = 0x8,
  IXA_DATA_SYMBOLS = 0x10,
  IXA_DATA_BYTECODE_OFFSETS = 0x20,
  IXA_DATA_BYTECODE_COUNT = 0x100,
  IXA_DATA_SCALE = 0x200
};

#ifdef __cplusplus
}
#endif

#endif
