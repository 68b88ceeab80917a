// What the printed-card tests share: the cards fixture with a catalogue of
// the cards named here, a printer that numbers its jobs, a face renderer
// that leaves an image (or fails), the request stand-in's print request
// and operator events, and a clock the test moves.
#ifndef GAMEHELPER_TESTS_PRINT_FIXTURE_H
#define GAMEHELPER_TESTS_PRINT_FIXTURE_H

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "cards/cards-fixture.h"
#include "gamedata-print-history.h"
#include "gamehelper-pcb-events.h"
#include "gamehelper-printed-cards.h"

namespace gamedata_test {

struct PrintCard {
  int32_t id, volume_type;
};

class PrintTest : public CardsTest {
 protected:
  static inline uint32_t now_ = 0;
  static inline int32_t next_job_ = 1;
  static inline bool refuse_jobs_ = false;
  static inline std::vector<int32_t> printed_masks_;
  static inline std::vector<uint32_t> events_;
  static inline int32_t print_state_ = kRequestFailed;
  static inline std::string print_body_;

  // The queued print request's turn, as the request machine takes it: the
  // body is written from the slots as they then are, and the answer read.
  static void AnswerPrint(const std::string &xml) {
    std::vector<uint64_t> memory(1 << 15);
    property doc = property_create(PROP_FLAG_READ | PROP_FLAG_WRITE | PROP_FLAG_CREATE | PROP_FLAG_APPEND,
                                   memory.data(), (uint32_t)(memory.size() * 8));
    property_node body = property_node_create(doc, nullptr, PROP_TYPE_VOID, "genesis_card_print");
    ASSERT_TRUE(Data()->WritePrintRequest(doc, body));
    std::string text(memory.size() * 8, '\0');
    int32_t size = property_mem_write(doc, text.data(), (uint32_t)text.size());
    property_destroy(doc);
    print_body_ = text.substr(0, size > 0 ? (size_t)size : 0);
    network_testing::AnswerDocument answer(xml);
    print_state_ = OvmServ::OnPrintAnswer(answer.top) ? kRequestDone : kRequestFailed;
  }

  void SetUp() override {
    CardsTest::SetUp();
    now_ = 100000;
    next_job_ = 1;
    refuse_jobs_ = false;
    printed_masks_.clear();
    static const RealGeneratorHooks hooks = {Print, Render, nullptr, RecordEvent,
                                             [] { return now_; }};
    SetRealGeneratorHooks(&hooks);
    static const PrintRequestHooks requests = {[] { return print_state_ = kRequestRunning, true; },
                                               [] { return print_state_; }};
    print_state_ = kRequestFailed;
    SetPrintRequestHooks(&requests);
    events_.clear();
  }
  void TearDown() override {
    SetRealGeneratorHooks(nullptr);
    SetPrintRequestHooks(nullptr);
    events_.clear();
    CardsTest::TearDown();
  }
  void Cards(std::initializer_list<PrintCard> cards) {
    std::string x = "<genesis_card_data>";
    for (const PrintCard &c : cards)
      x += "<card id=\"" + std::to_string(c.id) + "\"><info><rarity __type=\"u8\">3</rarity>"
           "<valid __type=\"u8\">1</valid><volume_type __type=\"u8\">" + std::to_string(c.volume_type) +
           "</volume_type></info></card>";
    ASSERT_TRUE(PutOthersFile("genesis_card.xml", x + "</genesis_card_data>"));
    ASSERT_TRUE(LoadGenesisCardCatalog());
  }
  static int32_t Print(const PrintImage *image) {
    if (refuse_jobs_) return -1;
    printed_masks_.push_back(image->mask_number);
    return next_job_++;
  }
  static bool Render(RealGeneratorSlot *slot) {
    slot->print_image.image.reset(new uint8_t[kPrintImageBytes]());
    slot->render_stage = 3;
    return true;
  }
  static CRealGeneratorGameData *Data() { return GetRealGeneratorGameData(); }
  static RealGeneratorSlot *Slot(int32_t i) { return GetRealGeneratorSlot(i); }
  // Frames of the per-frame step, the clock moving by step ms each.
  static void Frames(int32_t count, uint32_t step = 16) {
    for (int32_t i = 0; i < count; ++i) {
      now_ += step;
      UpdateRealGenerator();
    }
  }
  static void RecordEvent(uint32_t event) { events_.push_back(event); }
  static int32_t Events(uint32_t event) { return (int32_t)std::count(events_.begin(), events_.end(), event); }
};

}  // namespace gamedata_test

#endif
