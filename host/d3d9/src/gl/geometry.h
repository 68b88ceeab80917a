// Handing a draw's vertices and indices to GL through streaming buffers.
#pragma once

#include "executor/executor.h"
#include "gl/gl.h"

namespace d3d9lite {

class Geometry {
 public:
  Geometry();
  ~Geometry();
  // Describes the FVF's attributes, copies what the draw reads and draws.
  void Draw(const DrawCall &draw);

 private:
  void Stream(GLenum target, GLuint buffer, const void *bytes, size_t size);
  GLuint vao_ = 0, vertices_ = 0, indices_ = 0;
};

}  // namespace d3d9lite
