// CMenuComponentBase: base of menu components and pop-ups. The active flag
// gates a component's update and the visible flag its draw.
#ifndef APP_MENU_COMPONENT_H
#define APP_MENU_COMPONENT_H

#include <cstdint>

#include "app-process.h"

class CMenuComponentBase : public CDebugPrint {
 public:
  virtual ~CMenuComponentBase() = default;
  // Stores the priority and makes the component active and visible.
  virtual bool Create(int32_t priority);
  virtual void Release() {}
  // Whether the component is active.
  virtual bool Update() { return active_; }
  virtual void Draw() {}
  virtual void Reset() {}
  virtual void SetActive(bool active) { active_ = active; }
  virtual void SetVisible(bool visible) { visible_ = visible; }
  virtual void SetPriority(int32_t priority) { priority_ = priority; }
  virtual int32_t GetPriority() { return priority_; }
  virtual void SetPosition(float x, float y) {
    x_ = x;
    y_ = y;
  }
  virtual void SetX(float x) { x_ = x; }
  virtual void SetY(float y) { y_ = y; }

  bool IsActive() const { return active_; }
  bool IsVisible() const { return visible_; }
  float GetX() const { return x_; }
  float GetY() const { return y_; }

 private:
  float x_ = 0, y_ = 0;
  bool visible_ = true;
  bool active_ = true;
  int32_t priority_ = 0;
};

#endif
