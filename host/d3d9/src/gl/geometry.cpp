#include "gl/geometry.h"

#include <cstdint>
#include <cstring>
#include <mutex>

#include "core/state.h"
#include "resources/resources.h"

namespace d3d9lite {

namespace {

GLenum Mode(D3DPRIMITIVETYPE type) {
  switch (type) {
    case D3DPT_POINTLIST: return GL_POINTS;
    case D3DPT_LINELIST: return GL_LINES;
    case D3DPT_LINESTRIP: return GL_LINE_STRIP;
    case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
  }
}

GLsizei ElementCount(D3DPRIMITIVETYPE type, UINT primitives) {
  switch (type) {
    case D3DPT_POINTLIST: return (GLsizei)primitives;
    case D3DPT_LINELIST: return (GLsizei)primitives * 2;
    case D3DPT_LINESTRIP: return (GLsizei)primitives + 1;
    case D3DPT_TRIANGLELIST: return (GLsizei)primitives * 3;
    default: return (GLsizei)primitives + 2;
  }
}

// Position, diffuse colour (BGRA bytes) and one texture coordinate, where
// the FVF has them; a missing colour reads white.
void DescribeAttributes(DWORD fvf, UINT stride) {
  size_t offset = 0;
  bool rhw = (fvf & D3DFVF_XYZRHW) != 0;
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, rhw ? 4 : 3, GL_FLOAT, GL_FALSE, (GLsizei)stride, (const void *)offset);
  offset += rhw ? 16 : 12;
  if (fvf & D3DFVF_DIFFUSE) {
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, (GLsizei)stride, (const void *)offset);
    offset += 4;
  } else {
    glDisableVertexAttribArray(1);
    glVertexAttrib4f(1, 1, 1, 1, 1);
  }
  if (fvf & D3DFVF_TEX1) {
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, (GLsizei)stride, (const void *)offset);
  } else {
    glDisableVertexAttribArray(2);
    glVertexAttrib4f(2, 0, 0, 0, 1);
  }
}

}  // namespace

Geometry::Geometry() {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertices_);
  glGenBuffers(1, &indices_);
}

Geometry::~Geometry() {
  glDeleteBuffers(1, &indices_);
  glDeleteBuffers(1, &vertices_);
  glDeleteVertexArrays(1, &vao_);
}

// Orphans the old contents so GL never waits for a draw still reading them.
void Geometry::Stream(GLenum target, GLuint buffer, const void *bytes, size_t size) {
  glBindBuffer(target, buffer);
  glBufferData(target, (GLsizeiptr)size, nullptr, GL_STREAM_DRAW);
  glBufferSubData(target, 0, (GLsizeiptr)size, bytes);
}

void Geometry::Draw(const DrawCall &draw) {
  const State &s = *draw.state;
  glBindVertexArray(vao_);
  GLenum mode = Mode(draw.type);
  GLsizei count = ElementCount(draw.type, draw.primitives);
  if (draw.user_vertices) {
    Stream(GL_ARRAY_BUFFER, vertices_, draw.user_vertices, (size_t)draw.vertices * draw.stride);
    DescribeAttributes(s.fvf, draw.stride);
    glDrawArrays(mode, 0, count);
    return;
  }
  VertexBuffer &vb = *s.stream0.buffer;
  bool indexed = strcmp(draw.call, "DrawIndexedPrimitive") == 0;
  {
    std::lock_guard<std::mutex> lock(vb.shadow().mutex);
    size_t first = s.stream0.offset + (size_t)draw.start_vertex * draw.stride;
    if (!indexed) {
      Stream(GL_ARRAY_BUFFER, vertices_, vb.shadow().bytes.data() + first, (size_t)draw.vertices * draw.stride);
    } else {
      Stream(GL_ARRAY_BUFFER, vertices_, vb.shadow().bytes.data() + s.stream0.offset,
             vb.length() - s.stream0.offset);
    }
  }
  DescribeAttributes(s.fvf, draw.stride);
  if (!indexed) {
    glDrawArrays(mode, 0, count);
    return;
  }
  IndexBuffer &ib = *s.indices;
  unsigned size = ib.IndexSize();
  {
    std::lock_guard<std::mutex> lock(ib.shadow().mutex);
    Stream(GL_ELEMENT_ARRAY_BUFFER, indices_, ib.shadow().bytes.data() + (size_t)draw.start_index * size,
           (size_t)count * size);
  }
  glDrawElementsBaseVertex(mode, count, size == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, nullptr, draw.base_vertex);
}

}  // namespace d3d9lite
