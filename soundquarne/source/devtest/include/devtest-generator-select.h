// The generator select test of the developer test table: the generator
// menu, which this edition's cabinet never offers (its card printer
// setting allows no pull), opened over the menu frame with five pulls
// allowed, the drawn cards shown in the result's draw window and what
// they unlocked in the appeal-card and crew unlock windows. The left
// knob sets the count, the right one the generator, START decides, BT-A
// goes back; the test ends once the menu has closed, or on the FX pair.
#ifndef DEVTEST_GENERATOR_SELECT_H
#define DEVTEST_GENERATOR_SELECT_H

#include <memory>

#include "devtest-registry.h"

class CGeneratorSelectComponent;

namespace TeldaneTest {

class GeneratorSelectTest : public ITest {
 public:
  GeneratorSelectTest();
  ~GeneratorSelectTest() override;
  void Init(bool returned, intptr_t data) override;
  bool Update(bool returned, intptr_t data) override;
  void Draw() override;
  void Term() override;

  // Whether the menu opened: false when the list has no generator.
  bool IsMenuOpen() const { return open_; }
  CGeneratorSelectComponent *GetMenu() const { return menu_.get(); }

 private:
  std::unique_ptr<CGeneratorSelectComponent> menu_;
  bool open_ = false;
};

}  // namespace TeldaneTest

TeldaneTest::ITest *CreateGeneratorSelectTest();

#endif
