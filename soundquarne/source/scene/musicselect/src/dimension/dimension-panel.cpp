// One cell of the event dimension list on the page's layer: the base movie
// attached at the cell's placeholder, its face label running into its
// loop, and the jacket, marks, level and names over it.
#include "gamehelper-music-font.h"
#include "musicselect-dimension-list.h"
#include "musicselect-music-panel.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-layer.h"
#include "tl2d-movie-clip.h"

namespace {

// Shows one cell of the list. SetCell clamps its arguments, has MakeDimensionPanelView choose
// names and textures, attaches the base movie, and ShowView hands the result to the pictures,
// level and texts. Setup must run first, as it stores the layer and the path that each placeholder
// path is built from. The layer is borrowed: Release forgets it without destroying it. SetCell
// starts the face label, and StateFuncLabel, stepped by Update, waits for its loop; IsIdle reports
// whether that wait is over.
constexpr int32_t kLowestCell = -3, kHighestDifficulty = 5, kLevelDigits = 2;
constexpr float kLevelScale = 2.0f / 3.0f;
// A name wider than its place scrolls; the box is the layout's.
constexpr float kTickerSpeed = 1.5f;
constexpr int32_t kTickerPause = 120, kTickerGap = 40, kTickerBox = 216;
const char kLevelFormat[] = "ms_diff_num_s%d";
const char kNameStyle[] = "[c:FF545754][dsc:33666666:88666666][ds:2][sz:12]";
const float kWhite[4] = {1, 1, 1, 1};
// The order matches the array of view names in ShowView and is also the order of the draw calls.
const char *const kPictureClips[3] = {"jacket_usr", "diff_m_base", "diff_base"};
const char *const kTextClips[2] = {"title_usr", "artist_usr"};

TL2D::CMovieClip *child_clip(TL2D::CLayer *layer, const std::string &path) {
  TL2D::CMovieClip *clip = layer ? layer->GetRootClip()->CreateChildMovieClip(path.c_str()) : nullptr;
  return clip && clip->IsValid() ? clip : nullptr;
}

// An empty name hides the picture without loading; the name must not be null, since its first
// character is read.
void show_picture(CULTexture *picture, const char *texture) {
  if (*texture) picture->SetTexture(texture, kAnyGraphicPackage);
  picture->SetVisible(*texture != 0);
}

}  // namespace

namespace MusicSelectComponent {

COmegaDimensionPanel::COmegaDimensionPanel() { state_.Init(this, &COmegaDimensionPanel::StateFuncEmpty); }

COmegaDimensionPanel::~COmegaDimensionPanel() { Release(); }

std::string COmegaDimensionPanel::ClipPath(const char *name) const { return path_ + "/" + name; }

bool COmegaDimensionPanel::Setup(TL2D::CLayer *layer, const char *path) {
  Release();
  Create(0);
  layer_ = layer;
  path_ = path;
  for (int32_t i = 0; i < 3; ++i) {
    pictures_[i] = std::make_unique<CULTexture>();
    pictures_[i]->SetupBasic(layer_, ClipPath(kPictureClips[i]).c_str(), nullptr);
  }
  // Digit places run from the ones upward; the named strings keep both c_str pointers alive
  // through the SetupBasic call.
  std::string ones = ClipPath("diff_01_usr"), tens = ClipPath("diff_10_usr");
  const char *digits[kLevelDigits] = {ones.c_str(), tens.c_str()};
  level_.SetupBasic(layer_, kLevelDigits, false, digits, kLevelFormat, nullptr, nullptr);
  level_.SetPackageId(kMusicSelectPackage);
  level_.SetTextureScale(kLevelScale);
  int32_t priority = layer_ ? layer_->GetPriority() : 0;
  for (int32_t i = 0; i < 2; ++i) {
    texts_[i].SetupWithFontSet(GetMusicFontSet(), priority, "", 0, 0, kWhite, true, kTickerSpeed, kTickerPause,
                               kTickerGap, kTickerBox);
    texts_[i].SetLayer(layer_);
    texts_[i].SetPlaceholderPath(ClipPath(kTextClips[i]).c_str());
  }
  state_.Init(this, &COmegaDimensionPanel::StateFuncEmpty);
  return true;
}

void COmegaDimensionPanel::Release() {
  for (std::unique_ptr<CULTexture> &picture : pictures_) {
    if (picture) picture->Release();
    picture.reset();
  }
  level_.Release();
  layer_ = nullptr;
  // With no base remembered, the first SetCell after the next Setup attaches one even if it has
  // the same name.
  attached_.clear();
  cell_ = 0;
}

void COmegaDimensionPanel::SetCell(int32_t cell, int32_t difficulty, bool immediate) {
  cell_ = cell < kLowestCell ? kLowestCell : cell;
  // Only the top is capped: 7 becomes 5, one past the last chart difficulty, which the view treats
  // as having no chart. Negative values pass through and are treated the same way.
  difficulty_ = difficulty > kHighestDifficulty ? kHighestDifficulty : difficulty;
  view_ = MakeDimensionPanelView(cell_, difficulty_);
  // The base is attached only when it changes, and remembered only on success, so a failed attach
  // is tried again at the next SetCell.
  if (layer_ && *view_.base && attached_ != view_.base && GraphicUtility::AttachMovieToClip(layer_, path_.c_str(), view_.base))
    attached_ = view_.base;
  if (layer_) GraphicUtility::SetMovieClipVisible(layer_, path_.c_str(), cell_ != 0);
  ShowView();
  if (cell_ == 0 || !*view_.face) {
    state_.SetNextState(&COmegaDimensionPanel::StateFuncIdle);
    return;
  }
  std::string loop = std::string(view_.face) + "_loop";
  // For the face "clear", immediate jumps to "clear_loop" and idles; otherwise "clear" plays and
  // StateFuncLabel waits for "clear_loop".
  if (layer_) layer_->SetFrameLabelOfPath(path_.c_str(), immediate ? loop.c_str() : view_.face, false, true);
  state_.SetNextState(immediate ? &COmegaDimensionPanel::StateFuncIdle : &COmegaDimensionPanel::StateFuncLabel);
}

void COmegaDimensionPanel::ShowView() {
  // Before Setup and after Release there are no pictures, and the level and texts are left alone
  // too.
  if (!pictures_[0]) return;
  const char *pictures[3] = {view_.jacket, view_.markBase, view_.mark};
  for (int32_t i = 0; i < 3; ++i) {
    pictures_[i]->Reset();
    show_picture(pictures_[i].get(), pictures[i]);
  }
  level_.Reset();
  level_.SetValue(view_.level, 0);
  level_.SetDigitVisible(view_.level > 0);
  const char *names[2] = {view_.title, view_.artist};
  for (int32_t i = 0; i < 2; ++i) {
    // Names go in as arguments, so a percent sign in a title is not read as a format; an empty
    // name clears the previous cell's text.
    if (*names[i]) texts_[i].SetText("%s[c:383b40]%s", kNameStyle, names[i]);
    else texts_[i].SetText("%s", "");
  }
}

bool COmegaDimensionPanel::IsIdle() const { return !state_.IsState(&COmegaDimensionPanel::StateFuncLabel); }

// A face without its clip or its loop has nothing to wait for.
void COmegaDimensionPanel::StateFuncLabel() {
  TL2D::CMovieClip *clip = child_clip(layer_, path_);
  std::string loop = std::string(view_.face) + "_loop";
  if (!clip || clip->IsPastLabel(loop.c_str())) state_.SetNextState(&COmegaDimensionPanel::StateFuncIdle);
}

bool COmegaDimensionPanel::Update() {
  state_.Step();
  for (std::unique_ptr<CULTexture> &picture : pictures_)
    if (picture) picture->Update();
  level_.Update();
  for (CULKazariFont &text : texts_) text.Refresh();
  return true;
}

void COmegaDimensionPanel::Draw() {
  if (cell_ == 0) return;
  for (std::unique_ptr<CULTexture> &picture : pictures_)
    if (picture) picture->Draw();
  level_.Draw();
  for (CULKazariFont &text : texts_) text.Draw();
}

}  // namespace MusicSelectComponent
