// The font texture screen: kana written into a render target with the
// font texture's placements, colours and "@" commands.
#include <string>

#include "devtest-test3.h"
#include "tl2d-guide-text.h"
#include "tl2d-texture.h"

namespace TeldaneTest {
namespace {

constexpr uint32_t kTargetWidth = 512, kTargetHeight = 1024;
constexpr int32_t kTargetFormatArgb = 21, kQuadPriority = 0;
constexpr uint32_t kSecondColour = 0xFF64C832, kClearColour = 0xFF003200;

// The default placement: flowing on from the last text, measured first.
FontTexRect FlowingPlacement() { return {kFontTexFlowing, kFontTexFlowing, 0, 0}; }

// The font texture reads narrow text as code page 932.
void WriteKana(cQNFontTex *texture, FontTexRect placement, const char16_t *text) {
  std::string narrow;
  GraphicUtility::MakeCodePageText(narrow, GraphicUtility::kLanguageJapanese, text);
  texture->Drawf(&placement, "%s", narrow.c_str());
}

}  // namespace

void Test_QNFontTex::Init() {
  notReady_ = !IsReady();
  fontTexture_ = std::make_unique<cQNFontTex>();
  target_ = std::make_unique<TL2D::RenderTarget>();
  if (!TL2D::RenderTargetCreate(target_.get(), kTargetWidth, kTargetHeight, kTargetFormatArgb, 0)) {
    target_.reset();
    return;
  }
  fontTexture_->SetRenderTarget(target_.get());
  quad_ = std::make_unique<TL2D::CTexturePrim>();
  quad_->Create(kQuadPriority, 1);
  quad_->AddQuad(target_->texture, 0, nullptr, nullptr, nullptr);
  WriteTexts();
}

void Test_QNFontTex::WriteTexts() {
  WriteKana(fontTexture_.get(), FlowingPlacement(), u"あいうえお");
  WriteKana(fontTexture_.get(), FlowingPlacement(), u"かきくけこ");
  fontTexture_->SetBackgroundFill(false);
  fontTexture_->SetTextColour(kSecondColour);
  WriteKana(fontTexture_.get(), {0, 100, 0, 0}, u"さしすせそ");
  WriteKana(fontTexture_.get(), {0, 200, 0, 0}, u"@a300,300 @bff000000 @cffff0040 さしすせそ");
  fontTexture_->Reset();
  WriteKana(fontTexture_.get(), {0, 300, 100, 20}, u"@a-10,-10 @bffff0000 @cff00ffff たちつてと@Nなにぬねの");
}

void Test_QNFontTex::Render() {
  IDirect3DDevice9 *device = TL2D::GetTextureDevice();
  if (device != nullptr)
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, kClearColour, 1.0f, 0);
}

void Test_QNFontTex::Term() {
  quad_.reset();
  if (target_) TL2D::RenderTargetRelease(target_.get());
  target_.reset();
  fontTexture_.reset();
}

}  // namespace TeldaneTest
