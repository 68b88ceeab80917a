/*
 * The base Create stores the priority, switches the component on and reports success.
 */
#include "app-menu-component.h"

bool CMenuComponentBase::Create(int32_t priority) {
  priority_ = priority;
  active_ = true;
  visible_ = true;
  return true;
}
