// What the printed-card tests share: the cards fixture with a catalogue of
// the cards named here, a printer that numbers its jobs, a face renderer
// that leaves an image (or fails), the request stand-in's print request
// and operator events, and a clock the test moves.
#ifndef GAMEHELPER_TESTS_PRINT_FIXTURE_H
#define GAMEHELPER_TESTS_PRINT_FIXTURE_H

#include <initializer_list>
#include <string>
#include <vector>

#include "cards/cards-fixture.h"
#include "gamedata-print-history.h"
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

  void SetUp() override {
    CardsTest::SetUp();
    now_ = 100000;
    next_job_ = 1;
    refuse_jobs_ = false;
    printed_masks_.clear();
    static const RealGeneratorHooks hooks = {Print, Render, nullptr, OvmServ::SendPcbEvent,
                                             [] { return now_; }};
    SetRealGeneratorHooks(&hooks);
    static const PrintRequestHooks requests = {OvmServ::StartPrint, OvmServ::GetPrintState};
    SetPrintRequestHooks(&requests);
    OvmServ::ClearPcbEvents();
  }
  void TearDown() override {
    SetRealGeneratorHooks(nullptr);
    SetPrintRequestHooks(nullptr);
    OvmServ::ClearPcbEvents();
    OvmServ::ClearScript();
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
  static int32_t Events(const char *path) {
    int32_t n = 0;
    for (const std::string &sent : OvmServ::GetSentPcbEvents()) n += sent == path;
    return n;
  }
};

}  // namespace gamedata_test

#endif
