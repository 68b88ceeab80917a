// Handing a draw's vertices and indices to GL: user memory through a
// streaming buffer, vertex and index buffers as GL buffers of their own.
#pragma once

#include <map>

#include "executor/executor.h"
#include "gl/gl.h"

namespace d3d9lite {

class BufferBytes;

class Geometry {
 public:
  Geometry();
  ~Geometry();
  // Describes the FVF's attributes, brings what the draw reads to GL and
  // draws.
  void Draw(const DrawCall &draw);
  // A vertex or index buffer is gone.
  void Forget(unsigned buffer_id);

 private:
  struct Resident {
    GLuint name = 0;
    unsigned version = 0;  // of the bytes GL holds
  };
  void Stream(GLenum target, GLuint buffer, const void *bytes, size_t size);
  void BindResident(GLenum target, BufferBytes &buffer);
  GLuint vao_ = 0, vertices_ = 0;
  std::map<unsigned, Resident> resident_;
};

}  // namespace d3d9lite
