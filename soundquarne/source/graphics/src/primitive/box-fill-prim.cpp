// Filled boxes and quads as two triangles each. A full list refuses each
// further box with one log line.
#include "ixa-layer.h"
#include "primitive/primitive-records.h"
#include "tl2d-log.h"
#include "tl2d-memory.h"

namespace TL2D {

// Collects filled quads as six-vertex records in a buffer it owns and sends them to one player
// layer. Create makes the buffer and the layer, the Add calls append records, and Update sends a
// block with the count and the record pointer. Clear resets only the count, so the same buffer is
// filled again.
CBoxFillPrim::~CBoxFillPrim() {
  Free(records_);
  records_ = nullptr;
}

void CBoxFillPrim::Create(int32_t priority, int32_t capacity) {
  // A list whose layer is still live stays untouched; if the player no longer has the layer, both
  // records and layer are made anew.
  if (layerId_ != 0 && LayerId::IsLive(layerId_)) return;
  Free(records_);
  records_ = static_cast<BoxRecord *>(AllocateRecords(capacity, sizeof(BoxRecord)));
  // After a failed allocation the capacity is 0, so AddQuad refuses each quad before it can write
  // through the null pointer.
  capacity_ = records_ != nullptr ? capacity : 0;
  CreateLayer(kPrimitiveLayerBoxFill, priority);
  count_ = 0;
}

void CBoxFillPrim::Clear() { count_ = 0; }

void CBoxFillPrim::Update() {
  if (layerId_ == 0) return;
  block_ = {count_, 0, records_};
  ixa_layer_send_data(static_cast<int32_t>(layerId_), &block_, sizeof(block_));
}

void CBoxFillPrim::AddQuad(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                           int32_t x3, int32_t y3, const PrimitiveColor &c0,
                           const PrimitiveColor &c1, const PrimitiveColor &c2,
                           const PrimitiveColor &c3) {
  if (count_ >= capacity_) {
    OutputErrorLog(kPrimitiveLogTag, "BoxFillPrimの登録可能数を超えています。\n");
    return;
  }
  FillPrimitiveRecord(records_ + count_, x0, y0, x1, y1, x2, y2, x3, y3, c0, c1, c2, c3);
  count_++;
}

void CBoxFillPrim::AddQuad(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                           int32_t x3, int32_t y3, const PrimitiveColor &color) {
  AddQuad(x0, y0, x1, y1, x2, y2, x3, y3, color, color, color, color);
}

void CBoxFillPrim::AddBox(int32_t x, int32_t y, int32_t width, int32_t height,
                          const PrimitiveColor &topLeft, const PrimitiveColor &bottomLeft,
                          const PrimitiveColor &topRight, const PrimitiveColor &bottomRight) {
  int32_t right = x + width, bottom = y + height;
  // Corners run clockwise from the top left, but colours run top left, bottom left, top right,
  // bottom right; FillPrimitiveRecord pairs them up. A 30 x 40 box at 10,20 has corners 10,20,
  // 40,20, 40,60 and 10,60.
  AddQuad(x, y, right, y, right, bottom, x, bottom, topLeft, bottomLeft, topRight, bottomRight);
}

void CBoxFillPrim::AddBox(int32_t x, int32_t y, int32_t width, int32_t height,
                          const PrimitiveColor &color) {
  AddBox(x, y, width, height, color, color, color, color);
}

}  // namespace TL2D
