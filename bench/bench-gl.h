// A GL program from a vertex and a pixel shader's source, for the plain GL
// loops the graphics benchmarks run beside the graphics layer.
#ifndef KZM_BENCH_GL_H
#define KZM_BENCH_GL_H

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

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

#endif
