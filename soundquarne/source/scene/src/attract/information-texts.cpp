/*
 * Turns the operator's pages into drawable text and pictures for two slots. Create does the costly
 * work once: it copies the pages, feeds their glyphs to one font set and keeps a picture list per
 * page. After that shown_ links the calls: Show records the slot's page there, Draw reads it to
 * choose the pictures, and Hide sets it to -1. Create must come first, since Show ignores a page
 * outside the copied list.
 */
#include "attract/information-texts.h"

#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"

namespace {

const char kInformationFace[] = "DFPMaruGothic-SB";
constexpr uint32_t kInformationCharset = 128;
constexpr int32_t kInformationChips = 65536, kInformationChipTexture = 1024;
constexpr int32_t kBoundPriority = 31, kFreePriority = 30;
constexpr int32_t kAlignTopLeft = 0, kAlignTopRight = 2;
// The placeholder's colour tints it; the markup gives its own colours.
constexpr float kInformationInk[4] = {1, 1, 1, 1};

void SetUpInformationText(CKazariFont *text, FontSetHandle *fonts, const char *placeholder, int32_t alignment) {
  text->SetupWithFontSet(fonts, kBoundPriority, "", 0, 0, kInformationInk, false, 0, 0, 0, 0);
  text->SetPlaceholderPath(placeholder);
  text->SetAlignment(alignment);
}

}  // namespace

std::string InformationPageMarkup(const InformationPage &page) { return page.first + page.second; }

void InformationTexts::Create(const std::vector<InformationPage> &pages) {
  pages_ = pages;
  CreateFontSet(&fonts_, kInformationChips, kInformationChipTexture, kInformationChipTexture);
  SetFontFace(&fonts_, 0, kInformationFace, kInformationCharset);
  // Runs parallel to pages_, so one page number indexes both.
  pictures_.assign(pages_.size(), InlineImageList());
  for (size_t i = 0; i < pages_.size(); ++i) {
    // Built by the same function Show uses, so the glyphs and pictures prepared here match the
    // text displayed later. The date adds glyphs but is not searched for pictures.
    const std::string markup = InformationPageMarkup(pages_[i]);
    ParseFontSetText(&fonts_, markup.c_str(), nullptr, nullptr);
    ParseFontSetText(&fonts_, pages_[i].date.c_str(), nullptr, nullptr);
    ParseMarkupParams(&pictures_[i], markup.c_str());
    PreloadImageTags(markup.c_str());
  }
  for (int32_t slot = 0; slot < 2; ++slot) {
    SetUpInformationText(&body_[slot], &fonts_, "info", kAlignTopLeft);
    SetUpInformationText(&date_[slot], &fonts_, "date", kAlignTopRight);
  }
}

void InformationTexts::Show(int32_t slot, int32_t page, TL2D::CLayer *layer) {
  if (page < 0 || page >= (int32_t)pages_.size()) return;
  // The text is set only when the slot's page changes. Hide forgets the page, so the same page
  // coming back is set again.
  if (shown_[slot] != page) {
    shown_[slot] = page;
    const InformationPage &shown = pages_[(size_t)page];
    // A page of layout 1 stands in front of the board's own pictures.
    const int32_t priority = shown.layout == 1 ? kFreePriority : kBoundPriority;
    // Passed through "%s" so that a percent sign in the operator's text is not read as a format.
    body_[slot].SetText("%s", InformationPageMarkup(shown).c_str());
    date_[slot].SetText("%s", shown.date.c_str());
    body_[slot].SetPriority(priority);
    date_[slot].SetPriority(priority);
  }
  // Done on every call, even for an unchanged page, because the slot's layer moves while the pages
  // slide.
  for (CKazariFont *text : {&body_[slot], &date_[slot]}) {
    text->SetLayer(layer);
    text->Refresh();
  }
}

void InformationTexts::Draw(int32_t slot) {
  const int32_t page = shown_[slot];
  if (page < 0 || page >= (int32_t)pages_.size()) return;
  body_[slot].Draw();
  date_[slot].Draw();
  // The pictures follow the placeholder the body text took this frame.
  if (TL2D::CMovieClip *clip = body_[slot].GetPlaceholder())
    for (const InlineImageItem &item : pictures_[(size_t)page].items) DrawImageItemAtClip(item, clip, 0, 0);
}
