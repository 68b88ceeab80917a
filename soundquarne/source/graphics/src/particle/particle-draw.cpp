// Drawing the particles: six vertices each in one strip, the duplicated
// first and last corners joining neighbours by degenerate triangles, so a
// whole emitter is one draw with the shaders the player's draw has bound.
#include <cmath>

#include "particle/particle-vertices.h"
#include "render/directx.h"

namespace ParticleEmitter {
namespace {

constexpr float kRadiansPerDegree = 0.017453292f;

uint32_t ClampedByte(float component) {
  float scaled = component * 255.0f;
  if (scaled < 0.0f) scaled = 0.0f;
  if (scaled > 255.0f) scaled = 255.0f;
  return static_cast<uint32_t>(scaled);
}

}  // namespace

void CParticleEmitter::DrawAtLevel(void *user, int32_t level, const TL2D::RenderHookEntry *) {
  auto *emitter = static_cast<CParticleEmitter *>(user);
  if (level == emitter->priority_ && emitter->particles_.Count() > 0) emitter->Draw();
}

void BuildParticleVertices(const CParticle &particle, const TextureScale &scale,
                           ParticleVertex out[6]) {
  const Channel *c = particle.channels;
  float ax = c[kChannelAngleX].value * kRadiansPerDegree;
  float ay = c[kChannelAngleY].value * kRadiansPerDegree;
  float az = c[kChannelAngleZ].value * kRadiansPerDegree;
  float cx = std::cos(ax), sx = std::sin(ax), cy = std::cos(ay), sy = std::sin(ay);
  float cz = std::cos(az), sz = std::sin(az);
  float scaleX = c[kChannelScaleX].value, scaleY = c[kChannelScaleY].value;
  float x = c[kChannelX].value, y = c[kChannelY].value;
  uint32_t color = ClampedByte(c[kChannelAlpha].value) << 24 |
                   ClampedByte(c[kChannelRed].value) << 16 |
                   ClampedByte(c[kChannelGreen].value) << 8 | ClampedByte(c[kChannelBlue].value);
  float uScale = scale.pixelCoordinates ? 1.0f / static_cast<float>(scale.width) : 1.0f;
  float vScale = scale.pixelCoordinates ? 1.0f / static_cast<float>(scale.height) : 1.0f;
  const float uv[4][2] = {{particle.tu0, particle.tv0},
                          {particle.tu1, particle.tv0},
                          {particle.tu0, particle.tv1},
                          {particle.tu1, particle.tv1}};
  ParticleVertex corners[4];
  for (int i = 0; i < 4; i++) {
    float a = particle.corners[i][0], b = particle.corners[i][1];
    corners[i] = {a * (sz * sy * sx + cz * cx) * scaleX + b * (cz * sy * sx - sz * cx) * scaleY + x,
                  a * sz * cy * scaleX + b * cz * cy * scaleY + y,
                  0.0f,
                  color,
                  uv[i][0] * uScale,
                  uv[i][1] * vScale};
  }
  out[0] = corners[0];
  out[1] = corners[0];
  out[2] = corners[1];
  out[3] = corners[2];
  out[4] = corners[3];
  out[5] = corners[3];
}

void CParticleEmitter::Draw() {
  TL2D::CDirectX *dx = TL2D::GetDirectX();
  if (dx->device == nullptr) return;
  int32_t savedBlend = dx->blendKind;
  TL2D::SetBlendKind(dx, blendKind_);
  dx->device->SetTexture(0, texture_);
  TL2D::SetColorConstants(dx, multiply_, add_);
  const TextureScale scale = {pixelCoordinates_, textureWidth_, textureHeight_};
  int32_t count = 0;
  for (int32_t index = particles_.First(); !particles_.IsEnd(index); index = particles_.Next(index))
    BuildParticleVertices(particles_.Record(index), scale,
                          &vertices_[static_cast<size_t>(count++) * 6]);
  TL2D::DrawVertices(dx, D3DPT_TRIANGLESTRIP, static_cast<UINT>(6 * count - 4), &vertices_[1],
                     sizeof(ParticleVertex));
  TL2D::SetScissor(dx, 0, 0, dx->targetWidth, dx->targetHeight);
  TL2D::SetBlendKind(dx, savedBlend);
}

}  // namespace ParticleEmitter
