// The emitter's pool, source rectangles and steps.
#include "tl2d-particle.h"
#include "tl2d-texture.h"

namespace ParticleEmitter {
namespace {

constexpr size_t kReservedSourceRects = 64;
constexpr int32_t kDrawGroup = 0;

void SetCornersFromRect(CParticle *particle, const SourceRect &rect) {
  float w = static_cast<float>(rect.textureWidth), h = static_cast<float>(rect.textureHeight);
  particle->tu0 = (static_cast<float>(rect.x) - 0.5f) / w;
  particle->tv0 = (static_cast<float>(rect.y) - 0.5f) / h;
  particle->tu1 = (static_cast<float>(rect.x + rect.width) - 0.5f) / w;
  particle->tv1 = (static_cast<float>(rect.y + rect.height) - 0.5f) / h;
  float left = static_cast<float>(rect.pivotX - rect.width / 2);
  float top = static_cast<float>(rect.pivotY - rect.height / 2);
  float right = left + static_cast<float>(rect.width),
        bottom = top + static_cast<float>(rect.height);
  const float xy[4][2] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
  for (int i = 0; i < 4; i++) {
    particle->corners[i][0] = xy[i][0];
    particle->corners[i][1] = xy[i][1];
    particle->corners[i][2] = 0.0f;
    particle->corners[i][3] = 1.0f;
  }
}

}  // namespace

CParticleEmitter::CParticleEmitter(int32_t capacity)
    : particles_(capacity), vertices_(static_cast<size_t>(particles_.Capacity()) * 6) {
  sourceRects_.reserve(kReservedSourceRects);
  TL2D::AddAfterLevelHook(kDrawGroup, this, &CParticleEmitter::DrawAtLevel);
}

CParticleEmitter::~CParticleEmitter() {
  TL2D::RemoveAfterLevelHook(kDrawGroup, this, &CParticleEmitter::DrawAtLevel);
}

void CParticleEmitter::SetTexture(int32_t priority, IDirect3DTexture9 *texture) {
  priority_ = priority;
  texture_ = texture;
  pixelCoordinates_ = false;
  D3DSURFACE_DESC desc;
  if (texture != nullptr && texture->GetLevelDesc(0, &desc) == D3D_OK) {
    textureWidth_ = static_cast<int32_t>(desc.Width);
    textureHeight_ = static_cast<int32_t>(desc.Height);
  } else {
    textureWidth_ = textureHeight_ = 1;
  }
  sourceRects_.clear();
}

void CParticleEmitter::SetTextureByImage(int32_t priority, const char *imageName) {
  ixau_image_info image = {};
  if (imageName == nullptr || ixau_image_get(&image, imageName) < 0) return;
  SetTexture(priority, TL2D::FindTextureWithReplacement(static_cast<int32_t>(image.handle)));
}

void CParticleEmitter::AddSourceRect(int32_t x, int32_t y, int32_t width, int32_t height,
                                     int32_t pivotX, int32_t pivotY) {
  sourceRects_.push_back({x, y, width, height, textureWidth_, textureHeight_, pivotX, pivotY});
}

void CParticleEmitter::AddSourceRectByImage(const char *imageName, int32_t pivotX, int32_t pivotY) {
  ixau_image_info image = {};
  bool known = imageName != nullptr && ixau_image_get(&image, imageName) >= 0 &&
               texture_ != nullptr &&
               TL2D::FindTextureWithReplacement(static_cast<int32_t>(image.handle)) == texture_;
  if (!known) {
    AddSourceRect(0, 0, 0, 0, 0, 0);
    return;
  }
  AddSourceRect(static_cast<int32_t>(static_cast<float>(textureWidth_) * image.u_left),
                static_cast<int32_t>(static_cast<float>(textureHeight_) * image.v_top), image.width,
                image.height, pivotX, pivotY);
}

CParticle *CParticleEmitter::NewParticle(int32_t sourceIndex) {
  CParticle *particle = particles_.Allocate();
  if (particle == nullptr) return &scratch_;
  if (sourceIndex >= 0 && sourceIndex < GetSourceRectCount())
    SetCornersFromRect(particle, sourceRects_[static_cast<size_t>(sourceIndex)]);
  return particle;
}

void CParticleEmitter::SetColors(const float multiply[4], const float add[4]) {
  for (int i = 0; i < 4; i++) multiply_[i] = multiply[i], add_[i] = add[i];
}

void CParticleEmitter::Update() {
  for (int32_t index = particles_.First(); !particles_.IsEnd(index);) {
    int32_t next = particles_.Next(index);
    CParticle &particle = particles_.Record(index);
    for (Channel &channel : particle.channels) {
      channel.velocity += channel.acceleration;
      channel.value += channel.velocity;
    }
    if (particle.life-- <= 0) particles_.Remove(index);
    index = next;
  }
}

}  // namespace ParticleEmitter
