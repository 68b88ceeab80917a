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
#include "gamehelper-jacket.h"
#include "tl2d-movie-clip.h"
#include "tl2d-package.h"
#include "ui-fontset.h"
#include "ui-kazari-font.h"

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

// ---- composition ----
// Face kinds (the card definition's volume type) and their layouts' packages.
enum {
  kFaceDrawGroup = 8,
  kFaceLayerPriority = 93,
  kFaceIllustPriority = 94,
  kFaceTextPriority = 90,
  kResultFacePackage = 173,
  kUnprintableJacketPackage = 232,
  kSkillRankPackage = 72
};

// Every composer answers whether it made the face layer: false when the
// face package lacks the layout, and the face is then not printed.
bool ComposeFrameFace(RealGeneratorSlot *slot);
bool ComposeResultFace(RealGeneratorSlot *slot);
bool ComposeTotalResultFace(RealGeneratorSlot *slot);
bool ComposeSkillFace(RealGeneratorSlot *slot);
// The composer of the face kind, then, into the slot's render target
// cleared to opaque black, the face's draw group and its texts; the
// previous target comes back. False without a target or a face layer.
bool DrawRealGeneratorFace(RealGeneratorSlot *slot);
// The pipeline of a slot in render stage 2: packages by face kind, the
// 712 x 1072 target on the application's device, the draw and the saved
// image (render stage 3, true). Missing packages, target or layout, and a
// bitmap refused or a mask not written, fail the slot (state 5) before
// anything reaches the printer.
bool RenderRealGeneratorFaceImage(RealGeneratorSlot *slot);
// The face's layers, sprites, texts and packages go; the target stays.
void ReleaseRealGeneratorFaceLayers(RealGeneratorSlot *slot);
// Everything the face holds beside the print image.
void ReleaseRealGeneratorFaceResources(RealGeneratorSlot *slot);
// The slots render, release and share the face font set through these.
void InstallRealGeneratorFaceService();

// The year the faces show: the operator clock's UTC year, at most 9999.
int32_t GetCardFaceYear();
// The jacket of normal size from the game's jacket loader.
JacketHandle RequestCardJacket(int32_t music_id, int32_t difficulty);
// A card's picture and thumbnail packages through the 2D engine's card
// mounts (series = version, letter = face kind, number = volume id, the
// face = the card's texture name); null for a card not in the catalogue.
TL2D::PackageSlot *LoadGenesisCardPackage(int32_t card_id);
TL2D::PackageSlot *LoadGenesisCardThumbPackage(int32_t card_id);
// The thumbnail of every queued card.
void PreloadRealGeneratorThumbnails();

// The faces' font set: made when the first slot is, gone with the last.
FontSetHandle *GetCardFaceFontSet();
void CreateCardFaceFontSet();
void DeleteCardFaceFontSet();

// A navigator comment longer than 63 characters carries its size at
// characters 42 and 43; it shrinks until it fits the clip's width + 50.
void FitNavigatorText(CKazariFont *text, const TL2D::CMovieClip *clip);

// Where graph point i of value v lands and its colour (r, g, b) by gauge.
void GetResultGraphPoint(int32_t i, int32_t value, int32_t *x, int32_t *y);
void GetTotalResultGraphPoint(int32_t track, int32_t i, int32_t value, int32_t *x, int32_t *y);
void GetGraphDotColour(int32_t gauge_type, int32_t value, float rgb[3]);

#endif
