// The frame faces: the style row a frame value picks, the gold frame of
// rare cards, the code text and the licensor marks.
#include <cstring>

#include "cardface/face-loading.h"
#include "face/face-fixture.h"
#include "gamehelper-card-face.h"

namespace face_test {
namespace {

class FrameFaceTest : public FaceTest {};

TEST_F(FrameFaceTest, TheFrameValueAndRarityPickLayoutFrameAndPlates) {
  struct Case {
    int32_t card;
    const char *layout, *frame, *plate, *artist, *title, *licensors;
  } cases[] = {
      // frame 1, rarity 4: the next frame clip, gold
      {1, "collection_frame", "frame_gold", "frame_gold_name", "[sz:16][c:000000]Painter",
       "[sz:16][c:000000]Title 1", "c_vesk c_exit"},
      {2, "collection_frame", "frame_sil", "frame_sil_name", "[sz:16][c:000000]Painter",
       "[sz:16][c:000000]Title 2", "- -"},
      // frame 99 behaves as frame 0: no frame, plate, artist or title
      {3, "collection_frame", "-", "-", "", "", "c_vesk c_internet"},
      // frame 5 on a version-5 card: white texts over the "frame_lg01" clip
      {4, "collection_frame", "frame_lg01", "?", "[sz:16][c:ffffff]Painter", "[sz:16][c:ffffff]Title 4", "- -"},
      // frame 2, rarity 5: the second layout, no title
      {5, "collection_frame2", "frame_gold", "frame_gold_name", "[sz:16][c:000000]Painter", "", "- -"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.card);
    RealGeneratorSlot *slot = FillSlot(c.card);
    ASSERT_TRUE(LoadCardFacePackages(slot));
    ASSERT_TRUE(ComposeFrameFace(slot));
    const CardFace *face = Face(slot);
    EXPECT_STREQ(face->face_layer->GetName(), c.layout);
    EXPECT_EQ(Shown(face, "frame"), c.frame);
    EXPECT_EQ(Shown(face, "title_name"), c.plate);
    EXPECT_EQ(TextAt(face, "artist"), c.artist);
    EXPECT_EQ(TextAt(face, "title"), c.title);
    EXPECT_EQ(Shown(face, "c_02") + " " + Shown(face, "c_03"), c.licensors);
    EXPECT_NE(face->card_sprite, nullptr);
    ReleaseRealGeneratorFaceResources(slot);
  }
}

TEST_F(FrameFaceTest, TheCodeTextReplacesEveryNumClipAndTheYearMarkShowsTheCardsYear) {
  struct Case {
    int32_t card;
    const char *code;
  } cases[] = {
      {1, "[sz:12][c:000000]QN03-N002-001/005"},
      {3, "[sz:12][c:000000]QN03-S002-003/003"},
      {4, "[sz:12][c:000000]"},  // face kind 2: the markup alone
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.card);
    RealGeneratorSlot *slot = FillSlot(c.card);
    ASSERT_TRUE(LoadCardFacePackages(slot));
    ASSERT_TRUE(ComposeFrameFace(slot));
    const CardFace *face = Face(slot);
    EXPECT_EQ(TextAt(face, "num"), c.code);
    EXPECT_FALSE(Visible(face, "num"));
    TL2D::CMovieClip *first = TL2D::CreateMovieClip(face->face_layer, "num");
    ASSERT_NE(first, nullptr);
    TL2D::CMovieClip *second = TL2D::CreateNextInstance(first);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->IsVisible());
    EXPECT_EQ(Shown(face, "c_01/suji_1000") + Shown(face, "c_01/suji_0100") + Shown(face, "c_01/suji_0010") +
                  Shown(face, "c_01/suji_0001"),
              "c_suji_2c_suji_0c_suji_1c_suji_9");
    EXPECT_EQ(Shown(face, "c_01/dorvel"), "c_dorvel_am");
    EXPECT_FALSE(Visible(face, "logo"));
    ReleaseRealGeneratorFaceResources(slot);
  }
}

}  // namespace
}  // namespace face_test
