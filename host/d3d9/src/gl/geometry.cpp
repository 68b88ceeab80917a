/*
 * Turns one draw call into GL vertex and index bindings followed by a single GL draw. Vertices
 * passed as user memory are streamed into one shared buffer for each draw, while vertex and index
 * buffers keep GL copies in a map by buffer id, uploaded again when their version moves. Every
 * path binds the vertex array first, then the vertex buffer, and only then describes the
 * attributes, because GL records the bound buffer at that moment.
 */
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

// Converts a primitive count to the number of vertices or indices GL expects. The default covers
// strips and fans, where the first triangle takes three and each further one adds one: 5 triangles
// need 7.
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
void DescribeAttributes(DWORD fvf, UINT stride, size_t offset) {
  bool rhw = (fvf & D3DFVF_XYZRHW) != 0;
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, rhw ? 4 : 3, GL_FLOAT, GL_FALSE, (GLsizei)stride, (const void *)offset);
  // The offset walks the vertex in FVF order. With XYZRHW, diffuse and a texture coordinate,
  // colour starts at byte 16 and the coordinate at 20; with plain XYZ they start at 12 and 16.
  offset += rhw ? 16 : 12;
  if (fvf & D3DFVF_DIFFUSE) {
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, (GLsizei)stride, (const void *)offset);
    offset += 4;
  } else {
    glDisableVertexAttribArray(1);
    // A disabled array makes the shader read this constant for every vertex.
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
}

Geometry::~Geometry() {
  for (auto &entry : resident_) glDeleteBuffers(1, &entry.second.name);
  glDeleteBuffers(1, &vertices_);
  glDeleteVertexArrays(1, &vao_);
}

void Geometry::Forget(unsigned buffer_id) {
  auto found = resident_.find(buffer_id);
  if (found == resident_.end()) return;
  glDeleteBuffers(1, &found->second.name);
  // The entry has to go with the GL name, or a later draw with the same id would bind a deleted
  // buffer.
  resident_.erase(found);
}

// Orphans the old contents so GL never waits for a draw still reading them.
void Geometry::Stream(GLenum target, GLuint buffer, const void *bytes, size_t size) {
  glBindBuffer(target, buffer);
  glBufferData(target, (GLsizeiptr)size, nullptr, GL_STREAM_DRAW);
  glBufferSubData(target, 0, (GLsizeiptr)size, bytes);
}

// The buffer's bytes go up whole when an unlock changed them since; the
// version is read before the copy, so a change racing with it only
// causes one more upload.
void Geometry::BindResident(GLenum target, BufferBytes &buffer) {
  Resident &r = resident_[buffer.buffer_id()];
  if (!r.name) glGenBuffers(1, &r.name);
  glBindBuffer(target, r.name);
  unsigned version = buffer.version();
  if (r.version == version) return;
  // The lock is held through the upload because GL copies the bytes before glBufferData returns.
  std::lock_guard<std::mutex> lock(buffer.shadow().mutex);
  glBufferData(target, (GLsizeiptr)buffer.length(), buffer.shadow().bytes.data(), GL_STATIC_DRAW);
  r.version = version;
}

void Geometry::Draw(const DrawCall &draw) {
  const State &s = *draw.state;
  glBindVertexArray(vao_);
  GLenum mode = Mode(draw.type);
  GLsizei count = ElementCount(draw.type, draw.primitives);
  if (draw.user_vertices) {
    Stream(GL_ARRAY_BUFFER, vertices_, draw.user_vertices, (size_t)draw.vertices * draw.stride);
    DescribeAttributes(s.fvf, draw.stride, 0);
    glDrawArrays(mode, 0, count);
    return;
  }
  BindResident(GL_ARRAY_BUFFER, *s.stream0.buffer);
  if (strcmp(draw.call, "DrawIndexedPrimitive") != 0) {
    // The start vertex is folded into the attribute offset, so the draw begins at 0. Stream offset
    // 64, start vertex 10 and stride 24 give byte 304.
    DescribeAttributes(s.fvf, draw.stride, s.stream0.offset + (size_t)draw.start_vertex * draw.stride);
    glDrawArrays(mode, 0, count);
    return;
  }
  DescribeAttributes(s.fvf, draw.stride, s.stream0.offset);
  IndexBuffer &ib = *s.indices;
  // The element buffer binding is stored in the vertex array, so it must follow glBindVertexArray.
  BindResident(GL_ELEMENT_ARRAY_BUFFER, ib);
  unsigned size = ib.IndexSize();
  // GL takes the start as a byte offset: index 6 of 16-bit indices is byte 12. The base vertex is
  // added to each index by GL, so it stays out of the attribute offset.
  glDrawElementsBaseVertex(mode, count, size == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                           (const void *)((size_t)draw.start_index * size), draw.base_vertex);
}

}  // namespace d3d9lite
