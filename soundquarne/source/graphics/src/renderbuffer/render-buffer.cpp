// The buffer's cells: each buffered layer gets the next free cell of the
// current column, or the top of a new column to its right; the cursor
// moves only when a cell is placed, so a refused cell leaves room for a
// smaller one later. Cells come back only all at once, with Release.
#include "kzm-log.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-render-buffer.h"

namespace TL2D {
namespace {

const char kBufferedLayerModule[] = "CBufferedLayer";

void FreeBufferedLayer(CBufferedLayer *record) {
  if (record->layer != nullptr) record->layer->Release();
  delete record;
}

}  // namespace

CIxaRenderBuffer::~CIxaRenderBuffer() { CIxaRenderBuffer::Release(); }

void CIxaRenderBuffer::Release() {
  for (CBufferedLayer *record : layers_) FreeBufferedLayer(record);
  layers_.clear();
  index_.clear();
  cursorX_ = cursorY_ = columnWidth_ = 0;
}

bool CIxaRenderBuffer::CreateBuffer(int32_t width, int32_t height, int32_t rangeFirst,
                                    int32_t rangeEnd) {
  Release();
  return CreateMipmapped(width, height, rangeFirst, rangeEnd, true, 0);
}

bool CIxaRenderBuffer::CreateForPriority(int32_t width, int32_t height, int32_t priority) {
  return CreateBuffer(width, height, priority, priority + 1);
}

CBufferedLayer *CIxaRenderBuffer::FindBufferedLayer(int32_t packageId, const char *name) const {
  if (name == nullptr) return nullptr;
  auto found = index_.find({packageId, name});
  return found != index_.end() ? found->second : nullptr;
}

bool CIxaRenderBuffer::PlaceCell(int32_t cellWidth, int32_t cellHeight, int32_t *x, int32_t *y) {
  if (cursorX_ + cellWidth <= width_ && cursorY_ + cellHeight <= height_) {
    *x = cursorX_, *y = cursorY_;
    return true;
  }
  if (cellHeight <= height_ && cursorX_ + columnWidth_ + cellWidth <= width_) {
    cursorX_ += columnWidth_;
    cursorY_ = 0;
    columnWidth_ = cellWidth;
    *x = cursorX_, *y = 0;
    return true;
  }
  return false;
}

CBufferedLayer *CIxaRenderBuffer::CreateBufferedLayer(int32_t packageId, const char *name,
                                                      int32_t userValue, float scaleX, float scaleY,
                                                      float phase, int32_t padLeft, int32_t padTop,
                                                      int32_t padRight, int32_t padBottom,
                                                      int32_t marginX, int32_t marginY,
                                                      int32_t extraWidth, int32_t extraHeight) {
  if (texture_ == nullptr || name == nullptr) return nullptr;
  auto *record = new CBufferedLayer{this, nullptr, phase, {}, {}, userValue};
  if (!GraphicUtility::CreateLayerByPackageId(&record->layer, packageId, name, rangeFirst_, 0,
                                              true)) {
    FreeBufferedLayer(record);
    return nullptr;
  }
  CLayer *layer = record->layer;
  layer->SetScale(scaleX, scaleY);
  int32_t w = 0, h = 0;
  layer->GetSize(&w, &h);
  int32_t sw = static_cast<int32_t>(static_cast<float>(w) * scaleX);
  int32_t sh = static_cast<int32_t>(static_cast<float>(h) * scaleY);
  float *rect = record->rect;
  rect[0] = static_cast<float>(-padLeft - sw / 2);
  rect[1] = static_cast<float>(-padTop - sh / 2);
  rect[2] = static_cast<float>(padLeft + sw + padRight);
  rect[3] = static_cast<float>(padTop + sh + padBottom);
  int32_t cw = static_cast<int32_t>(rect[2] + 1.0f), ch = static_cast<int32_t>(rect[3] + 1.0f);
  int32_t cellWidth = marginX + cw + extraWidth, cellHeight = marginY + ch + extraHeight;
  int32_t x = 0, y = 0;
  if (!PlaceCell(cellWidth, cellHeight, &x, &y)) {
    FreeBufferedLayer(record);
    return nullptr;
  }
  log_misc(kBufferedLayerModule, "CreateLayer %s %d,%d (%dx%d) scale %4.2fx%4.2f -> (%dx%d) ", name,
           x, y, w, h, static_cast<double>(scaleX), static_cast<double>(scaleY), cw, ch);
  layer->SetPosition(static_cast<float>(x + marginX + padLeft),
                     static_cast<float>(y + marginY + padTop));
  layer->MarkTransformChanged(false);
  layer->SetLayerBit11(true);
  layer->SetRect(x, y, cellWidth, cellHeight);
  float textureWidth = static_cast<float>(width_), textureHeight = static_cast<float>(height_);
  record->cell[0] = (static_cast<float>(x + marginX) + 0.5f) / textureWidth;
  record->cell[1] = (static_cast<float>(y + marginY) + 0.5f) / textureHeight;
  record->cell[2] = static_cast<float>(cw - 1) / textureWidth;
  record->cell[3] = static_cast<float>(ch - 1) / textureHeight;
  cursorY_ += cellHeight;
  if (cellWidth > columnWidth_) columnWidth_ = cellWidth;
  index_[{packageId, name}] = record;
  layers_.push_back(record);
  return record;
}

CBufferedLayer *CIxaRenderBuffer::GetBufferedLayer(int32_t packageId, const char *name,
                                                   int32_t userValue, float scaleX, float scaleY,
                                                   float phase, int32_t padLeft, int32_t padTop,
                                                   int32_t padRight, int32_t padBottom,
                                                   int32_t marginX, int32_t marginY,
                                                   int32_t extraWidth, int32_t extraHeight) {
  if (CBufferedLayer *found = FindBufferedLayer(packageId, name)) return found;
  return CreateBufferedLayer(packageId, name, userValue, scaleX, scaleY, phase, padLeft, padTop,
                             padRight, padBottom, marginX, marginY, extraWidth, extraHeight);
}

CBufferedLayer *CIxaRenderBuffer::CreateBufferedLayerSimple(const char *name, float scale,
                                                            float phase, int32_t padLeft,
                                                            int32_t padTop, int32_t padRight,
                                                            int32_t padBottom) {
  return CreateBufferedLayer(kRenderBufferDefaultPackage, name, 0, scale, scale, phase, padLeft,
                             padTop, padRight, padBottom, 0, 0, 0, 0);
}

CBufferedLayer *CIxaRenderBuffer::GetBufferedLayerSimple(const char *name, float scale, float phase,
                                                         int32_t padLeft, int32_t padTop) {
  if (CBufferedLayer *found = FindBufferedLayer(kRenderBufferDefaultPackage, name)) return found;
  return CreateBufferedLayerSimple(name, scale, phase, padLeft, padTop, 0, 0);
}

}  // namespace TL2D
