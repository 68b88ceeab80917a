// The meshes of the lane beds and the backdrops, built once into tables:
// strips of left/right vertex pairs running from the judgement end (z 0,
// the texture's bottom) to the far end (z 1, its top), and the button
// bed's four morph targets kept as offsets from its base.
#include <cmath>

#include "play-field.h"

namespace {

constexpr int32_t kAirPairs = kAirBedVertices / 2, kGeoPairs = kGeoBedVertices / 2;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// Pairs of each morph target that repeat their neighbour's, so the bed
// keeps its edges straight at the joins of the lane's sections.
constexpr int32_t kDuplicatePairs[3] = {10, 35, 60};

void Strip(FieldVertex *out, int32_t pairs) {
  for (int32_t k = 0; k < pairs; k++) {
    float z = (float)k / (float)(pairs - 1);
    out[2 * k] = {-0.5f, 0.0f, z, kWhite, 0.0f, 1.0f - z};
    out[2 * k + 1] = {0.5f, 0.0f, z, kWhite, 1.0f, 1.0f - z};
  }
}

// Target shapes in absolute positions: the far end raised, lowered,
// widened and narrowed.
D3DXVECTOR3 TargetPosition(int32_t target, const FieldVertex &v) {
  float z = v.z;
  switch (target) {
    case 0: return {v.x, v.y + 0.25f * z * z, z};
    case 1: return {v.x, v.y - 0.25f * z * z, z};
    case 2: return {v.x * (1.0f + z), v.y, z};
    default: return {v.x * (1.0f - 0.5f * z), v.y, z};
  }
}

struct Meshes {
  FieldVertex air[kAirBedVertices];
  FieldVertex geo[kGeoBedVertices];
  D3DXVECTOR3 offsets[kMorphTargets][kGeoBedVertices];
  FieldVertex dome[36], tunnel[36], flatA[20], flatB[20];

  Meshes() {
    Strip(air, kAirPairs);
    Strip(geo, kGeoPairs);
    for (int32_t t = 0; t < kMorphTargets; t++) {
      D3DXVECTOR3 *target = offsets[t];
      for (int32_t i = 0; i < kGeoBedVertices; i++) target[i] = TargetPosition(t, geo[i]);
      for (int32_t pair : kDuplicatePairs) {
        target[2 * pair] = target[2 * pair - 2];
        target[2 * pair + 1] = target[2 * pair - 1];
      }
      for (int32_t i = 0; i < kGeoBedVertices; i++)
        target[i] = target[i] - D3DXVECTOR3(geo[i].x, geo[i].y, geo[i].z);
    }
    Arc(dome, 18, 3.14159265f, 40.0f, false);
    Arc(tunnel, 18, 2.0f * 3.14159265f, 30.0f, true);
    Flat(flatA, 10, 80.0f, 0.0f);
    Flat(flatB, 10, 100.0f, -10.0f);
  }
  // A half dome or a tunnel round the lanes, radius r, seen from inside.
  static void Arc(FieldVertex *out, int32_t pairs, float sweep, float r, bool tunnel) {
    for (int32_t k = 0; k < pairs; k++) {
      float f = (float)k / (float)(pairs - 1), a = f * sweep;
      float x = -std::cos(a) * r, y = std::sin(a) * r;
      float depth = tunnel ? 0.0f : 60.0f;
      out[2 * k] = {x, y, depth, kWhite, f * 2.0f, 0.0f};
      out[2 * k + 1] = {x * (tunnel ? 1.0f : 0.3f), y * (tunnel ? 1.0f : 0.3f), 100.0f, kWhite,
                        f * 2.0f, 1.0f};
    }
  }
  // An upright wall behind the lanes, width w, its foot at y.
  static void Flat(FieldVertex *out, int32_t pairs, float w, float y) {
    for (int32_t k = 0; k < pairs; k++) {
      float f = (float)k / (float)(pairs - 1);
      out[2 * k] = {-w / 2, y + f * w, 90.0f, kWhite, 0.0f, 1.0f - f};
      out[2 * k + 1] = {w / 2, y + f * w, 90.0f, kWhite, 1.0f, 1.0f - f};
    }
  }
};

const Meshes &GetMeshes() {
  static const Meshes meshes;
  return meshes;
}

}  // namespace

const FieldVertex *AirBedMesh() { return GetMeshes().air; }
const FieldVertex *GeoBedMesh() { return GetMeshes().geo; }
const D3DXVECTOR3 *GeoBedMorphOffsets(int32_t target) {
  return target >= 0 && target < kMorphTargets ? GetMeshes().offsets[target] : nullptr;
}

void BlendGeoBed(const float weights[kMorphTargets], FieldVertex out[kGeoBedVertices]) {
  const Meshes &m = GetMeshes();
  for (int32_t i = 0; i < kGeoBedVertices; i++) {
    FieldVertex v = m.geo[i];
    for (int32_t t = 0; t < kMorphTargets; t++) {
      v.x += weights[t] * m.offsets[t][i].x;
      v.y += weights[t] * m.offsets[t][i].y;
      v.z += weights[t] * m.offsets[t][i].z;
    }
    out[i] = v;
  }
}

const FieldVertex *BackdropMeshVertices(BackdropMesh mesh) {
  const Meshes &m = GetMeshes();
  switch (mesh) {
    case kMeshDome: return m.dome;
    case kMeshTunnel: return m.tunnel;
    case kMeshFlatA: return m.flatA;
    case kMeshFlatB: return m.flatB;
    default: return nullptr;
  }
}
