// Many small textured quads that move, scale, turn and fade by themselves.
// The owner picks a texture and a priority, registers source rectangles of
// the texture, asks for particles and fills in their start values and
// rates, and calls Update once a frame; all live particles go out in one
// draw when the priority hooks pass the emitter's priority in draw group 0.
// Main thread only.
#ifndef TL2D_PARTICLE_H
#define TL2D_PARTICLE_H

#include <cstdint>
#include <vector>

#include "d3d9lite/d3d9.h"
#include "tl2d-linked-list.h"
#include "tl2d-render-hooks.h"

namespace ParticleEmitter {

// Each channel moves by its velocity, which moves by its acceleration.
struct Channel {
  float value, velocity, acceleration;
};

enum ParticleChannel {
  kChannelX,
  kChannelY,
  kChannelScaleX,
  kChannelScaleY,
  kChannelAngleX,  // degrees
  kChannelAngleY,
  kChannelAngleZ,
  kChannelRed,  // 0..1
  kChannelGreen,
  kChannelBlue,
  kChannelAlpha,
  kChannelCount
};

constexpr int32_t kDefaultParticleLife = 120;

struct CParticle {
  Channel channels[kChannelCount] = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0},
                                     {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 0, 0},
                                     {1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
  int32_t life = kDefaultParticleLife;  // steps left
  // x, y, z, w about the position: top-left, top-right, bottom-left,
  // bottom-right.
  float corners[4][4] = {};
  float tu0 = 0, tu1 = 0, tv0 = 0, tv1 = 0;
};

// One vertex of the emitter's strip.
struct ParticleVertex {
  float x, y, z;
  uint32_t color;  // ARGB
  float u, v;
};
static_assert(sizeof(ParticleVertex) == 24, "a particle vertex is 24 bytes");

struct SourceRect {
  int32_t x, y, width, height;
  int32_t textureWidth, textureHeight;
  int32_t pivotX, pivotY;
};

class CParticleEmitter {
 public:
  explicit CParticleEmitter(int32_t capacity);
  CParticleEmitter(const CParticleEmitter &) = delete;
  CParticleEmitter &operator=(const CParticleEmitter &) = delete;
  virtual ~CParticleEmitter();

  // Drops the source rectangles; live particles stay.
  void SetTexture(int32_t priority, IDirect3DTexture9 *texture);
  // Nothing for an unknown image.
  void SetTextureByImage(int32_t priority, const char *imageName);
  void AddSourceRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t pivotX,
                     int32_t pivotY);
  // An empty rectangle for an image that is unknown or on another texture.
  void AddSourceRectByImage(const char *imageName, int32_t pivotX, int32_t pivotY);
  // A particle shaped by the source rectangle (none for an index out of
  // range). A full pool gives a scratch record that is never drawn.
  CParticle *NewParticle(int32_t sourceIndex);
  // One step of every live particle, oldest first.
  void Update();

  // Texture coordinates given in texels rather than fractions.
  void SetPixelCoordinates(bool on) { pixelCoordinates_ = on; }
  // Four floats each, red, green, blue, alpha.
  void SetColors(const float multiply[4], const float add[4]);
  // A blend kind of the engine's device context.
  void SetBlendKind(int32_t kind) { blendKind_ = kind; }
  int32_t GetLiveCount() const { return particles_.Count(); }
  int32_t GetSourceRectCount() const { return static_cast<int32_t>(sourceRects_.size()); }

 private:
  static void DrawAtLevel(void *user, int32_t level, const TL2D::RenderHookEntry *entry);
  void Draw();

  int32_t priority_ = 0;
  int32_t textureWidth_ = 1, textureHeight_ = 1;
  bool pixelCoordinates_ = false;
  IDirect3DTexture9 *texture_ = nullptr;
  LinkedList<CParticle> particles_;
  std::vector<SourceRect> sourceRects_;
  std::vector<ParticleVertex> vertices_;
  float multiply_[4] = {1, 1, 1, 1};
  float add_[4] = {0, 0, 0, 0};
  int32_t blendKind_ = 0;
  CParticle scratch_;
};

}  // namespace ParticleEmitter

#endif
