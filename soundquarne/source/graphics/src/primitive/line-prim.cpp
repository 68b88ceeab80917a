// Line lists, and box outlines drawn as four of their lines. A full list
// refuses each further line with one log line.
#include "ixa-layer.h"
#include "primitive/primitive-records.h"
#include "tl2d-log.h"
#include "tl2d-memory.h"

namespace TL2D {

CLinePrim::~CLinePrim() {
  Free(records_);
  records_ = nullptr;
}

// The records are made once; a list created again after Destroy gets
// fresh ones of the new size.
void CLinePrim::CreateList(int32_t priority, int32_t lines) {
  if (layerId_ != 0) return;
  Free(records_);
  records_ = static_cast<LineRecord *>(AllocateRecords(lines, sizeof(LineRecord)));
  capacity_ = records_ != nullptr ? lines : 0;
  CreateLayer(kPrimitiveLayerLines, priority);
  count_ = 0;
}

void CLinePrim::Create(int32_t priority, int32_t capacity) { CreateList(priority, capacity); }

void CLinePrim::Clear() { count_ = 0; }

void CLinePrim::Update() {
  if (layerId_ == 0) return;
  block_ = {count_, 0, records_};
  ixa_layer_send_data(static_cast<int32_t>(layerId_), &block_, sizeof(block_));
}

void CLinePrim::AddLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                        const PrimitiveColor &color0, const PrimitiveColor &color1) {
  if (count_ >= capacity_) {
    OutputErrorLog(kPrimitiveLogTag, "LinePrimの登録可能数を超えています。\n");
    return;
  }
  records_[count_].ends[0] = MakeScreenVertex(x0, y0, PackColor(color0));
  records_[count_].ends[1] = MakeScreenVertex(x1, y1, PackColor(color1));
  count_++;
}

void CLinePrim::AddLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                        const PrimitiveColor &color) {
  AddLine(x0, y0, x1, y1, color, color);
}

// Boxes past the line count's range are refused like a failed allocation.
void CBoxPrim::Create(int32_t priority, int32_t capacity) {
  int64_t lines = static_cast<int64_t>(capacity) * 4;
  CreateList(priority, lines <= INT32_MAX ? static_cast<int32_t>(lines) : -1);
}

void CBoxPrim::AddBox(int32_t x, int32_t y, int32_t width, int32_t height,
                      const PrimitiveColor &color) {
  AddBox(x, y, width, height, color, color, color, color);
}

void CBoxPrim::AddBox(int32_t x, int32_t y, int32_t width, int32_t height,
                      const PrimitiveColor &topLeft, const PrimitiveColor &bottomLeft,
                      const PrimitiveColor &topRight, const PrimitiveColor &bottomRight) {
  int32_t right = x + width, bottom = y + height;
  AddLine(x, y, right, y, topLeft, topRight);
  AddLine(right, y, right, bottom, topRight, bottomRight);
  AddLine(right, bottom, x, bottom, bottomRight, bottomLeft);
  AddLine(x, bottom, x, y, bottomLeft, topLeft);
}

}  // namespace TL2D
