// The sort carousel over package 35: the cards around the current order,
// a turn that wraps below order 0 and plays "right", and a turn to the
// same order that starts nothing.
#include "musicselect-sort-select.h"
#include "panels/panels-fixture.h"

namespace musicselect_test {
namespace {

using MusicSelectComponent::CMusicSortSelect;

TEST(SortCardsTest, TheCardsShowTheNeighboursAroundTheCurrentOrder) {
  const struct {
    int32_t current;
    // Seven cards show a ring of six orders, so the order three steps away appears twice, at k = 3
    // and k = 4. From there each card lies k - 1 steps on: with current 2, k = 4 gives 5 and k = 5
    // wraps to 0.
    std::vector<int32_t> cards;
  } kCases[] = {{0, {0, 1, 2, 3, 3, 4, 5}}, {5, {5, 0, 1, 2, 2, 3, 4}}, {2, {2, 3, 4, 5, 5, 0, 1}}};
  for (const auto &c : kCases) {
    std::vector<int32_t> cards;
    for (int32_t k = 0; k < MusicSelectComponent::kSortCards; ++k)
      cards.push_back(MusicSelectComponent::SortCardOrder(c.current, k));
    EXPECT_EQ(cards, c.cards) << c.current;
  }
}

class SortSelectTest : public PanelsTest {
 protected:
  void ShowIdle(int32_t order) {
    carousel_.Setup(order);
    ASSERT_NE(carousel_.GetLayer(2), nullptr);
    carousel_.Show(1);
    // The cap of 60 frames turns a carousel that never settles into a failed assertion instead of
    // an endless loop.
    for (int32_t frame = 0; frame < 60 && !carousel_.IsIdle(); ++frame) Frame(carousel_);
    ASSERT_TRUE(carousel_.IsIdle());
  }

  CMusicSortSelect carousel_;
};

TEST_F(SortSelectTest, MinusOneFromTitleGoesToGradeTurningRight) {
  ShowIdle(0);
  ASSERT_TRUE(carousel_.Turn(-1));
  // 0 - 1 wraps to 5 in the ring of six; GetOrder is checked against 5 only once the turn has
  // ended.
  EXPECT_EQ(carousel_.GetTarget(), 5);
  Frame(carousel_);
  ASSERT_TRUE(carousel_.IsTurning());
  TL2D::CLayer *mini = carousel_.GetLayer(2);
  EXPECT_TRUE(mini->IsBetweenLabels("right", "out")) << mini->GetCurrentFrame();
  for (int32_t frame = 0; frame < 60 && !carousel_.IsIdle(); ++frame) Frame(carousel_);
  EXPECT_TRUE(carousel_.IsIdle());
  EXPECT_EQ(carousel_.GetOrder(), 5);
}

TEST_F(SortSelectTest, ATurnToTheSameOrderStartsNothing) {
  ShowIdle(3);
  // Whole multiples of six lead back to the start: 3 - 6 = -3 wraps to 3, as does 3 + 12 = 15.
  for (int32_t step : {0, 6, -6, 12}) {
    EXPECT_FALSE(carousel_.Turn(step)) << step;
    // Running a frame after the refused turn shows that nothing was queued to start later.
    Frame(carousel_);
    EXPECT_TRUE(carousel_.IsIdle()) << step;
    EXPECT_EQ(carousel_.GetOrder(), 3) << step;
  }
  ASSERT_TRUE(carousel_.Turn(2));
  Frame(carousel_);
  EXPECT_TRUE(carousel_.GetLayer(2)->IsBetweenLabels("left", "right"));
  // Hiding comes one frame into the turn, so the carousel has to empty from mid-turn and reset its
  // target to -1.
  carousel_.Hide();
  for (int32_t frame = 0; frame < 60 && !carousel_.IsEmpty(); ++frame) Frame(carousel_);
  EXPECT_TRUE(carousel_.IsEmpty());
  EXPECT_EQ(carousel_.GetTarget(), -1);
}

}  // namespace
}  // namespace musicselect_test
