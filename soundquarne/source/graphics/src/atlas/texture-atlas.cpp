// The texture atlas. Pages are filled as lockable A8R8G8B8 render targets,
// so that the device scales every picture into its cell once; `Build`
// compresses each open page into a texture of the atlas format and
// releases the uncompressed page. Built pages are registered once each,
// through the first cell that shows them, and live as long as the atlas.
//
// A page or copy the device refuses places no cell (Add answers 0); a
// page texture it refuses leaves that page's cells all zeros.
#include <algorithm>
#include <map>
#include <vector>

#include "d3d9lite/d3dx9.h"
#include "tl2d-device-utils.h"
#include "tl2d-texture-atlas.h"

namespace TL2D {
namespace {

// Packs scaled copies of source surfaces into shared pages and hands out numbered cells, whose
// texture regions can be read after a build. Add draws a picture on the current page and queues a
// pending cell; Build turns the queue into built cells, lets the open pages go and rewrites the
// region records. Cell numbers start at 1 and follow the order of adding across repeated builds,
// so both cell lists must keep that order. GetInfo answers zeros for a cell that has not been
// built yet.
struct PendingCell {
  IDirect3DSurface9 *page;
  int32_t x, y, width, height;
};

struct BuiltCell {
  IDirect3DTexture9 *page;  // null: the page could not be made
  float u0, v0, u1, v1;
};

class CIxaTextureAtlasImpl : public CIxaTextureAtlas {
 public:
  CIxaTextureAtlasImpl(int32_t pageWidth, int32_t pageHeight, D3DFORMAT format)
      : pageWidth_(pageWidth), pageHeight_(pageHeight), format_(format) {}
  ~CIxaTextureAtlasImpl() override;

  int32_t Add(IDirect3DSurface9 *source, int32_t x, int32_t y, int32_t width, int32_t height,
              int32_t cellWidth, int32_t cellHeight) override;
  TextureRegion GetInfo(int32_t cell) const override;
  void Build() override;

 private:
  bool PlaceCell(IDirect3DDevice9 *device, int32_t cellWidth, int32_t cellHeight, int32_t *cx,
                 int32_t *cy);
  bool OpenPage(IDirect3DDevice9 *device);
  void ConvertOpenPages();
  void ReleaseOpenPages();
  void MakeRecords();

  int32_t pageWidth_, pageHeight_;
  D3DFORMAT format_;
  std::vector<IDirect3DSurface9 *> openPages_;
  std::vector<PendingCell> pendingCells_;
  // Borrowed from openPages_, which holds the reference; null whenever no page is open.
  IDirect3DSurface9 *currentPage_ = nullptr;
  int32_t spaceWidth_ = 0, spaceHeight_ = 0;
  // Left edge of the next cell, top of the current row, and the tallest cell in that row, which
  // decides where the next row starts.
  int32_t cursorX_ = 0, rowY_ = 0, rowHeight_ = 0;
  std::vector<IDirect3DTexture9 *> builtPages_;
  std::vector<BuiltCell> builtCells_;
  std::map<int32_t, TextureRegion> records_;
  std::map<IDirect3DTexture9 *, IxaTextureExPtr> pageWrappers_;
};

// The wrappers go before the textures they were made from; pages never built are released last.
CIxaTextureAtlasImpl::~CIxaTextureAtlasImpl() {
  pageWrappers_.clear();
  records_.clear();
  builtCells_.clear();
  for (IDirect3DTexture9 *page : builtPages_) page->Release();
  ReleaseOpenPages();
}

bool CIxaTextureAtlasImpl::OpenPage(IDirect3DDevice9 *device) {
  IDirect3DSurface9 *page = CreateClearedRenderSurface(device, pageWidth_, pageHeight_);
  // A refusal leaves the cursor and the current page as they were, so a later, smaller cell can
  // still use the old page.
  if (page == nullptr) return false;
  cursorX_ = rowY_ = rowHeight_ = 0;
  spaceWidth_ = pageWidth_;
  spaceHeight_ = pageHeight_;
  currentPage_ = page;
  openPages_.push_back(page);
  return true;
}

// Shelf packing: the rest of the row, else a new row, else a new page.
bool CIxaTextureAtlasImpl::PlaceCell(IDirect3DDevice9 *device, int32_t cellWidth,
                                     int32_t cellHeight, int32_t *cx, int32_t *cy) {
  // On a page 1024 wide, cells of 200 x 100 stand at x = 0, 200, 400, 600 and 800; the sixth would
  // end at 1200, so it starts a new row at y = 100.
  if (currentPage_ != nullptr && cursorX_ + cellWidth <= spaceWidth_ &&
      rowY_ + cellHeight <= spaceHeight_) {
    *cx = cursorX_, *cy = rowY_;
    return true;
  }
  // Rows above are closed for good: the space left at their right end is not tried again.
  if (currentPage_ != nullptr && rowY_ + rowHeight_ + cellHeight <= spaceHeight_) {
    cursorX_ = 0;
    rowY_ += rowHeight_;
    rowHeight_ = 0;
    *cx = 0, *cy = rowY_;
    return true;
  }
  *cx = *cy = 0;
  return OpenPage(device);
}

int32_t CIxaTextureAtlasImpl::Add(IDirect3DSurface9 *source, int32_t x, int32_t y, int32_t width,
                                  int32_t height, int32_t cellWidth, int32_t cellHeight) {
  if (source == nullptr) return 0;
  IDirect3DDevice9 *device = GetResourceDevice(source);
  if (device == nullptr) return 0;
  int32_t cx, cy;
  bool placed = PlaceCell(device, cellWidth, cellHeight, &cx, &cy);
  RECT from = {x, y, x + width, y + height};
  RECT to = {cx, cy, cx + cellWidth, cy + cellHeight};
  // StretchRect must not run when placing failed, since currentPage_ may then be null or an older
  // page.
  bool copied =
      placed && device->StretchRect(source, &from, currentPage_, &to, D3DTEXF_LINEAR) == D3D_OK;
  device->Release();
  if (!copied) return 0;
  // Built and pending cells count together, so numbers stay unique after a build: 3 built and 2
  // pending give 6, and so do 5 built and none pending.
  int32_t index = static_cast<int32_t>(builtCells_.size() + pendingCells_.size() + 1);
  pendingCells_.push_back({currentPage_, cx, cy, cellWidth, cellHeight});
  // The cursor moves only after a successful copy, so the space of a failed one is used by the
  // next cell.
  cursorX_ += cellWidth;
  rowHeight_ = std::max(rowHeight_, cellHeight);
  // MakeRecords visits only numbers already in the map, so the zero record also enters the cell
  // for the next Build.
  records_[index] = TextureRegion{};
  return index;
}

TextureRegion CIxaTextureAtlasImpl::GetInfo(int32_t cell) const {
  auto found = records_.find(cell);
  return found != records_.end() ? found->second : TextureRegion{};
}

// Makes one texture for each open page, then resolves the pending cells against those textures in
// their order of adding. The open pages must still be alive here, as their surface pointers are
// the keys that join the two steps.
void CIxaTextureAtlasImpl::ConvertOpenPages() {
  std::map<IDirect3DSurface9 *, IDirect3DTexture9 *> converted;
  for (IDirect3DSurface9 *page : openPages_) {
    D3DSURFACE_DESC desc = {};
    page->GetDesc(&desc);
    IDirect3DDevice9 *device = GetResourceDevice(page);
    IDirect3DTexture9 *texture =
        device != nullptr ? CreatePlainTexture(device, desc.Width, desc.Height, format_) : nullptr;
    if (device != nullptr) device->Release();
    IDirect3DSurface9 *level0 = GetTopSurface(texture);
    if (level0 == nullptr || D3DXLoadSurfaceFromSurface(level0, nullptr, nullptr, page, nullptr,
                                                        nullptr, D3DX_DEFAULT, 0) != D3D_OK)
      ReleaseComPointer(&texture);
    if (level0 != nullptr) level0->Release();
    if (texture != nullptr) builtPages_.push_back(texture);
    converted[page] = texture;
  }
  for (const PendingCell &cell : pendingCells_) {
    IDirect3DTexture9 *texture = converted[cell.page];
    D3DSURFACE_DESC desc = {};
    if (texture == nullptr || texture->GetLevelDesc(0, &desc) != D3D_OK) {
      // The blank entry holds the cell's place; without it each later cell would show its
      // neighbour's picture.
      builtCells_.push_back(BuiltCell{});
      continue;
    }
    float w = static_cast<float>(desc.Width), h = static_cast<float>(desc.Height);
    // Pixels become fractions of the page: x = 128 and width 128 on a page 512 wide give u from
    // 0.25 to 0.5.
    builtCells_.push_back(
        {texture, cell.x / w, cell.y / h, (cell.x + cell.width) / w, (cell.y + cell.height) / h});
  }
}

// Also empties the queue, so it must follow ConvertOpenPages in a build. The next Add then opens a
// new page, since built pages are not filled further.
void CIxaTextureAtlasImpl::ReleaseOpenPages() {
  for (IDirect3DSurface9 *page : openPages_) page->Release();
  openPages_.clear();
  currentPage_ = nullptr;
  pendingCells_.clear();
  spaceWidth_ = spaceHeight_ = cursorX_ = rowY_ = rowHeight_ = 0;
}

// Rewrites the records of earlier builds too; their pages keep the same wrapper.
void CIxaTextureAtlasImpl::MakeRecords() {
  for (auto &record : records_) {
    size_t index = static_cast<size_t>(record.first);
    BuiltCell cell =
        index >= 1 && index <= builtCells_.size() ? builtCells_[index - 1] : BuiltCell{};
    if (cell.page == nullptr) {
      record.second = TextureRegion{};
      continue;
    }
    IxaTextureExPtr &wrapper = pageWrappers_[cell.page];
    if (wrapper == nullptr) wrapper = MakeSharedIxaTextureEx(cell.page);
    record.second = wrapper->MakeInfoUV(cell.u0, cell.v0, cell.u1, cell.v1, 1.0f, 1.0f);
  }
}

void CIxaTextureAtlasImpl::Build() {
  if (currentPage_ != nullptr) {
    ConvertOpenPages();
    ReleaseOpenPages();
  }
  MakeRecords();
}

}  // namespace

CIxaTextureAtlasPtr CreateTextureAtlas(int32_t pageWidth, int32_t pageHeight, D3DFORMAT format) {
  return CIxaTextureAtlasPtr(new CIxaTextureAtlasImpl(pageWidth, pageHeight, format));
}

}  // namespace TL2D
