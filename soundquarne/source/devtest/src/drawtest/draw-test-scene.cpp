// DRAW TEST: load tests of many jacket sprites and one character model.
// The sprites fill the screen five to a row from y 100, wrapping every 35
// and every 1350 pixels so that they stay on the screen however many are
// added; the jacket loader owns the textures, the scene only its lists.
#include <memory>
#include <string>
#include <vector>

#include "app-numbers.h"
#include "app-state-func.h"
#include "common/developer-scene-log.h"
#include "devtest-draw-test.h"
#include "devtest-scenes.h"
#include "gamedata-manager.h"
#include "gamedata-music-db.h"
#include "gamehelper-charts.h"
#include "gamehelper-jacket.h"
#include "media-character-model.h"
#include "testmenu-base.h"
#include "tl2d-graphic-utility.h"
#include "tl2d-package-loader.h"
#include "tl2d-sprite.h"

namespace {

constexpr int32_t kDrawTestRows = 8, kDrawTestMotions = 7;
constexpr int32_t kDrawTestFixedMusic = 1185, kDrawTestJacketKind = 2, kDrawTestLoadKind = 0;
constexpr int32_t kDrawTestSpritePriority = 10, kDrawTestModelIndex = 30;
constexpr int32_t kDrawTestMenuX = 30, kDrawTestMenuY = 1580, kDrawTestMenuPitch = 20, kDrawTestMenuFont = 6;
constexpr const char *kDrawTestMotionNames[kDrawTestMotions] = {"In",    "Idle",  "Ok",        "Out",
                                                                "R_Good", "R_Bad", "R_Verygood"};
constexpr const char *kDrawTestModel = "/data/graphics/live2d/crew01/crew01.model3.json";
constexpr int32_t kDrawTestPackages[] = {227, 228, 229, 230, 231, 232, 233, 234, 235, 236, 237, 238};
enum DrawTestRow { kRowModel, kRowRandom, kRowTransparent, kRowDraw, kRowDelete, kRowLoad, kRowRelease, kRowExit };

int32_t WrapDrawTest(int32_t value, int32_t count) { return (value % count + count) % count; }

class CDebugDrawTestScene : public CBaseTestMenuScene {
 public:
  using CBaseTestMenuScene::OnAttach;
  using CBaseTestMenuScene::OnDetach;

  CDebugDrawTestScene() { RemoveAllSprites(); }
  ~CDebugDrawTestScene() override { Clear(); }
  bool OnAttach(intptr_t data) override;
  void OnMove(bool returned, intptr_t data) override;
  void OnRender() override;
  void OnDetach() override { Clear(); }

 private:
  void InputStep();
  void Act();
  void AddModel();
  void PlayMotion();
  const MusicInfoData *PickMusic() const;
  void AddSprite();
  void Retexture();
  void SetTransparency();
  void RemoveAllSprites();
  void RemoveLastSprite();
  void LoadNextJacket();
  void ReleaseEverything();
  void Clear();

  CStateFuncHolder<CDebugDrawTestScene> states_;
  int32_t cursor_ = 0;
  std::vector<int32_t> jackets_;
  std::vector<TL2D::CSprite *> sprites_;
  std::vector<std::unique_ptr<CCubismModel>> models_;
  bool random_ = false, transparent_ = false;
  int32_t motion_ = 0;
};

bool CDebugDrawTestScene::OnAttach(intptr_t data) {
  CBaseTestMenuScene::OnAttach(data);
  LogDeveloperSceneReached(this);
  SetTitle("DRAW TEST");
  SetSubtitle(nullptr);
  GraphicUtility::LoadPackages(kDrawTestPackages, (int32_t)std::size(kDrawTestPackages));
  states_.Init(this, &CDebugDrawTestScene::InputStep);
  return true;
}

void CDebugDrawTestScene::OnMove(bool returned, intptr_t data) {
  states_.Step();
  for (const auto &model : models_) model->Update();
  CBaseTestMenuScene::OnMove(returned, data);
}

void CDebugDrawTestScene::OnRender() {
  CBaseTestMenuScene::OnRender();
  const std::string lines[kDrawTestRows] = {
      std::string("LIVE2D CHARA : ") + kDrawTestMotionNames[motion_],
      std::string("RANDOM_MUSIC : ") + (random_ ? "ON" : "OFF"),
      std::string("TRANSPARENT : ") + (transparent_ ? "ON" : "OFF"),
      "DRAW SPRITE : " + std::to_string(sprites_.size()),
      "DELETE SPRITE",
      "LOAD IFS : " + std::to_string(jackets_.size()),
      "RELEASE IFS",
      "EXIT"};
  for (int32_t row = 0; row < kDrawTestRows; ++row)
    PrintTextEx(kDrawTestMenuX, kDrawTestMenuY + kDrawTestMenuPitch * row,
                row == cursor_ ? kTestMenuRed : kTestMenuWhite, kDrawTestMenuFont, 0, "%s", lines[row].c_str());
}

// The key sets are the ones the base built in the previous frame's move.
void CDebugDrawTestScene::InputStep() {
  if (IsTestMenuKeyPressed(kTestKeysExecute)) {
    Act();
    return;
  }
  if (IsTestMenuKeyPressed(kTestKeyA | kTestKeyB | kTestKeyTest)) {
    cursor_ = WrapDrawTest(cursor_ + (IsTestMenuKeyPressed(kTestKeyA) ? -1 : 1), kDrawTestRows);
    return;
  }
  if (IsTestMenuKeyPressed(kTestKeyC)) {
    if (cursor_ == kRowModel) {
      motion_ = WrapDrawTest(motion_ - 1, kDrawTestMotions);
      PlayMotion();
    }
    return;
  }
  if (IsTestMenuKeyHeld(kTestKeyC)) {
    if (cursor_ == kRowDraw) RemoveLastSprite();
    return;
  }
  if (IsTestMenuKeyPressed(kTestKeyD)) {
    if (cursor_ == kRowModel) {
      motion_ = WrapDrawTest(motion_ + 1, kDrawTestMotions);
      PlayMotion();
    }
    return;
  }
  if (IsTestMenuKeyHeld(kTestKeyD)) {
    if (cursor_ == kRowDraw) AddSprite();
    if (cursor_ == kRowLoad) LoadNextJacket();
  }
}

void CDebugDrawTestScene::Act() {
  switch (cursor_) {
    case kRowModel:
      AddModel();
      break;
    case kRowRandom:
      random_ = !random_;
      Retexture();
      break;
    case kRowTransparent:
      transparent_ = !transparent_;
      SetTransparency();
      break;
    case kRowDraw:
      AddSprite();
      break;
    case kRowDelete:
      RemoveAllSprites();
      break;
    case kRowLoad:
      LoadNextJacket();
      break;
    case kRowRelease:
      ReleaseEverything();
      break;
    default:
      ReturnProcess(0);
  }
}

void CDebugDrawTestScene::AddModel() {
  if (!models_.empty()) return;
  auto model = std::make_unique<CCubismModel>();
  if (!model->Load(kDrawTestModel)) return;
  model->Show(kDrawTestModelIndex, 540, 960);
  model->PlayMotions({"In"}, false);
  models_.push_back(std::move(model));
}

void CDebugDrawTestScene::PlayMotion() {
  for (const auto &model : models_) model->PlayMotions({kDrawTestMotionNames[motion_]}, false);
}

const MusicInfoData *CDebugDrawTestScene::PickMusic() const {
  const CMusicInfoGameData *musics = GetMusicInfo();
  if (!random_) return FindMusicInfo(kDrawTestFixedMusic);
  std::vector<const MusicInfoData *> playable;
  for (int32_t i = 0; musics && i < musics->GetMusicCount(); ++i)
    if (IsAnyDifficultyPlayableInfo(musics->GetMusicByIndex(i))) playable.push_back(musics->GetMusicByIndex(i));
  return playable.empty() ? nullptr : playable[(size_t)RandomInt((int32_t)playable.size())];
}

void CDebugDrawTestScene::AddSprite() {
  const MusicInfoData *music = PickMusic();
  if (!music) return;
  JacketHandle jacket = GetIndividualJacketLoader().Acquire(music->GetMusicId(), 0, kDrawTestJacketKind);
  if (!jacket || jacket->GetLevelDesc().Width == 0) return;
  const TL2D::BitmapInfo info = GraphicUtility::MakeRegionBitmapInfo(jacket->GetInfo(), "jacket");
  TL2D::CSprite *sprite = TL2D::CreateSpriteFromBitmapInfo(TL2D::GetSpritePools(), &info, kDrawTestSpritePriority);
  if (!sprite) return;
  const TeldaneTest::DrawTestPoint at = TeldaneTest::DrawTestSpritePosition((int32_t)sprites_.size());
  sprite->SetPosition(at.x, at.y);
  sprite->SetMultiplyColor(transparent_ ? 0.5f : 1.0f, 1, 1, 1);
  sprites_.push_back(sprite);
}

void CDebugDrawTestScene::Retexture() {
  for (TL2D::CSprite *sprite : sprites_) {
    const MusicInfoData *music = PickMusic();
    if (!music) continue;
    JacketHandle jacket = GetIndividualJacketLoader().Acquire(music->GetMusicId(), 0, kDrawTestJacketKind);
    if (!jacket || jacket->GetLevelDesc().Width == 0) continue;
    const TL2D::BitmapInfo info = GraphicUtility::MakeRegionBitmapInfo(jacket->GetInfo(), "jacket");
    sprite->SetBitmapInfo(&info);
  }
}

void CDebugDrawTestScene::SetTransparency() {
  for (TL2D::CSprite *sprite : sprites_) sprite->SetMultiplyColor(transparent_ ? 0.5f : 1.0f, 1, 1, 1);
}

void CDebugDrawTestScene::RemoveAllSprites() {
  for (TL2D::CSprite *sprite : sprites_) sprite->Release();
  sprites_.clear();
}

void CDebugDrawTestScene::RemoveLastSprite() {
  if (sprites_.empty()) return;
  sprites_.back()->Release();
  sprites_.pop_back();
}

void CDebugDrawTestScene::LoadNextJacket() {
  const CMusicInfoGameData *musics = GetMusicInfo();
  const MusicInfoData *music = musics ? musics->GetMusicByIndex((int32_t)jackets_.size()) : nullptr;
  if (!music || !IsAnyDifficultyPlayableInfo(music)) return;
  GetIndividualJacketLoader().Acquire(music->GetMusicId(), 0, kDrawTestLoadKind);
  jackets_.push_back(music->GetMusicId());
}

void CDebugDrawTestScene::ReleaseEverything() {
  RemoveAllSprites();
  GetIndividualJacketLoader().ReleaseAll();
  jackets_.clear();
}

void CDebugDrawTestScene::Clear() {
  models_.clear();
  ReleaseEverything();
}

}  // namespace

namespace TeldaneTest {

DrawTestPoint DrawTestSpritePosition(int32_t n) {
  return {n % 5 * 200, (n % 35 / 5 * 200 + n / 35 * 50) % 1350 + 100};
}

}  // namespace TeldaneTest

CProcess *CreateDebugDrawTestScene() { return new CDebugDrawTestScene; }
