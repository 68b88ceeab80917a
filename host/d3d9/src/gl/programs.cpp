// Compiling and caching programs. The vertex stage is shared: positions
// land half a pixel over, as the device's pixel centres sit on integers,
// and y flips so that framebuffer row 0 holds the device's top row.
#include "gl/programs.h"

#include <vector>

namespace d3d9lite {

namespace {

// Mode 0 takes pixel positions: with a viewport at 0 and 640 wide, x = 0 becomes 0.5 * 2 / 640 -
// 1, the centre of GL's first column. Multiplying by w lets GL's own divide give that back while
// colours still interpolate in perspective. The other modes work in clip space, where half a pixel
// is 1 / width times w; y is shifted before it is negated, and depth goes from 0..w to GL's -w..w.
const char kVertexSource[] = R"(#version 330 core
layout(location = 0) in vec4 a_pos;
layout(location = 1) in vec4 a_col;
layout(location = 2) in vec2 a_tex;
uniform int u_mode;
uniform vec4 u_vs[5];
uniform mat4 u_mvp;
uniform vec4 u_viewport;
out vec4 v_col;
out vec2 v_tex;
void main() {
  vec4 p;
  v_tex = a_tex;
  if (u_mode == 0) {
    float w = a_pos.w != 0.0 ? 1.0 / a_pos.w : 1.0;
    vec2 ndc = (a_pos.xy + 0.5 - u_viewport.xy) * 2.0 / u_viewport.zw - 1.0;
    gl_Position = vec4(ndc * w, (2.0 * a_pos.z - 1.0) * w, w);
    v_col = a_col;
    return;
  }
  if (u_mode == 1) {
    p = vec4(dot(a_pos, u_vs[0]), dot(a_pos, u_vs[1]), dot(a_pos, u_vs[2]), dot(a_pos, u_vs[3]));
    v_col = clamp(a_col * u_vs[4], 0.0, 1.0);
  } else {
    p = u_mvp * a_pos;
    v_col = a_col;
  }
  p.xy += vec2(1.0 / u_viewport.z, -1.0 / u_viewport.w) * p.w;
  p.y = -p.y;
  p.z = 2.0 * p.z - p.w;
  gl_Position = p;
}
)";

GLuint Compile(GLenum kind, const std::string &source, std::string *error) {
  GLuint shader = glCreateShader(kind);
  const char *text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  std::vector<char> log(4096);
  glGetShaderInfoLog(shader, (GLsizei)log.size(), nullptr, log.data());
  *error = log.data();
  glDeleteShader(shader);
  return 0;
}

}  // namespace

ProgramCache::~ProgramCache() {
  for (auto &entry : programs_) glDeleteProgram(entry.second.name);
}

// The whole pixel source is the key, so states that yield the same text share one program. Map
// nodes do not move, so a returned pointer lasts as long as the cache. A failed build is not
// remembered and runs again next time.
Program *ProgramCache::Get(ShaderPort port, const State &state, std::string *error) {
  std::string source = port == ShaderPort::None ? FixedFunctionSource(state) : PortSource(port, state);
  auto found = programs_.find(source);
  if (found != programs_.end()) return &found->second;
  GLuint name = Build(source, error);
  if (!name) return nullptr;
  auto at = [name](const char *uniform) { return glGetUniformLocation(name, uniform); };
  Program program{name,    at("u_mode"),     at("u_vs"),   at("u_mvp"),
                  at("u_viewport"), at("c"), at("u_tfactor"), at("u_alpha"), std::nullopt};
  return &(programs_[source] = program);
}

GLuint ProgramCache::Build(const std::string &pixel_source, std::string *error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, kVertexSource, error);
  if (!vs) return 0;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, pixel_source, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // GL only flags an attached shader for deletion, so both go when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    std::vector<char> log(4096);
    glGetProgramInfoLog(program, (GLsizei)log.size(), nullptr, log.data());
    *error = log.data();
    glDeleteProgram(program);
    return 0;
  }
  // glUniform1i writes to the current program, so this one must be bound first. It stays bound on
  // return, so a cache miss in Get changes GL state.
  glUseProgram(program);
  static const char *const samplers[] = {"s0", "s1", "s6", "s7"};
  // s6 reads unit 6, not 2; a sampler the source lacks has location -1, which GL ignores.
  for (unsigned i = 0; i < 4; i++) glUniform1i(glGetUniformLocation(program, samplers[i]), (GLint)kProgramSamplers[i]);
  return program;
}

}  // namespace d3d9lite
