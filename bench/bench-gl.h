// A GL program from a vertex and a pixel shader's source, for the plain GL
// loops the graphics benchmarks run beside the graphics layer.
#ifndef KZM_BENCH_GL_H
#define KZM_BENCH_GL_H

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <cstdint>
#include <vector>

inline GLuint bench_gl_program(const char *vertex, const char *pixel) {
  GLuint vs = glCreateShader(GL_VERTEX_SHADER), fs = glCreateShader(GL_FRAGMENT_SHADER);
  glShaderSource(vs, 1, &vertex, nullptr);
  glShaderSource(fs, 1, &pixel, nullptr);
  glCompileShader(vs);
  glCompileShader(fs);
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  return program;
}

// The rival of the graphics frames: alpha-blended textured quads of one
// side drawn as plain GL 3.3 into an FBO of the screen's size, one draw
// call a quad as the engine's layers make, placed over the screen in a
// fixed scatter or each covering it whole; a frame waits for the drawing.
struct bench_gl_quads {
  int width, height, side;
  GLuint program = 0, vao = 0, vbo = 0, fbo = 0, colour = 0, texture = 0;

  bench_gl_quads(int screen_width, int screen_height, int quad_side)
      : width(screen_width), height(screen_height), side(quad_side) {
    static const char vertex[] = R"(#version 330 core
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_tex;
uniform vec2 u_size;
out vec2 v_tex;
void main() {
  v_tex = a_tex;
  gl_Position = vec4(a_pos.x * 2.0 / u_size.x - 1.0, 1.0 - a_pos.y * 2.0 / u_size.y, 0.0, 1.0);
}
)";
    static const char pixel[] = R"(#version 330 core
in vec2 v_tex;
out vec4 o_col;
uniform sampler2D s0;
void main() { o_col = texture(s0, v_tex) * vec4(1.0, 1.0, 1.0, 0.5); }
)";
    program = bench_gl_program(vertex, pixel);
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    std::vector<uint32_t> pixels((size_t)side * (size_t)side);
    for (size_t p = 0; p < pixels.size(); p++) pixels[p] = 0xFF000000u | (uint32_t)(p * 977);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
  }
  ~bench_gl_quads() {
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &colour);
    glDeleteTextures(1, &texture);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
  }
  bench_gl_quads(const bench_gl_quads &) = delete;
  bench_gl_quads &operator=(const bench_gl_quads &) = delete;

  // Quads of the loop's side in its scatter, one draw call each.
  void Frame(int quads) {
    Begin();
    for (int i = 0; i < quads; i++)
      Quad((float)((i * 37) % (width - side)), (float)((i * 53) % (height - side)), (float)side, (float)side);
    glFinish();
  }
  // Quads each covering the whole FBO, the texture stretched over it.
  void FullScreenFrame(int quads) {
    Begin();
    for (int i = 0; i < quads; i++) Quad(0, 0, (float)width, (float)height);
    glFinish();
  }

 private:
  void Begin() {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, width, height);
    glClearColor(0.125f, 0.1875f, 0.25f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program);
    glUniform2f(glGetUniformLocation(program, "u_size"), (float)width, (float)height);
    glBindVertexArray(vao);
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), (const void *)(2 * sizeof(float)));
  }
  void Quad(float x, float y, float w, float h) {
    const float quad[16] = {x, y, 0, 0, x + w, y, 1, 0, x, y + h, 0, 1, x + w, y + h, 1, 1};
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
};

#endif
