// The card face's print image: the portrait face (712 x 1072, saved from
// its render target as a 32-bit bitmap, bottom row first) turned into the
// printer's landscape image (1072 x 712, B G R, rows top first: output row
// r is the face's column x = r, top to bottom), its grey values, and the
// overcoat mask file that finishes from type 7 on read.
#ifndef GAMEHELPER_CARD_FACE_H
#define GAMEHELPER_CARD_FACE_H

#include <cstdint>
#include <cstdio>
#include <vector>

#include "gamedata-records.h"

struct IDirect3DTexture9;

enum {
  kCardFaceWidth = 712,
  kCardFaceHeight = 1072,
  kOvercoatMaskRows = 674,  // output rows 0..673 feed the mask
  kOvercoatMaskBytes = 1072 * 674 * 2
};

// The grey values of output rows 0..673: the mask grid (1072 x 674, grid
// row 673 - r), their histogram and sum.
struct CardFaceGrey {
  std::vector<uint8_t> grid;
  uint32_t histogram[256];
  uint64_t sum;
};

// image: kPrintImageBytes. False for a bitmap that is not the face: headers
// the printer's check refuses (taken as 24-bit), pixels not at byte 54, a
// size other than 712 x 1072, or fewer bytes than its pixels.
bool ConvertCardFaceBitmap(const uint8_t *bitmap, size_t size, uint8_t *image, CardFaceGrey *grey);
// The mask threshold of the overcoat type and parameter.
int32_t GetOvercoatThreshold(int32_t overcoat_type, float overcoat_param, const CardFaceGrey &grey);
// One mask value: 17000 .. 65535 by type, grey and threshold.
uint16_t GetOvercoatMaskValue(int32_t overcoat_type, uint8_t grey, int32_t threshold);

// The host folder the mask files go to ("cpusbxpkm_data" below the
// working directory until set; the game configuration names it).
void SetOvercoatMaskFolder(const char *folder);
const char *GetOvercoatMaskFolder();
// Writes "<folder>/kmat_NN.raw", NN = mask number + 7 (07 .. 30): the
// 1072 x 674 big-endian values, row by row from grid row 0. False when the
// mask number is outside 0..23 or the file cannot be written whole.
bool WriteOvercoatMask(int32_t mask_number, int32_t overcoat_type, float overcoat_param,
                       const CardFaceGrey &grey);

// The slot's print image from the face bitmap, and its mask for overcoats
// from 7 on; false (nothing kept) when the bitmap is refused or the mask
// cannot be written, so the card fails before it is printed.
bool BuildRealGeneratorPrintImage(RealGeneratorSlot *slot, const uint8_t *bitmap, size_t size);

// The face's render target saved as a bitmap and built into the slot's
// print image as above; false without a target or a saved bitmap.
bool SaveRealGeneratorFaceImage(RealGeneratorSlot *slot, IDirect3DTexture9 *render_target);

#endif
