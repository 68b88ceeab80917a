// GL programs: one vertex stage for every path, and a pixel stage per
// shader port or per fixed-function stage setup, compiled once each.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "core/state.h"
#include "d3d9lite/known_shaders.h"
#include "gl/gl.h"

namespace d3d9lite {

// How the vertex stage places vertices (uniform `u_mode`).
enum class VertexPath : int { Pretransformed = 0, Vertex2D = 1, FixedFunction = 2 };

// Sampler units the programs read: stages 0, 1, 6 and 7.
constexpr unsigned kProgramSamplers[4] = {0, 1, 6, 7};

// The values a program's uniforms hold (no padding: compared bytewise).
struct ProgramUniforms {
  GLint mode;
  float vs[20], mvp[16], viewport[4], c[32], tfactor[4];
  GLint alpha[2];
};

// A linked program, where its uniforms are and what they last got.
struct Program {
  GLuint name = 0;
  GLint mode, vs, mvp, viewport, c, tfactor, alpha;
  std::optional<ProgramUniforms> applied;
};

class ProgramCache {
 public:
  ~ProgramCache();
  // The program for a pixel port, or for the fixed-function stages of
  // `state` when `port` is None, made for the samplers `state` binds and
  // its alpha test; null with the log in `error` when GL refuses.
  Program *Get(ShaderPort port, const State &state, std::string *error);

 private:
  GLuint Build(const std::string &pixel_source, std::string *error);
  std::map<std::string, Program> programs_;
};

// The fixed-function pixel stage for the stage states of `state`.
std::string FixedFunctionSource(const State &state);
// The pixel stage of a port for the samplers and alpha test of `state`.
std::string PortSource(ShaderPort port, const State &state);

}  // namespace d3d9lite
