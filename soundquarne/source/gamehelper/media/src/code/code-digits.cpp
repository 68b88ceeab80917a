// The code row. The layer is first told to reset its row (message
// 0x80000001 in a 40-byte block); each slot's clip comes from the frame's
// clip pool, which logs once it is full, and a slot whose clip does not
// resolve is skipped. The text is read up to its terminator only.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "gamehelper-code-digits.h"
#include "ixa-layer.h"
#include "tl2d-movie-clip.h"

namespace {

constexpr uint32_t kResetRowMessage = 0x80000001u;
constexpr size_t kMessageBytes = 40;
constexpr int kFirstMaskedSlot = 4, kLastMaskedSlot = 11;
constexpr float kMaskedAlpha = 0.2f;

void SendResetRow(const TL2D::CLayerBase *layer) {
  uint8_t block[kMessageBytes] = {};
  std::memcpy(block, &kResetRowMessage, sizeof kResetRowMessage);
  ixa_layer_send_data(layer->GetLayerId(), block, static_cast<int32_t>(sizeof block));
}

void ShowSlot(TL2D::CMovieClip *clip, int slot, char c, bool mask) {
  unsigned char u = static_cast<unsigned char>(c);
  if (!std::isalnum(u)) {
    clip->SetVisible(false);
    return;
  }
  if (mask && slot >= kFirstMaskedSlot && slot <= kLastMaskedSlot) {
    clip->SetTexture("code_x");
    clip->SetColor(kMaskedAlpha, 1.0f, 1.0f, 1.0f);
  } else {
    char sprite[8];
    std::snprintf(sprite, sizeof sprite, "code_%c", std::tolower(u));
    clip->SetTexture(sprite);
    clip->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
  }
  clip->SetVisible(true);
}

}  // namespace

void ShowCodeString(TL2D::CLayerBase *layer, const char *text, bool mask) {
  if (layer == nullptr || text == nullptr) return;
  SendResetRow(layer);
  bool ended = false;
  for (int slot = 0; slot < kCodeSlots; slot++) {
    char c = ended ? '\0' : text[slot];
    if (c == '\0') ended = true;
    char path[32];
    std::snprintf(path, sizeof path, "code_usr/code_%02d_usr", slot + 1);
    TL2D::CMovieClip *clip = TL2D::CreateMovieClip(layer, path);
    if (clip != nullptr) ShowSlot(clip, slot, c, mask);
  }
}
