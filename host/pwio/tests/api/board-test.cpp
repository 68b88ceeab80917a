// The board's answers over the script back end: the begin walk, nodes,
// the status buffer layout, coins, "nostatus" frames, the card unit and
// the key pad.
#include <cstring>

#include "pwio-fixture.h"

namespace {

using namespace pwio_test;

class Board : public PwioTest {};

struct WalkCase {
  std::vector<int> begin;
  std::vector<int> polled;  // statuses of five polls
  bool active;              // after them
};

TEST_F(Board, BeginStatusWalks) {
  const WalkCase cases[] = {
      {{}, {1, 2, 6, 6, 6}, true},
      {{3}, {3, 3, 3, 3, 3}, false},
      {{1, 10}, {1, 10, 10, 10, 10}, false},
      {{6}, {6, 6, 6, 6, 6}, true},
  };
  for (const WalkCase &c : cases) {
    LayerSetup setup;
    setup.begin = c.begin;
    ASSERT_EQ(configure(setup), PWIO_OK);
    int status = -1;
    ASSERT_TRUE(pw_io_begin(2, "1.50.0", &status, 16384, 0, 57600, 0));
    EXPECT_EQ(status, c.begin.empty() ? 1 : c.begin[0]);
    std::vector<int> polled;
    for (int i = 0; i < 5; ++i) {
      pw_io_is_active2(1, &status, 0);
      polled.push_back(status);
    }
    EXPECT_EQ(polled, c.polled);
    EXPECT_EQ(pw_io_is_active_device(PW_IO_NODE_JRMA, 0), c.active);
  }
}

TEST_F(Board, AbsentBackEndNeverBegins) {
  LayerSetup setup;
  setup.backend = PWIO_BACKEND_ABSENT;
  ASSERT_EQ(configure(setup), PWIO_OK);
  int status = -1;
  EXPECT_FALSE(pw_io_begin(2, "1.50.0", &status, 16384, 0, 57600, 0));
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(pw_io_is_active2(1, &status, 0));
  EXPECT_EQ(pw_io_jrma_update_control_status_buffer(), 0);
}

TEST_F(Board, NodesOneEightAndFourteenAreActiveUntilTheEnd) {
  bring_up({});
  for (int node = 0; node < 20; ++node) {
    bool expected = node == 1 || node == 8 || node == 14;
    EXPECT_EQ(pw_io_is_active_device(node, 0), expected) << node;
  }
  uint8_t version[3];
  ASSERT_TRUE(pw_io_get_version(14, version));
  EXPECT_EQ(version[1], 50);
  EXPECT_FALSE(pw_io_get_version(3, version));
  EXPECT_TRUE(pw_io_end_get_status(0));
  EXPECT_TRUE(pw_io_end(0));
  EXPECT_FALSE(pw_io_is_active_device(14, 0));
  EXPECT_FALSE(pw_io_jrma_control_button_led(0, 1));
}

struct BitCase {
  int button, byte, mask;
};

TEST_F(Board, EachButtonSetsItsBitOnly) {
  const BitCase cases[] = {{0, 5, 0x20},   {1, 5, 0x10},   {2, 5, 0x04},   {3, 13, 0x08},
                           {4, 13, 0x04},  {5, 13, 0x02},  {6, 13, 0x01},  {7, 15, 0x20},
                           {8, 15, 0x10},  {9, 15, 0x08},  {10, 13, 0x20}, {11, 13, 0x10},
                           {12, 15, 0x04}, {13, 15, 0x02}, {16, 5, 0x02}};
  for (const BitCase &c : cases) {
    SCOPED_TRACE(c.button);
    LayerSetup setup;
    setup.script = "1 button " + std::to_string(c.button) + " down\n2 button " +
                   std::to_string(c.button) + " up\n";
    bring_up(setup);
    Frame off = frame(), on = frame(), released = frame();
    EXPECT_FALSE(bit(off.status, c.byte, c.mask));
    EXPECT_TRUE(bit(on.status, c.byte, c.mask));
    EXPECT_FALSE(bit(released.status, c.byte, c.mask));
    int set_bits = 0;
    for (int i = 0; i < 20; ++i) set_bits += __builtin_popcount(on.status[i]);
    EXPECT_EQ(set_bits, 1);
  }
}

TEST_F(Board, ExThreeAndFourAreAnalogueWordsAndKnobsAreShifted) {
  LayerSetup setup;
  setup.script = "1 button 14 down\n1 knob 0 1023\n1 knob 3 5\n2 button 15 down\n";
  bring_up(setup);
  Frame idle = frame(), first = frame(), second = frame();
  EXPECT_EQ(word(idle.status, 32), 0x7FFF);
  EXPECT_EQ(word(idle.status, 34), 0x7FFF);
  EXPECT_EQ(word(first.status, 32), 0);
  EXPECT_EQ(word(first.status, 34), 0x7FFF);
  EXPECT_EQ(word(second.status, 34), 0);
  EXPECT_EQ(word(first.status, 20), 1023 << 6);
  EXPECT_EQ(word(first.status, 26), 5 << 6);
}

TEST_F(Board, NoStatusFrameDeliversNothingAndHeldButtonsStayInTheNext) {
  LayerSetup setup;
  setup.script = "1 button 4 down\n2 nostatus\n";
  bring_up(setup);
  frame();
  Frame held = frame(), skipped = frame(), after = frame();
  EXPECT_EQ(held.fresh, 1);
  EXPECT_EQ(skipped.fresh, 0);
  EXPECT_EQ(after.fresh, 1);
  EXPECT_TRUE(bit(after.status, 13, 0x04));
}

TEST_F(Board, CoinStockIsAnEightBitCounter) {
  LayerSetup setup;
  setup.script = "1 coin 200\n2 coin 100\n3 key F3 down\n4 key F3 up\n";
  bring_up(setup);
  std::vector<int> coins;
  for (int i = 0; i < 5; ++i) coins.push_back(frame().coins);
  EXPECT_EQ(coins, (std::vector<int>{0, 200, 44, 45, 45}));
}

TEST_F(Board, KeysFollowTheMapWithTogglesAndKnobSteps) {
  LayerSetup setup;
  setup.script =
      "1 key H down\n2 key H up\n3 key H down\n4 key H up\n"
      "1 key Q down\n3 key Q up\n5 key W down\n6 key W up\n";
  bring_up(setup);
  std::vector<bool> headphone;
  std::vector<int> knob;
  for (int i = 0; i < 7; ++i) {
    Frame f = frame();
    headphone.push_back(bit(f.status, 13, 0x20));
    knob.push_back(word(f.status, 20) >> 6);
  }
  EXPECT_EQ(headphone, (std::vector<bool>{false, true, true, false, false, false, false}));
  EXPECT_EQ(knob, (std::vector<int>{0, 1016, 1008, 1008, 1008, 1016, 1016}));
}

TEST_F(Board, CardTapIsTakenByTheNextUidRequest) {
  LayerSetup setup;
  setup.script = "1 card 0102030405060708 felica\n";
  bring_up(setup);
  int result = -1;
  pw_io_vrdq_uid uid;
  ASSERT_TRUE(pw_io_vrdq_req_uid(1));
  ASSERT_TRUE(pw_io_vrdq_req_uid_isfinished(1, &result));
  EXPECT_EQ(result, PW_IO_VRDQ_NO_CARD);
  EXPECT_FALSE(pw_io_vrdq_get_uid_felica(1, &uid));
  frame();
  ASSERT_TRUE(pw_io_vrdq_req_uid(1));
  ASSERT_TRUE(pw_io_vrdq_req_uid_isfinished(1, &result));
  EXPECT_EQ(result, PW_IO_VRDQ_CARD);
  ASSERT_TRUE(pw_io_vrdq_get_uid_felica(1, &uid));
  EXPECT_EQ(uid.uid[0], 1);
  EXPECT_EQ(uid.uid[7], 8);
  EXPECT_EQ(uid.felica, 1);
  ASSERT_TRUE(pw_io_vrdq_req_uid(1));
  ASSERT_TRUE(pw_io_vrdq_req_uid_isfinished(1, &result));
  EXPECT_EQ(result, PW_IO_VRDQ_NO_CARD);
}

TEST_F(Board, UnsupportedCardIsAnsweredWithoutItsUid) {
  LayerSetup setup;
  setup.script = "0 card 0102030405060708 unsupported\n";
  bring_up(setup);
  int result = -1;
  pw_io_vrdq_uid uid;
  ASSERT_TRUE(pw_io_vrdq_req_uid(1));
  ASSERT_TRUE(pw_io_vrdq_req_uid_isfinished(1, &result));
  EXPECT_EQ(result, PW_IO_VRDQ_CARD_UNSUPPORTED);
  EXPECT_FALSE(pw_io_vrdq_get_uid_felica(1, &uid));
}

TEST_F(Board, MalformedTestCardIsRefusedAndLogged) {
  for (const char *card : {"E00401000000000", "E00401000000000G", "E004010000000001F"}) {
    LayerSetup setup;
    setup.test_card = card;
    EXPECT_EQ(configure(setup), PWIO_ERR_ARGUMENT) << card;
    EXPECT_EQ(log_lines(), (std::vector<std::string>{"test card setting refused: not 16 hexadecimal digits"}));
  }
}

TEST_F(Board, TestCardKeyTapsTheConfiguredCard) {
  LayerSetup setup;
  setup.script = "1 key F5 down\n";
  setup.test_card = "E004010000000001";
  bring_up(setup);
  frame();
  frame();
  int result = -1;
  pw_io_vrdq_uid uid;
  ASSERT_TRUE(pw_io_vrdq_req_uid(1));
  ASSERT_TRUE(pw_io_vrdq_req_uid_isfinished(1, &result));
  EXPECT_EQ(result, PW_IO_VRDQ_CARD);
  ASSERT_TRUE(pw_io_vrdq_get_uid_felica(1, &uid));
  EXPECT_EQ(uid.uid[0], 0xE0);
  EXPECT_EQ(uid.felica, 0);
}

TEST_F(Board, KeypadKeysSetTheirBitsOfTheKeyWord) {
  LayerSetup setup;
  setup.script = "1 keypad 2 down\n1 keypad 00 down\n1 key Keypad 8 down\n";
  bring_up(setup);
  frame();
  frame();
  uint8_t record[PW_IO_VRDQ_STATUS_SIZE];
  ASSERT_TRUE(pw_io_vrdq_get_status(record, 1));
  EXPECT_EQ(word(record, 18), 0x2000 | 0x1000 | 0x8000);
}

TEST_F(Board, BadScriptLinesAreLoggedAndTheGoodOnesRun) {
  LayerSetup setup;
  setup.script = "1 button 3 down\n1 button 99 down\nnonsense\n";
  bring_up(setup);
  frame();
  EXPECT_TRUE(bit(frame().status, 13, 0x08));
  EXPECT_EQ(log_lines(), (std::vector<std::string>{"script line 2: malformed, skipped",
                                                   "script line 3: malformed, skipped"}));
}

// Single broken lines are skipped, a script of nothing else is refused
// (comments and blank lines are no events, and no fault either).
TEST_F(Board, AScriptOfOnlyBrokenLinesIsRefused) {
  LayerSetup setup;
  setup.script = "# a comment\n\nnonsense\n1 button 99 down\n";
  EXPECT_EQ(configure(setup), PWIO_ERR_SCRIPT);
  EXPECT_EQ(log_lines().back(), "script " + script_path_ + ": no line parses (the first bad one is line 3)");
  setup.script = "# only a comment\n";
  EXPECT_EQ(configure(setup), PWIO_OK);
}

TEST_F(Board, ConfigurationErrorsLeaveTheLayerAsItWas) {
  pwio_host_config config = {};
  config.backend = 7;
  EXPECT_EQ(pwio_host_configure(&config), PWIO_ERR_ARGUMENT);
  config.backend = PWIO_BACKEND_SCRIPT;
  config.script_path = "/nonexistent/script.txt";
  config.log = capture_log;
  EXPECT_EQ(pwio_host_configure(&config), PWIO_ERR_OPEN);
  config.script_path = "/";  // a folder opens but does not read
  EXPECT_EQ(pwio_host_configure(&config), PWIO_ERR_OPEN);
  EXPECT_EQ(log_lines().back(), "script / is not a readable file");
  config.script_path = nullptr;
  EXPECT_EQ(pwio_host_configure(&config), PWIO_ERR_ARGUMENT);
  config.backend = PWIO_BACKEND_SDL;
  config.test_card = "12345";
  EXPECT_EQ(pwio_host_configure(&config), PWIO_ERR_ARGUMENT);
  config.test_card = nullptr;
  config.begin_status_count = PWIO_MAX_BEGIN_STATUSES + 1;
  EXPECT_EQ(pwio_host_configure(&config), PWIO_ERR_ARGUMENT);
  EXPECT_EQ(pwio_host_configure(nullptr), PWIO_ERR_ARGUMENT);
}

}  // namespace

// Lines added while the script runs count from the next frame and fall in
// among the file's lines still to come, which are counted down to none as
// the frames deliver them; a line that does not parse adds nothing, and a
// board on another back end takes none and counts none.
TEST_F(Board, AddedScriptLinesCountFromTheNextFrame) {
  LayerSetup setup;
  setup.script = "3 button 4 down\n5 button 4 up\n";
  bring_up(setup);
  frame();
  ASSERT_EQ(pwio_host_script_add("0 button 5 down\n3 button 5 up\n1 button 6 down\n"), PWIO_OK);
  EXPECT_EQ(pwio_host_script_add("0 button 7 down\n0 button 99 down\n"), PWIO_ERR_SCRIPT);
  EXPECT_EQ(pwio_host_script_lines_left(), 5);
  std::vector<std::string> held;
  std::vector<int> left;
  for (int i = 0; i < 5; ++i) {
    Frame f = frame();
    left.push_back(pwio_host_script_lines_left());
    held.push_back(std::string(bit(f.status, 13, 0x04) ? "4" : "") + (bit(f.status, 13, 0x02) ? "5" : "") +
                   (bit(f.status, 13, 0x01) ? "6" : "") + (bit(f.status, 15, 0x20) ? "7" : ""));
  }
  EXPECT_EQ(held, (std::vector<std::string>{"5", "56", "456", "46", "6"}));
  EXPECT_EQ(left, (std::vector<int>{4, 3, 2, 1, 0}));
  LayerSetup sdl;
  sdl.backend = PWIO_BACKEND_SDL;
  ASSERT_EQ(configure(sdl), PWIO_OK);
  EXPECT_EQ(pwio_host_script_add("0 button 4 down\n"), PWIO_ERR_ARGUMENT);
  EXPECT_EQ(pwio_host_script_lines_left(), PWIO_ERR_ARGUMENT);
}
