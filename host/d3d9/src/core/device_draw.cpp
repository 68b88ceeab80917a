// Vertex input and draws. Draws are checked against the bound buffers and
// handed over with a digest of exactly the bytes they read.
#include <cstdio>
#include <cstring>

#include "core/device.h"
#include "core/names.h"

namespace d3d9lite {

// Setters and draws open with this macro, while the getters take only the mutex and so answer on
// whichever thread asks. It expands to two statements, so it has to stand at the top of a function
// body: the guard then lives until the function returns, and a call that OnRenderThread rejects
// leaves before it has touched any state.
#define RENDER_CALL(name)                              \
  std::lock_guard<std::recursive_mutex> guard(mutex_); \
  if (!OnRenderThread(name)) return D3DERR_INVALIDCALL

// Only these four exact combinations have a size. The sum for the first is 12 bytes of position, 4
// of colour and 8 of texture coordinates, 24 in all; XYZRHW adds a fourth position float, hence
// 28. Zero means the format cannot be drawn, and both SetFVF and CheckDraw rely on that.
UINT FvfSize(DWORD fvf) {
  switch (fvf) {
    case D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1:
      return 24;
    case D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1:
      return 28;
    case D3DFVF_XYZRHW | D3DFVF_DIFFUSE:
      return 20;
    case D3DFVF_XYZ | D3DFVF_DIFFUSE:
      return 16;
    default:
      return 0;
  }
}

// Each byte is xored in before the multiplication, so byte order matters. Passing an earlier
// result as the seed continues that digest, as if the two ranges lay end to end;
// DrawIndexedPrimitive uses this to join indices and vertices. A size of 0 returns the seed
// unchanged.
uint32_t Digest(const void *data, size_t size, uint32_t seed) {
  const auto *p = static_cast<const uint8_t *>(data);
  uint32_t h = seed;
  for (size_t i = 0; i < size; i++) h = (h ^ p[i]) * 16777619u;
  return h;
}

// Lists use fresh vertices for every primitive, while strips and fans share them: 4 triangles take
// 12 vertices as a list but 6 as a strip. An unknown type gives 0, which CheckDraw refuses.
static UINT VertexCount(D3DPRIMITIVETYPE type, UINT primitives) {
  switch (type) {
    case D3DPT_POINTLIST:
      return primitives;
    case D3DPT_LINELIST:
      return primitives * 2;
    case D3DPT_LINESTRIP:
      return primitives + 1;
    case D3DPT_TRIANGLELIST:
      return primitives * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
      return primitives + 2;
    default:
      return 0;
  }
}

HRESULT Device::SetFVF(DWORD fvf) {
  RENDER_CALL("SetFVF");
  // Format 0 is accepted and stored, though CheckDraw then refuses to draw with it. After a
  // refusal state_.fvf keeps its former value, so GetFVF still reports the old format; the flag is
  // what stops later draws from quietly using it.
  fvf_refused_ = fvf != 0 && FvfSize(fvf) == 0;
  refused_fvf_ = fvf;
  if (fvf_refused_) return Refuse("SetFVF", "not a vertex format the layer draws", Format("0x%x", fvf));
  state_.fvf = fvf;
  if (NotesCalls()) executor_->Note(Format("SetFVF 0x%x", fvf));
  return D3D_OK;
}

HRESULT Device::GetFVF(DWORD *pFVF) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (!pFVF) return Refuse("GetFVF", "no place for the answer", "null");
  *pFVF = state_.fvf;
  return D3D_OK;
}

HRESULT Device::SetStreamSource(UINT streamNumber, IDirect3DVertexBuffer9 *pStreamData, UINT offset, UINT stride) {
  RENDER_CALL("SetStreamSource");
  VertexBuffer *buffer = AsVertexBuffer(pStreamData);
  if (streamNumber != 0) return Refuse("SetStreamSource", "the device has stream 0 only", Format("%u", streamNumber));
  if (pStreamData && !buffer) return Refuse("SetStreamSource", "not a vertex buffer of this layer", "buffer");
  // An offset below the length and a stride above 0 are relied on later: DrawIndexedPrimitive
  // subtracts the offset from the length without a check of its own and divides by the stride.
  if (buffer && (offset >= buffer->length() || stride == 0 || stride > 255))
    return Refuse("SetStreamSource", "offset outside the buffer or stride not 1 to 255",
                  Format("#%u %u %u", buffer->id(), offset, stride));
  Rebind(state_.stream0.buffer, buffer);
  // Unbinding also clears offset and stride, so values passed along with a null buffer are not
  // kept.
  state_.stream0.offset = buffer ? offset : 0;
  state_.stream0.stride = buffer ? stride : 0;
  if (!NotesCalls()) return D3D_OK;
  char line[96];
  if (buffer)
    snprintf(line, sizeof line, "SetStreamSource 0 #%u %u %u", buffer->id(), offset, stride);
  else
    snprintf(line, sizeof line, "SetStreamSource 0 null 0 0");
  executor_->Note(line);
  return D3D_OK;
}

HRESULT Device::GetStreamSource(UINT streamNumber, IDirect3DVertexBuffer9 **ppStreamData, UINT *pOffset,
                                UINT *pStride) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (streamNumber != 0 || !ppStreamData || !pOffset || !pStride)
    return Refuse("GetStreamSource", "stream other than 0 or no place for the answer", Format("%u", streamNumber));
  // The caller receives a reference of its own and must release it. With nothing bound the call
  // still succeeds and hands back null.
  if (state_.stream0.buffer) state_.stream0.buffer->AddRef();
  *ppStreamData = state_.stream0.buffer;
  *pOffset = state_.stream0.offset;
  *pStride = state_.stream0.stride;
  return D3D_OK;
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer9 *pIndexData) {
  RENDER_CALL("SetIndices");
  IndexBuffer *buffer = AsIndexBuffer(pIndexData);
  // AsIndexBuffer gave null for a pointer that was not null, so the object is foreign. A null
  // argument passes and unbinds the indices.
  if (pIndexData && !buffer) return Refuse("SetIndices", "not an index buffer of this layer", "buffer");
  Rebind(state_.indices, buffer);
  if (!NotesCalls()) return D3D_OK;
  char line[48];
  if (buffer)
    snprintf(line, sizeof line, "SetIndices #%u", buffer->id());
  else
    snprintf(line, sizeof line, "SetIndices null");
  executor_->Note(line);
  return D3D_OK;
}

HRESULT Device::GetIndices(IDirect3DIndexBuffer9 **ppIndexData) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (!ppIndexData) return Refuse("GetIndices", "no place for the answer", "null");
  if (state_.indices) state_.indices->AddRef();
  *ppIndexData = state_.indices;
  return D3D_OK;
}

// The checks every draw shares: the vertex format, the primitives and the
// stride; 0 when they pass.
HRESULT Device::CheckDraw(const char *call, D3DPRIMITIVETYPE type, UINT primitives, UINT stride) {
  if (fvf_refused_) return Refuse(call, "the last SetFVF was refused", Format("0x%x", refused_fvf_));
  // The size is looked up again here because SetFVF lets 0 through.
  UINT size = FvfSize(state_.fvf);
  if (size == 0) return Refuse(call, "no vertex format set", "0");
  // The count of primitives needs its own test: a strip of 0 primitives still works out at 2
  // vertices, and a line strip at 1.
  if (VertexCount(type, primitives) == 0 || primitives == 0)
    return Refuse(call, "no primitives of a type the layer draws", Format("type %d count %u", (int)type, primitives));
  // A larger stride is fine, since vertices may carry padding; a smaller one would make
  // neighbouring vertices overlap.
  if (stride < size) return Refuse(call, "stride below the vertex size", Format("%u < %u", stride, size));
  return D3D_OK;
}

void Device::UploadPending() {
  // Goes through every bound texture, whether or not the coming draw samples it.
  for (Texture *texture : state_.textures)
    if (texture && texture->TakePending()) executor_->Upload(texture);
}

// The draw calls end here once their checks have passed. Uploads go first so that the executor has
// the current texels when it draws. The state is passed by address, not copied, so the executor
// reads the device's live state.
HRESULT Device::Draw(DrawCall draw) {
  UploadPending();
  draw.state = &state_;
  draw.target = render_target_;
  draw.depth = depth_;
  executor_->Draw(draw);
  return D3D_OK;
}

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void *data, UINT stride) {
  RENDER_CALL("DrawPrimitiveUP");
  if (HRESULT hr = CheckDraw("DrawPrimitiveUP", type, primitiveCount, stride)) return hr;
  UINT vertices = VertexCount(type, primitiveCount);
  if (!data) return Refuse("DrawPrimitiveUP", "no vertices", "null");
  // Drawing from user memory leaves stream 0 unset.
  Rebind(state_.stream0.buffer, (VertexBuffer *)nullptr);
  state_.stream0.offset = state_.stream0.stride = 0;
  // The user's memory is read here for exactly vertices * stride bytes, so it must hold that many.
  // When digests are off the draw carries 0.
  const uint32_t digest = DigestsDraws() ? Digest(data, (size_t)vertices * stride) : 0;
  DrawCall draw{"DrawPrimitiveUP", type, primitiveCount, vertices, stride, digest, nullptr};
  draw.user_vertices = data;
  return Draw(draw);
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) {
  RENDER_CALL("DrawPrimitive");
  const Stream &s = state_.stream0;
  if (!s.buffer) return Refuse("DrawPrimitive", "no vertex buffer on stream 0", "null");
  if (HRESULT hr = CheckDraw("DrawPrimitive", type, primitiveCount, s.stride)) return hr;
  UINT vertices = VertexCount(type, primitiveCount);
  // Worked out in 64 bits so that a large startVertex cannot wrap round and pass the check. With
  // offset 48, stride 24, start 10 and two listed triangles, first is 288 and bytes is 144, so the
  // buffer needs at least 432 bytes.
  uint64_t first = s.offset + (uint64_t)startVertex * s.stride;
  uint64_t bytes = (uint64_t)vertices * s.stride;
  if (first + bytes > s.buffer->length())
    return Refuse("DrawPrimitive", "vertices past the end of the buffer",
                  Format("start %u count %u", startVertex, vertices));
  uint32_t digest = 0;
  if (DigestsDraws()) {
    // The shadow bytes are read under their own mutex, which is separate from the device's.
    std::lock_guard<std::mutex> lock(s.buffer->shadow().mutex);
    digest = Digest(s.buffer->shadow().bytes.data() + first, bytes);
  }
  DrawCall draw{"DrawPrimitive", type, primitiveCount, vertices, s.stride, digest, nullptr};
  draw.start_vertex = startVertex;
  return Draw(draw);
}

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertexIndex, UINT minVertexIndex,
                                     UINT numVertices, UINT startIndex, UINT primCount) {
  RENDER_CALL("DrawIndexedPrimitive");
  const char *call = "DrawIndexedPrimitive";
  const Stream &s = state_.stream0;
  IndexBuffer *ib = state_.indices;
  if (!s.buffer || !ib) return Refuse(call, "no vertex buffer on stream 0 or no index buffer", "null");
  if (HRESULT hr = CheckDraw(call, type, primCount, s.stride)) return hr;
  if (numVertices == 0) return Refuse(call, "no vertices", "0");
  UINT count = VertexCount(type, primCount);
  unsigned isize = ib->IndexSize();
  // The length is in bytes, so it is divided by the index size first. A buffer of 120 bytes with
  // 2-byte indices holds 60: start 54 with two listed triangles just fits, a third triangle does
  // not.
  if ((uint64_t)startIndex + count > ib->length() / isize)
    return Refuse(call, "indices past the end of the index buffer", Format("start %u count %u", startIndex, count));
  // Signed 64-bit arithmetic, because the base may be negative and is valid as long as base plus
  // minimum is not below 0.
  int64_t lo = (int64_t)baseVertexIndex + minVertexIndex;
  int64_t hi = lo + numVertices;  // one past the last vertex the call may read
  // Whole vertices behind the stream offset. Length 2400, offset 240 and stride 24 leave 90, so
  // base 10, minimum 0 and count 80 end exactly at the limit, and count 81 is refused.
  uint64_t available = (s.buffer->length() - s.offset) / s.stride;
  if (lo < 0 || (uint64_t)hi > available)
    return Refuse(call, "vertex range outside the buffer",
                  Format("base %d min %u count %u", baseVertexIndex, minVertexIndex, numVertices));
  uint32_t digest = 0;
  {
    std::lock_guard<std::mutex> lock(ib->shadow().mutex);
    const uint8_t *indices = ib->shadow().bytes.data() + (size_t)startIndex * isize;
    // Every index is compared with the range the caller declared, before the base is added:
    // minimum 4 and count 10 admit 4 to 13. This is what makes the range check above cover all
    // vertices the draw reads. The copy goes into a zeroed 32-bit value, so 2-byte and 4-byte
    // indices share one path.
    for (UINT i = 0; i < count; i++) {
      uint32_t index = 0;
      memcpy(&index, indices + (size_t)i * isize, isize);
      if (index < minVertexIndex || index >= (uint64_t)minVertexIndex + numVertices)
        return Refuse(call, "index outside the vertex range", Format("%u", index));
    }
    // Taken while the index shadow is still locked. That lock is dropped before the vertex shadow
    // is locked, so the two are not held together here.
    if (DigestsDraws()) digest = Digest(indices, (size_t)count * isize);
  }
  if (DigestsDraws()) {
    std::lock_guard<std::mutex> lock(s.buffer->shadow().mutex);
    // Seeded with the index digest, so a change in either the indices or the vertices alters the
    // result. The whole declared range is covered, including vertices no index names.
    digest = Digest(s.buffer->shadow().bytes.data() + s.offset + (size_t)lo * s.stride,
                    (size_t)numVertices * s.stride, digest);
  }
  // The vertex count handed over is the declared range, not the number of indices; the executor
  // can derive the latter from the type and primitive count.
  DrawCall draw{"DrawIndexedPrimitive", type, primCount, numVertices, s.stride, digest, nullptr};
  draw.start_index = startIndex;
  draw.base_vertex = baseVertexIndex;
  draw.min_index = minVertexIndex;
  return Draw(draw);
}

}  // namespace d3d9lite
