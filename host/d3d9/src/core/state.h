// Everything a state block captures: all device state but the targets.
#pragma once

#include <array>

#include "d3d9lite/d3d9.h"

namespace d3d9lite {

class Texture;
class VertexBuffer;
class IndexBuffer;
class Shader;

constexpr unsigned kRenderStates = 210;
constexpr unsigned kSamplers = 16;
constexpr unsigned kSamplerStates = 14;
constexpr unsigned kStages = 8;
constexpr unsigned kStageStates = 33;
constexpr unsigned kVertexConstants = 256;
constexpr unsigned kPixelConstants = 32;
constexpr unsigned kLights = 8;
constexpr unsigned kTransforms = 3;  // world, view, projection

struct Stream {
  VertexBuffer *buffer = nullptr;
  UINT offset = 0;
  UINT stride = 0;
};

struct State {
  std::array<DWORD, kRenderStates> render{};
  std::array<std::array<DWORD, kSamplerStates>, kSamplers> sampler{};
  std::array<std::array<DWORD, kStageStates>, kStages> stage{};
  std::array<Texture *, kSamplers> textures{};
  std::array<D3DMATRIX, kTransforms> transforms{};
  D3DVIEWPORT9 viewport{};
  RECT scissor{};
  DWORD fvf = 0;
  Stream stream0;
  IndexBuffer *indices = nullptr;
  Shader *vertex_shader = nullptr;
  Shader *pixel_shader = nullptr;
  std::array<std::array<float, 4>, kVertexConstants> vs_constants{};
  std::array<std::array<float, 4>, kPixelConstants> ps_constants{};
  D3DMATERIAL9 material{};
  std::array<D3DLIGHT9, kLights> lights{};
  std::array<BOOL, kLights> light_enabled{};
};

// Direct3D 9's documented defaults; zenable follows the automatic depth.
void SetDefaultState(State &state, bool auto_depth);
// Takes a hold on every object `state` names / drops them.
void HoldObjects(const State &state);
void UnholdObjects(const State &state);

}  // namespace d3d9lite
