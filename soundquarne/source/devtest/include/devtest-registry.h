// The developer tests: small self-contained objects that each exercise one
// feature, the table that names them, and the scene that lists the table,
// runs the chosen test once a frame until it reports that it has finished
// and then lists the table again. A test's Update ends it on the FX pair
// (one FX held while the other goes down) unless the test says otherwise.
// Main thread only.
#ifndef DEVTEST_REGISTRY_H
#define DEVTEST_REGISTRY_H

#include <cstdint>
#include <string>

#include "app-scene.h"

namespace TeldaneTest {

class ITest {
 public:
  virtual void Init(bool /*returned*/, intptr_t /*data*/) {}
  // True once the test has finished.
  virtual bool Update(bool /*returned*/, intptr_t /*data*/) { return true; }
  virtual void Draw() {}
  // Releases what Init made; called once after Update answered true, or
  // when the scene running the test goes away first.
  virtual void Term() {}
  virtual ~ITest() = default;
};

}  // namespace TeldaneTest

// A new test owned by the caller; a factory never calls Init.
typedef TeldaneTest::ITest *(*TeldaneTestFactory)();

struct TeldaneTestRow {
  TeldaneTestFactory factory;
  const char *name;
};

constexpr int32_t kTeldaneTestCount = 20;
// The row whose test the fixed form of the scene runs.
constexpr int32_t kTeldaneAutomaParadiseRow = 4;
// The rows in menu order.
extern const TeldaneTestRow kTeldaneTestRegistry[kTeldaneTestCount];

// The test scene: the menu moves on TEST, BT-B or a knob turned up and
// back on BT-A or a knob turned down, wrapping at both ends; START runs
// the row's test; the FX pair on the menu returns to the caller with 0.
class CTeldaneTestScene : public CBaseScene {
 public:
  using CBaseScene::OnAttach;
  using CBaseScene::OnDetach;

  CTeldaneTestScene();
  ~CTeldaneTestScene() override;
  bool OnAttach(intptr_t data) override;
  // A test still running is ended (Term) and deleted.
  void OnDetach() override;
  void OnMove(bool returned, intptr_t data) override;
  void OnRender() override;

  // A scene that runs the factory's test at once and returns to its caller
  // when it finishes; the test is made here, Init runs on the first move.
  static CTeldaneTestScene *CreateInstanceFixedTest(TeldaneTestFactory factory);
  // The scene alive now, or null: tests that start processes on the
  // scene's behalf reach it through this.
  static CTeldaneTestScene *GetLive();

  int32_t GetCursor() const { return cursor_; }
  TeldaneTest::ITest *GetRunningTest() const { return test_; }

 protected:
  // Update of the running test; true once it finished and was deleted.
  bool StepRunningTest(bool returned, intptr_t data);
  void SetRunningTest(TeldaneTest::ITest *test) { test_ = test; }

 private:
  void MoveMenu(bool returned, intptr_t data);
  void EndRunningTest();
  void DrawMenu();

  TeldaneTest::ITest *test_ = nullptr;
  int32_t cursor_ = 0;
};

// Amplitude factor of a level in decibels: 10^(db / 20).
float DecibelToGain(float db);
// Sends the aging report (the partner's IoT form request) with the
// environment's "MIRT_AGING_DEVICE_SERIAL" as the serial number and text
// as the data, on a thread of its own, and answers true at once. False,
// and nothing sent, without the variable, or (with one log line) when it
// is not printable text of at most kAgingSerialMax characters.
constexpr size_t kAgingSerialMax = 64;
bool StartAgingReport(const char *text);
// The serial as a form value (space '+', every byte but letters, digits
// and "*-._" as %XX); false for a byte outside 0x20..0x7E or a serial over
// kAgingSerialMax characters.
bool FormEncodeAgingSerial(const char *serial, std::string *encoded);

#endif
