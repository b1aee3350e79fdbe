/*
 * Switches the current service set; the program's own is built on first use.
 */
#include "platform/services/services.h"

namespace Pellmora {

namespace {
Services* current = nullptr;  // null: the program's own
}  // namespace

Services& Services::Program() {
  static Services program;
  return program;
}

Services& Services::Current() { return current ? *current : Program(); }

void Services::MakeCurrent() { current = this == &Program() ? nullptr : this; }

Services::~Services() {
  // Without this, Current() would return a destroyed set.
  if (current == this) current = nullptr;
}

}  // namespace Pellmora
