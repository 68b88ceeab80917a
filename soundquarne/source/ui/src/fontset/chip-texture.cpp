// The chip texture: shelves filled left to right, a new shelf below when
// a chip does not fit the width, full when it does not fit the height.
// Each chip is white with the coverage as alpha, framed by transparent
// white texels so that filtering never reaches a neighbour.
#include <algorithm>
#include <cstring>

#include "fontset/fontset.h"

namespace {

constexpr uint32_t kWhite = 0x00FFFFFFu;

uint32_t *TexelRow(const ChipTexture &chips, int32_t y) {
  return reinterpret_cast<uint32_t *>(chips.bits + static_cast<ptrdiff_t>(y) * chips.pitch);
}

void WriteChip(const ChipTexture &chips, const uint8_t *image, int32_t w, int32_t h, int32_t pitch,
               const RECT &rect) {
  int32_t left = rect.left - 1, top = rect.top - 1;
  std::fill_n(TexelRow(chips, top) + left, w + 2, kWhite);
  std::fill_n(TexelRow(chips, top + h + 1) + left, w + 2, kWhite);
  for (int32_t y = 0; y < h; y++) {
    uint32_t *row = TexelRow(chips, rect.top + y);
    row[left] = kWhite;
    row[rect.left + w] = kWhite;
    for (int32_t x = 0; x < w; x++)
      row[rect.left + x] = static_cast<uint32_t>(image[y * pitch + x]) << 24 | kWhite;
  }
}

// The chip's rectangle with its frame joins the rectangle written.
void AddWrittenChip(ChipTexture *chips, const RECT &rect) {
  const RECT framed = {rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1};
  RECT &w = chips->written;
  w = w.right > w.left ? RECT{std::min(w.left, framed.left), std::min(w.top, framed.top),
                              std::max(w.right, framed.right), std::max(w.bottom, framed.bottom)}
                       : framed;
}

}  // namespace

bool CreateChipTexture(ChipTexture *chips, IDirect3DDevice9 *device, int32_t width, int32_t height) {
  ReleaseChipTexture(chips);
  if (device == nullptr || width <= 0 || height <= 0) return false;
  if (device->CreateTexture(static_cast<UINT>(width), static_cast<UINT>(height), 1, D3DUSAGE_DYNAMIC,
                            D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &chips->texture, nullptr) != D3D_OK) {
    chips->texture = nullptr;
    return false;
  }
  chips->device = device;
  D3DSURFACE_DESC desc = {};
  chips->texture->GetLevelDesc(0, &desc);
  chips->width = static_cast<int32_t>(desc.Width);
  chips->height = static_cast<int32_t>(desc.Height);
  ResetChipShelves(chips);
  return true;
}

void ReleaseChipTexture(ChipTexture *chips) {
  UnlockChipTexture(chips);
  if (chips->texture != nullptr) chips->texture->Release();
  *chips = ChipTexture{};
}

void ResetChipShelves(ChipTexture *chips) { chips->shelfX = chips->shelfY = chips->shelfHeight = 0; }

// The lock takes no dirty update: the unlock names the chips' rectangle
// alone, so that a few new chips do not send the whole texture again.
bool LockChipTexture(ChipTexture *chips) {
  if (chips->bits != nullptr || chips->texture == nullptr) return false;
  D3DLOCKED_RECT locked = {};
  if (chips->texture->LockRect(0, &locked, nullptr, D3DLOCK_NO_DIRTY_UPDATE) != D3D_OK) return false;
  chips->bits = static_cast<uint8_t *>(locked.pBits);
  chips->pitch = locked.Pitch;
  return true;
}

void UnlockChipTexture(ChipTexture *chips) {
  if (chips->bits == nullptr) return;
  chips->texture->UnlockRect(0);
  chips->bits = nullptr;
  if (chips->written.right > chips->written.left) chips->texture->AddDirtyRect(&chips->written);
  chips->written = RECT{0, 0, 0, 0};
}

bool AllocateChip(ChipTexture *chips, const uint8_t *image, int32_t w, int32_t h, int32_t pitch,
                  RECT *rect) {
  int32_t shelfX = chips->shelfX, shelfY = chips->shelfY, shelfHeight = chips->shelfHeight;
  if (shelfX + w + 2 > chips->width) {
    shelfY += shelfHeight;
    shelfX = 0;
    shelfHeight = 0;
  }
  if (shelfY + h + 2 > chips->height || w + 2 > chips->width) return false;
  *rect = {shelfX + 1, shelfY + 1, shelfX + w + 1, shelfY + h + 1};
  if (image == nullptr) return true;
  if (chips->bits == nullptr) return false;
  WriteChip(*chips, image, w, h, pitch, *rect);
  AddWrittenChip(chips, *rect);
  chips->shelfX = shelfX + w + 2;
  chips->shelfY = shelfY;
  chips->shelfHeight = std::max(shelfHeight, h + 2);
  return true;
}

int32_t GetChipTextureUsage(const ChipTexture &chips) {
  if (chips.width <= 0 || chips.height <= 0) return 0;
  return static_cast<int32_t>(static_cast<int64_t>(chips.shelfX) * 10000 / chips.width *
                                  chips.shelfHeight / chips.height +
                              static_cast<int64_t>(chips.shelfY) * 10000 / chips.height);
}
