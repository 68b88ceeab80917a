// The flag word of a card face: floor-adoption marks (track, jacket,
// genesis or appeal, else the plain floor mark) and the frame the face
// wears; the player's title icon by the same word.
#include "gamehelper-appeal.h"

namespace {

enum : int32_t {
  kFloorTrack = 1, kFloorJacket = 2, kFloorAppeal = 3, kFloorPlain = 4, kFloorGenesis = 7,
  kFrameArtist = 5, kFrameStaff = 6, kFrameChampion = 8, kFrameFinalist = 9,
};

bool bit(uint32_t flags, int n) { return (flags >> n & 1u) != 0; }

}  // namespace

int32_t DecodeAppealCardFlags(uint32_t flags, uint8_t floor_kinds[kFloorKindSlots]) {
  uint8_t kinds[kFloorKindSlots] = {};
  int32_t n = 0;
  if (bit(flags, 2)) kinds[n++] = kFloorTrack;
  if (bit(flags, 3)) kinds[n++] = kFloorJacket;
  if (bit(flags, 8))
    kinds[n++] = kFloorGenesis;
  else if (bit(flags, 4))
    kinds[n++] = kFloorAppeal;
  if (n == 0 && bit(flags, 7)) kinds[n++] = kFloorPlain;
  if (floor_kinds)
    for (int32_t i = 0; i < kFloorKindSlots; ++i) floor_kinds[i] = kinds[i];
  if (bit(flags, 9)) return kFrameChampion;
  if (bit(flags, 10)) return kFrameFinalist;
  if (bit(flags, 5)) return kFrameArtist;
  if (bit(flags, 6)) return kFrameStaff;
  return kinds[0];
}

const char *GetPlayerTitleIconName(uint32_t flags) {
  if (bit(flags, 9)) return "vqt_campion";
  if (bit(flags, 10)) return "vqt_fainalist";
  if (bit(flags, 5)) return "qrne_artist";
  if (bit(flags, 6)) return "qrne_staff";
  return "ap_floor";
}
