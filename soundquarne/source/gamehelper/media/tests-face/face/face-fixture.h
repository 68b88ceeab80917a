// The card faces' suite: the core booted, "/data" on a host folder with
// the game's fonts, the face packages of face-layouts.h, a catalogue of
// the cards below and a music file; the 2D engine and its loader on a
// recording device, the text system and the game data started once for
// the suite, and the faces installed as the slots' renderer.
#ifndef GAMEHELPER_TESTS_FACE_FIXTURE_H
#define GAMEHELPER_TESTS_FACE_FIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cardface/face-resources.h"
#include "d3d9lite/d3d9.h"
#include "gamedata-records.h"
#include "kzm-test-core.h"

namespace face_test {

// Cards of the catalogue: id, version, face kind (volume type), frame,
// rarity, copyright bits.
struct TestCard {
  int32_t id, version, volume_type, frame, rarity, copyright;
};
// Frame cards 1..5, result card 10, total-result card 11, skill card 12,
// the illustrations 853 and 854, and card 20 (version 4, frame 15) whose
// layout package 171 lacks.
const std::vector<TestCard> &TestCards();
// Music 7: levels 4, 9, 14, 25 (fourth difficulty, edition 2) and -1
// (maximum, absent); every other difficulty open.
constexpr int32_t kTestMusic = 7;

class FaceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Slot 0 holding the card (queued, render stage 2 as the slots hand it
  // over) with the options.
  static RealGeneratorSlot *FillSlot(int32_t card_id, const PrintOptions &options = PrintOptions{});
  static CardFace *Face(const RealGeneratorSlot *slot) { return FindCardFace(slot); }
  // The bitmap a clip of the face layer wears, "-" when it is hidden,
  // "?" for an unknown one and "" when the path does not resolve.
  static std::string Shown(const CardFace *face, const std::string &path);
  static bool Visible(const CardFace *face, const std::string &path);
  static bool Resolves(const CardFace *face, const std::string &path);
  // The text bound to the placeholder, "" when there is none.
  static std::string TextAt(const CardFace *face, const std::string &path);

  static inline IDirect3DDevice9 *device_ = nullptr;
  static inline std::vector<std::string> trace_;
  static inline std::string root_;
  static inline std::vector<int32_t> widths_;  // of BitmapNames(), as a clip shows them
  static inline std::unique_ptr<kzm_test::booted_core> core_;
};

}  // namespace face_test

#endif
