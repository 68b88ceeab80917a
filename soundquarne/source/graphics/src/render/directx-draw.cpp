// Converting the player's vertex streams into device vertices and drawing
// them from the one vertex buffer. A draw larger than the buffer is drawn
// in pieces: lists in whole primitives, strips sharing their joining
// vertices, fans repeating their first vertex.
#include <cmath>
#include <cstring>

#include "render/directx.h"
#include "render/render-stats.h"

namespace TL2D {
namespace {

struct PrimitiveShape {
  D3DPRIMITIVETYPE type;
  int32_t unit;    // vertices of a list primitive, 1 for strips and fans
  int32_t shared;  // vertices a strip piece shares with the next
};

// Translates the player's primitive numbers; a number not listed draws as points.
PrimitiveShape ShapeOf(int32_t playerType) {
  switch (playerType) {
    case 1:
    case 3: return {D3DPT_LINELIST, 2, 0};
    case 2: return {D3DPT_LINESTRIP, 1, 1};
    case 4: return {D3DPT_TRIANGLELIST, 3, 0};
    case 5: return {D3DPT_TRIANGLESTRIP, 1, 2};
    case 6: return {D3DPT_TRIANGLEFAN, 1, 1};
    default: return {D3DPT_POINTLIST, 1, 0};
  }
}

// Counts whole primitives and drops leftover vertices: 7 vertices make 2 list triangles or 5 strip
// triangles. Too few vertices, such as 1 for a strip, give 0 instead of a negative count.
UINT PrimitiveCount(D3DPRIMITIVETYPE type, int32_t vertices) {
  int32_t count;
  switch (type) {
    case D3DPT_LINELIST: count = vertices / 2; break;
    case D3DPT_LINESTRIP: count = vertices - 1; break;
    case D3DPT_TRIANGLELIST: count = vertices / 3; break;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: count = vertices - 2; break;
    default: count = vertices; break;
  }
  return count > 0 ? static_cast<UINT>(count) : 0;
}

// The stride of the source stream in floats. It must count the same parts that ConvertVertex
// reads, or every vertex after the first would be read from the wrong place. UV, colour and XY
// together make 2 + 1 + 2 = 5. XYZ wins if both position flags are set.
int32_t ValuesPerVertex(int32_t flags) {
  int32_t n = 0;
  if (flags & kVertexUV) n += 2;
  if (flags & kVertexSkip2) n += 2;
  if (flags & kVertexColor) n += 1;
  if (flags & kVertexXYZ) {
    n += 3;
  } else if (flags & kVertexXY) {
    n += 2;
  }
  return n;
}

// The colour slot carries the bytes red, green, blue, alpha.
uint32_t PackColor(const float *slot) {
  // The slot holds bytes, not a number, so they are copied out unchanged. The bytes 11, 22, 33, 44
  // (hex) become 0x44112233, the alpha-first order of a device colour.
  uint8_t rgba[4];
  std::memcpy(rgba, slot, 4);
  return static_cast<uint32_t>(rgba[3]) << 24 | static_cast<uint32_t>(rgba[0]) << 16 |
         static_cast<uint32_t>(rgba[1]) << 8 | rgba[2];
}

// Reads the parts in their fixed stream order: UV, two skipped values, colour, position. Parts
// missing from the flags keep the defaults: opaque white, with zero UV and depth.
DeviceVertex ConvertVertex(const float *values, int32_t flags) {
  DeviceVertex vertex = {0.0f, 0.0f, 0.0f, 0xFFFFFFFFu, 0.0f, 0.0f};
  if (flags & kVertexUV) vertex.u = *values++, vertex.v = *values++;
  if (flags & kVertexSkip2) values += 2;
  if (flags & kVertexColor) vertex.color = PackColor(values++);
  if (flags & kVertexXYZ) {
    vertex.x = values[0], vertex.y = values[1], vertex.z = values[2];
  } else if (flags & kVertexXY) {
    vertex.x = values[0], vertex.y = values[1];
  }
  // Pixel centres; depth keeps its value.
  vertex.x -= 0.5f, vertex.y -= 0.5f;
  return vertex;
}

// Half the cross product of two edges; the absolute value makes the winding irrelevant. The
// corners (0,0), (4,0), (0,3) give 12 / 2 = 6. Each vertex must begin with x and y as floats.
double TriangleArea(const uint8_t *a, const uint8_t *b, const uint8_t *c) {
  float p[3][2];
  std::memcpy(p[0], a, 8), std::memcpy(p[1], b, 8), std::memcpy(p[2], c, 8);
  double cross = (p[1][0] - p[0][0]) * static_cast<double>(p[2][1] - p[0][1]) -
                 (p[1][1] - p[0][1]) * static_cast<double>(p[2][0] - p[0][0]);
  return std::fabs(cross) / 2.0;
}

// Sums the triangles' areas; vertex positions start each vertex.
int64_t TrianglesArea(D3DPRIMITIVETYPE type, UINT primitives, const void *vertices, UINT stride) {
  // Strip triangle i uses vertices i to i + 2, while a fan triangle takes vertex 0 and two
  // neighbours. Any type other than list or strip is summed as a fan, so callers must pass
  // triangle types only.
  const uint8_t *v = static_cast<const uint8_t *>(vertices);
  double area = 0.0;
  for (UINT i = 0; i < primitives; i++) {
    if (type == D3DPT_TRIANGLELIST)
      area += TriangleArea(v + 3 * i * stride, v + (3 * i + 1) * stride, v + (3 * i + 2) * stride);
    else if (type == D3DPT_TRIANGLESTRIP)
      area += TriangleArea(v + i * stride, v + (i + 1) * stride, v + (i + 2) * stride);
    else
      area += TriangleArea(v, v + (i + 1) * stride, v + (i + 2) * stride);
  }
  // Vertices far off screen (or not numbers) must not overflow the count.
  constexpr double kMaxArea = 9.0e15;
  // Written as a negated comparison because a comparison with NaN is false, so NaN is also
  // replaced here; converting it to an integer would be undefined.
  if (!(area < kMaxArea)) area = kMaxArea;
  return static_cast<int64_t>(area);
}

// Converts source vertices [first, first + n) behind `lead` buffer slots.
void ConvertRange(CDirectX *dx, const float *values, int32_t stride, int32_t flags, int32_t lead,
                  int32_t first, int32_t n) {
  // The index is widened before the multiplication so that a long stream cannot overflow 32 bits.
  // The caller keeps lead + n within kVertexBufferSize.
  for (int32_t i = 0; i < n; i++)
    dx->vertices[lead + i] = ConvertVertex(values + static_cast<size_t>(first + i) * stride, flags);
}

void DrawBuffer(CDirectX *dx, D3DPRIMITIVETYPE type, int32_t vertices) {
  UINT primitives = PrimitiveCount(type, vertices);
  if (primitives == 0) return;
  DrawVertices(dx, type, primitives, dx->vertices, sizeof(DeviceVertex));
}

}  // namespace

// Takes any vertex layout that starts with x and y, since the area count reads them there. Points
// are drawn but not counted.
void DrawVertices(CDirectX *dx, D3DPRIMITIVETYPE type, UINT primitives, const void *vertices,
                  UINT stride) {
  // The device is done with the vertices when this call returns, which lets DrawPrimitive refill
  // the same buffer for the next piece.
  dx->device->DrawPrimitiveUP(type, primitives, vertices, stride);
  if (type == D3DPT_TRIANGLELIST || type == D3DPT_TRIANGLESTRIP || type == D3DPT_TRIANGLEFAN) {
    AddTriangleDraw(static_cast<int32_t>(primitives), TrianglesArea(type, primitives, vertices, stride));
  } else if (type == D3DPT_LINELIST || type == D3DPT_LINESTRIP) {
    AddLineDraw(static_cast<int32_t>(primitives));
  }
}

void DrawPrimitive(CDirectX *dx, const float *values, int32_t count, int32_t flags, int32_t type) {
  if (count < 1 || values == nullptr) return;
  PrimitiveShape shape = ShapeOf(type);
  int32_t stride = ValuesPerVertex(flags);
  // SetProjection only stores the matrix; it reaches the shader here, at the next draw.
  UploadProjection(dx);
  if (shape.type == D3DPT_TRIANGLEFAN) {
    // Each piece repeats vertex 0, then goes on from the last vertex drawn.
    dx->vertices[0] = ConvertVertex(values, flags);
    // If the buffer held 4 vertices, a fan of 6 would be drawn as 0, 1, 2, 3 and then 0, 3, 4, 5.
    for (int32_t next = 1; next < count;) {
      int32_t n = count - next < kVertexBufferSize - 1 ? count - next : kVertexBufferSize - 1;
      ConvertRange(dx, values, stride, flags, 1, next, n);
      DrawBuffer(dx, shape.type, n + 1);
      // Steps back one vertex, so the last edge of this piece is the first edge of the next.
      next += n - 1;
      // Stops when only the vertex already drawn is left. Going on would give n = 1 and advance by
      // 0, so the loop would never end.
      if (next + 1 >= count) break;
    }
    return;
  }
  // Rounds the buffer down to whole primitives so that no list triangle or line is split: 100
  // slots would take 99 triangle vertices. Strips, with a unit of 1, use the whole buffer.
  int32_t piece = (kVertexBufferSize / shape.unit) * shape.unit;
  for (int32_t first = 0; first < count;) {
    int32_t n = count - first < piece ? count - first : piece;
    ConvertRange(dx, values, stride, flags, 0, first, n);
    DrawBuffer(dx, shape.type, n);
    // With room for 4 vertices, a triangle strip of 6 would be drawn as 0 to 3 and then 2 to 5.
    first += n - shape.shared;
    // Ends a strip once only shared vertices remain, as they would be drawn again without any
    // advance. It also stops a strip too short for one primitive, where first has gone negative.
    if (first + shape.shared >= count) break;
  }
}

// The stencil buffer holds the nesting depth of masks, with levels counted from 1. Operation 0
// starts writing a mask shape, 1 draws content inside it, 2 removes the level. For level 2, shape
// pixels at depth 1 rise to 2, content draws only where the depth is 2, and removal lowers those
// pixels to 1 again.
void SetMask(CDirectX *dx, int32_t operation, int32_t level, int32_t x, int32_t y, int32_t width,
             int32_t height) {
  IDirect3DDevice9 *device = dx->device;
  switch (operation) {
    case 0:
      SetScissor(dx, x, y, width, height);
      device->SetRenderState(D3DRS_STENCILENABLE, TRUE);
      device->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
      device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
      // Only pixels inside the enclosing mask pass, so a nested mask can narrow the outer one but
      // never widen it.
      device->SetRenderState(D3DRS_STENCILREF, static_cast<DWORD>(level - 1));
      device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_INCRSAT);
      dx->maskActive = true;
      return;
    case 1:
      SetScissor(dx, x, y, width, height);
      // With no mask begun, the scissor rectangle alone limits the drawing.
      if (!dx->maskActive) return;
      device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
      device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
      device->SetRenderState(D3DRS_STENCILREF, static_cast<DWORD>(level));
      device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
      return;
    case 2:
      if (dx->maskActive) {
        device->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
        device->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
        device->SetRenderState(D3DRS_STENCILREF, static_cast<DWORD>(level));
        // Lowers the pixels of this level across the whole rectangle, so the rectangle has to
        // cover the shape drawn after operation 0.
        device->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_DECRSAT);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
        struct MaskVertex {
          float x, y, z;
          uint32_t color;
        };
        float left = static_cast<float>(x), top = static_cast<float>(y);
        float right = static_cast<float>(x + width), bottom = static_cast<float>(y + height);
        const MaskVertex quad[4] = {{left, top, 0, 0xFFFFFFFFu},
                                    {right, top, 0, 0xFFFFFFFFu},
                                    {left, bottom, 0, 0xFFFFFFFFu},
                                    {right, bottom, 0, 0xFFFFFFFFu}};
        // Starts with the usual format, so there is a valid one to put back even if GetFVF fails.
        DWORD previous = kPrimitiveFvf;
        device->GetFVF(&previous);
        device->SetFVF(kMaskQuadFvf);
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(MaskVertex));
        device->SetFVF(previous);
        // Removing the outermost level ends stencil testing. After a deeper level colour writes
        // stay off until operation 1 turns them on again.
        if (level == 1) {
          device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
          device->SetRenderState(D3DRS_STENCILENABLE, FALSE);
          dx->maskActive = false;
        }
      }
      ResetScissor(dx);
      return;
    default:
      ResetScissor(dx);
      return;
  }
}

}  // namespace TL2D
