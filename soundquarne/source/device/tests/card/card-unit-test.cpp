// The card unit's workflow on libpwio's script back end: the reader's
// answers come from the script's "card" lines, a silent reader from the
// layer's answer delay.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "device-card-id.h"
#include "device-card-unit.h"
#include "device-fixture.h"
#include "device-input.h"
#include "device-table.h"
#include "pwio-host.h"
#include "pwio.h"

namespace {

using device_test::TempPath;

class CardUnit : public ::testing::Test {
 protected:
  void TearDown() override {
    DestroyIODevices();
    pwio_host_config none = {};
    none.backend = PWIO_BACKEND_ABSENT;
    pwio_host_configure(&none);
  }

  // The link up and the table built; with enable, the reader enabled and
  // idle.
  void BringUp(const std::string &script, bool enable = true, int answer_delay = 0) {
    std::string path = TempPath("script.txt");
    std::ofstream(path) << script;
    pwio_host_config config = {};
    config.backend = PWIO_BACKEND_SCRIPT;
    config.script_path = path.c_str();
    config.uid_answer_delay = answer_delay;
    config.log = device_test::CaptureLog;
    ASSERT_EQ(pwio_host_configure(&config), PWIO_OK);
    int status = 0;
    ASSERT_TRUE(pw_io_begin(2, "1.50.0", &status, 16384, 0, 57600, 0));
    CreateIODevices();
    if (!enable) return;
    int calls = 0;
    while (!Unit()->EnableCardUnit()) ASSERT_LT(++calls, 10);
    ASSERT_TRUE(Unit()->IsEnabled());
    Frames(1);
    ASSERT_EQ(Unit()->GetState(), kCardStateIdle);
  }

  CCardUnitDevice *Unit() { return GetCardUnitDevice(); }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) UpdateIODevices();
  }

  // Frames until a card is read; false after limit frames.
  bool FramesUntilRead(int limit) {
    for (int i = 0; i < limit; ++i) {
      UpdateIODevices();
      if (Unit()->IsCardRead()) return true;
    }
    return false;
  }
};

std::string CodeOf(const char *uid_text, int32_t kind) {
  CardIdRecord record = {};
  record.kind = kind;
  EXPECT_EQ(ParseCardUid(record.uid, uid_text), kCardIdOk);
  EXPECT_EQ(CardIdEncode(&record), kCardIdOk);
  return record.code;
}

TEST_F(CardUnit, DisabledReaderReadsNoCardAndNoKey) {
  BringUp("0 card E004010203040506\n0 keypad 5 down\n3 keypad 5 up\n4 keypad 5 down\n", false);
  for (int frame = 0; frame < 8; ++frame) {
    UpdateIODevices();
    EXPECT_STREQ(GetCardId(), "") << frame;
    EXPECT_STREQ(GetCardCode(), "") << frame;
    EXPECT_EQ(GetPressedKey(false), kNoKey) << frame;
  }
  Unit()->StartRead(false);
  Frames(4);
  EXPECT_FALSE(Unit()->IsCardRead());
  EXPECT_EQ(Unit()->GetState(), kCardStateStart);
}

TEST_F(CardUnit, ReadFillsBothTextsForEachKind) {
  const struct {
    const char *line;
    const char *uid;
    int32_t kind, type;
  } cases[] = {
      {"card E004010203040506", "E004010203040506", kCardIdKindIso15693, 1},
      {"card 012E4CD8A1B2C3D4 felica", "012E4CD8A1B2C3D4", kCardIdKindFelica, 2},
  };
  for (const auto &c : cases) {
    BringUp(std::string("4 ") + c.line + "\n");
    Unit()->StartRead(false);
    ASSERT_TRUE(FramesUntilRead(20)) << c.line;
    EXPECT_STREQ(GetCardId(), c.uid);
    EXPECT_EQ(GetCardCode(), CodeOf(c.uid, c.kind));
    EXPECT_EQ(Unit()->GetCardType(), c.type);
    Frames(3);
    EXPECT_EQ(Unit()->GetState(), kCardStateIdle) << "read once goes back to idle";
    TearDown();
  }
}

TEST_F(CardUnit, UidWithoutCodeKeepsTheUid) {
  BringUp("2 card 1122334455667788\n");
  Unit()->StartRead(false);
  ASSERT_TRUE(FramesUntilRead(20));
  EXPECT_STREQ(GetCardId(), "1122334455667788");
  EXPECT_STREQ(GetCardCode(), "");
}

TEST_F(CardUnit, UnsupportedAnswerMarksTheCardAndAsksAgain) {
  BringUp("2 card E004010203040506 unsupported\n");
  Unit()->StartRead(true);
  Frames(6);
  EXPECT_TRUE(Unit()->IsUnsupported());
  EXPECT_FALSE(Unit()->IsCardRead());
  EXPECT_EQ(Unit()->GetCardType(), 0);
  EXPECT_TRUE(Unit()->IsBusy());
}

TEST_F(CardUnit, RequestDuringReadChangesOnlyKeepReading) {
  BringUp("", true, 50);
  Unit()->StartRead(false);
  Frames(3);
  ASSERT_EQ(Unit()->GetState(), kCardStatePoll);
  Unit()->StartRead(true);
  EXPECT_TRUE(Unit()->IsKeepReading());
  EXPECT_EQ(Unit()->GetState(), kCardStatePoll);
  EXPECT_FALSE(Unit()->IsCardRead());
  Frames(1);
  EXPECT_EQ(Unit()->GetState(), kCardStatePoll) << "no request was left for the workflow";
}

TEST_F(CardUnit, KeysAreReadOnlyWhileIdle) {
  BringUp("3 keypad 7 down\n");
  Frames(3);
  EXPECT_TRUE(Unit()->IsKeyHeld(7));
  Unit()->StartRead(true);
  Frames(2);
  ASSERT_TRUE(Unit()->IsBusy());
  EXPECT_FALSE(Unit()->IsKeyHeld(7));
  EXPECT_EQ(GetPressedKey(false), kNoKey);
}

TEST_F(CardUnit, SilentReaderReachesTheErrorStateAndAsksAgain) {
  const int kSilentPolls = 131;
  BringUp("", true, kSilentPolls);
  Unit()->StartRead(true);
  Frames(1);  // idle -> next read
  for (int poll = 1; poll < kSilentPolls; ++poll) {
    Frames(1);
    ASSERT_EQ(Unit()->GetState(), kCardStatePoll) << poll;
  }
  Frames(1);
  EXPECT_EQ(Unit()->GetState(), kCardStateError);
  EXPECT_TRUE(Unit()->HasReadError());
  Frames(1);
  EXPECT_EQ(Unit()->GetState(), kCardStateErrorWait);
  Frames(1);
  EXPECT_EQ(Unit()->GetState(), kCardStateRequest);
}

TEST_F(CardUnit, PowerCycledFieldWaitsForTheNextRead) {
  BringUp("12 card E004010203040506\n");
  Unit()->PowerCycleField();
  Frames(6);
  EXPECT_TRUE(Unit()->IsBusy()) << "the field stays off until a read is asked for";
  EXPECT_FALSE(Unit()->IsCardRead());
  Unit()->StartRead(false);
  ASSERT_TRUE(FramesUntilRead(20));
  EXPECT_STREQ(GetCardId(), "E004010203040506");
}

}  // namespace
