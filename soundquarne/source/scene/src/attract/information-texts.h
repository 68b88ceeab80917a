// The store information's page texts: the first and second text of a
// page as one markup text at the slot layer's "info" placeholder, the date
// at "date", in the board's own font set; the picture tags of the texts
// are picked out once per page when the pages are read, their packages
// requested then, and the pictures placed at "info" each frame.
#ifndef SCENE_ATTRACT_INFORMATION_TEXTS_H
#define SCENE_ATTRACT_INFORMATION_TEXTS_H

#include <cstdint>
#include <string>
#include <vector>

#include "attract/information-board.h"
#include "ui-fontset.h"
#include "ui-image-tags.h"
#include "ui-kazari-font.h"

namespace TL2D {
class CLayer;
}

// The markup of a page: its first text followed by its second.
std::string InformationPageMarkup(const InformationPage &page);

class InformationTexts {
 public:
  // The font set with its face and the glyphs of every page; the
  // pictures of every page.
  void Create(const std::vector<InformationPage> &pages);
  // The slot's texts on its layer, once a frame before Draw.
  void Show(int32_t slot, int32_t page, TL2D::CLayer *layer);
  void Draw(int32_t slot);
  void Hide(int32_t slot) { shown_[slot] = -1; }
  void Release() { ReleaseFontSet(&fonts_); }
  // The pictures of a page's texts.
  const InlineImageList &Pictures(int32_t page) const { return pictures_[(size_t)page]; }

 private:
  FontSetHandle fonts_;
  std::vector<InformationPage> pages_;
  std::vector<InlineImageList> pictures_;
  CKazariFont body_[2], date_[2];
  int32_t shown_[2] = {-1, -1};
};

#endif
