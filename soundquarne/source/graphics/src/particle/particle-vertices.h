// The six strip vertices of one particle: top-left twice, top-right,
// bottom-left, bottom-right twice. Pixel coordinates divide u and v by the
// texture size.
#ifndef TL2D_PARTICLE_PARTICLE_VERTICES_H
#define TL2D_PARTICLE_PARTICLE_VERTICES_H

#include "tl2d-particle.h"

namespace ParticleEmitter {

struct TextureScale {
  bool pixelCoordinates;
  int32_t width, height;
};

void BuildParticleVertices(const CParticle &particle, const TextureScale &scale,
                           ParticleVertex out[6]);

}  // namespace ParticleEmitter

#endif
