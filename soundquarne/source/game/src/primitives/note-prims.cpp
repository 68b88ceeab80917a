// The note primitives of the button lane's texture: BT long notes as a cap
// and a body, FX chips from two pictures of one texture, and BT chips as
// kept quads that the lane shows, hides and places each frame.
#include <algorithm>

#include "gamehelper-events.h"
#include "play-primitives.h"
#include "tl2d-texture.h"

namespace {

// Lays out long notes, FX chips and BT chips in lane coordinates, with y growing downwards towards
// a note's head or foot. AddLong and AddChip write into the inherited vertex buffer and return 0
// unless the caller has locked it; their quads last for one draw. cTpBtChip instead makes its
// quads once, hidden, and later calls change their picture, place and visibility by index.
const char *const kBodyPictures[cShortLong::kLooks] = {"short_long_n", "short_long_n",
                                                        "short_long_n3", "short_long_n2"};
const char *const kSoundPictures[] = {"long_short_oto",  "long_short_oto2", "long_short_oto3",
                                      "long_short_oto4", "long_short_oto5", "long_short_oto6"};
constexpr int32_t kDefaultSoundPicture = 1;
constexpr float kLanePitch = 135.0f, kBodyLeft = 127.0f, kBodyWidth = 108.0f, kNarrowInset = 13.5f;
constexpr float kFxCentre = 249.0f, kFxPitch = 270.0f, kFxHalfWidth = 135.0f, kLaneHeight = 1536.0f;

void QuadCorners(float left, float right, float top, float bottom, float out[4][2]) {
  out[0][0] = left, out[0][1] = top;
  out[1][0] = right, out[1][1] = top;
  out[2][0] = left, out[2][1] = bottom;
  out[3][0] = right, out[3][1] = bottom;
}

}  // namespace

void cShortLong::Create(int32_t priority, int32_t capacitySlots) {
  if (buffer != nullptr || capacitySlots <= 0) return;
  // Each slot needs two quads, one for the cap and one for the body.
  cGsTexPrim::Create(priority, capacitySlots * 2);
  FindPlayPicture("short_long", &picture);
  for (int32_t look = 0; look < kLooks; look++) FindPlayPicture(kBodyPictures[look], &bodies_[look]);
}

int32_t cShortLong::Layout(int32_t lane, float headY, float length, int32_t look, bool narrow,
                           float capHalf, int32_t free, Quad out[2]) {
  float left = kBodyLeft + kLanePitch * (float)lane, right = left + kBodyWidth;
  if (narrow) left += kNarrowInset, right -= kNarrowInset;
  // A note shorter than the cap is all cap: the cap's top then meets the tail and no body is left.
  float cap = std::min(capHalf, length);
  float capTop = headY - cap;
  int32_t n = 0;
  if (headY >= 0 && capTop < (float)kCapLimitY) out[n++] = {left, right, capTop, headY, 0};
  // Once the head has passed the limit the cap goes, but the body is cut at the limit and still
  // shows. With head 500, length 300, half cap 20 and a limit beyond the head, the cap spans 480
  // to 500 and the body 200 to 480.
  capTop = std::min(capTop, (float)kCapLimitY);
  float tail = std::max(0.0f, headY - length);
  if (capTop - tail > 0 && capTop >= 0 && tail < (float)kCapLimitY) {
    // Returning 0 also discards the cap placed above, so the note is not shown without its body.
    if (free <= 2) return 0;
    // Picture 0 is the cap, so body looks are stored one higher: look 2 becomes 3 and AddLong
    // reads bodies_[2].
    out[n++] = {left, right, tail, capTop, 1 + std::clamp(look, 0, kLooks - 1)};
  }
  return n;
}

int32_t cShortLong::AddLong(int32_t lane, float headY, float length, int32_t look, bool narrow) {
  if (locked == nullptr || count >= capacity || lane < 0 || lane > 3) return 0;
  Quad quads[2];
  int32_t n = Layout(lane, headY, length, look, narrow, picture.height * 0.5f, capacity - count,
                     quads);
  for (int32_t i = 0; i < n; i++) {
    float corners[4][2];
    QuadCorners(quads[i].left, quads[i].right, quads[i].top, quads[i].bottom, corners);
    const PlayPicture &p = quads[i].picture == 0 ? picture : bodies_[quads[i].picture - 1];
    FillPlayQuad(locked + (count++) * kVerticesPerQuad, corners, nullptr, p);
  }
  return n;
}

const char *cLongShortPrim::SoundPictureName(int32_t lssType) {
  return kSoundPictures[lssType >= 0 && lssType < 6 ? lssType : kDefaultSoundPicture];
}

void cLongShortPrim::Create(int32_t priority, int32_t capacityQuads) {
  if (buffer != nullptr || capacityQuads <= 0) return;
  int32_t lss = -1;
  // A missing event parameter leaves -1, which SoundPictureName turns into the default picture.
  if (!GetEventParam("LSS_TYPE", &lss)) lss = -1;
  PlayPicture plain;
  // Draw binds one texture for the whole buffer, so both pictures must share it. Otherwise no
  // buffer is made and AddChip keeps returning 0.
  if (!FindPlayPicture("long_short", &plain) || !FindPlayPicture(SoundPictureName(lss), &sound_) ||
      plain.textureId != sound_.textureId)
    return;
  cGsTexPrim::Create(priority, capacityQuads);
  picture = plain;
}

int32_t cLongShortPrim::AddChip(int32_t side, float y, float heightFactor, float widthFactor,
                                bool withSound) {
  if (locked == nullptr || count >= capacity || y < 0 || y > kLaneHeight) return 0;
  // The centres are 249 and 519. At width factor 1 the chips span 114 to 384 and 384 to 654,
  // meeting without a gap.
  float centre = (float)side * kFxPitch + kFxCentre;
  float corners[4][2];
  QuadCorners(centre - kFxHalfWidth * widthFactor, centre + kFxHalfWidth * widthFactor,
              y - heightFactor * (float)picture.height, y, corners);
  FillPlayQuad(locked + count * kVerticesPerQuad, corners, nullptr, withSound ? sound_ : picture);
  // Returns the new count, not an index, so the first chip gives 1 and 0 is left to mean nothing
  // was added.
  return ++count;
}

void cTpBtChip::Create(int32_t priority, int32_t quads) {
  KMD::CTexturePrimNew::Create(priority, quads);
  static const char *const kVariants[2] = {"test_notes_b", "test_notes"};
  for (int v = 0; v < 2; v++) found_[v] = ixau_image_get(&variants_[v], kVariants[v]) >= 0;
  // Without the first picture no quads exist, and it is also the fallback for the second.
  if (!found_[0]) return;
  for (int32_t i = 0; i < quads; i++) {
    int32_t q = AddImageRecord(variants_[0], TL2D::kQuadLinear | TL2D::kQuadKeep, nullptr, nullptr);
    SetQuadVisible(q, false);
  }
  float w = (float)variants_[0].width, h = (float)variants_[0].height;
  // The anchors are offsets from the middle of the foot, taken from the first variant's size and
  // used for both.
  anchorLeft = -w / 2, anchorRight = w - w / 2, anchorTop = -h, anchorBottom = 0;
}

void cTpBtChip::SetVariant(int32_t quad, int32_t variant) {
  int32_t v = variant == 1 && found_[1] ? 1 : 0;
  if (!IsQuadIndex(quad) || !found_[v]) return;
  // Texture and UVs change together, or the quad would show the new area of the old texture.
  SetTextureId(quad, (int32_t)variants_[v].texture_id);
  SetImageUV(quad, variants_[v]);
}

void cTpBtChip::SetScaledQuad(int32_t quad, float x, float y, float heightFactor,
                              float widthFactor) {
  // Scaling works around the foot: width 100, factor 0.5 and x 300 span 275 to 325, while the
  // bottom stays on y.
  float l = x + anchorLeft * widthFactor, r = x + anchorRight * widthFactor;
  float t = y + anchorTop * heightFactor, b = y + anchorBottom * heightFactor;
  TL2D::QuadPosition p = {{{l, t, 0}, {r, t, 0}, {l, b, 0}, {r, b, 0}}};
  SetPosition(quad, p);
}

void cTpBtChip::Draw() {
  IDirect3DDevice9 *device = TL2D::GetTextureDevice();
  if (device) SetSeparateAlphaAdd(device, true);
  TL2D::CTexturePrim::Draw();
  if (device) SetSeparateAlphaAdd(device, false);
}
