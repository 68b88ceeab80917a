#include "kzm-log.h"

int main() {
  log_boot_early(nullptr, nullptr, LOG_LEVEL_ALL);
  return 0;
}
