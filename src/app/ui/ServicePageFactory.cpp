#include "app/ui/PageFactories.h"
#include "service/ui/ServicePage.h"

namespace kolvex {

// The EEPROM table comes empty and disabled; the window sets up its cells and headings.
QWidget* createServicePage(Generation generation, OperationHost& host, QWidget* parent) {
    return new ServicePage(generation, host, parent);
}

} // namespace kolvex
