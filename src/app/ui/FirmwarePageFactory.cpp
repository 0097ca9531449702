#include "app/ui/PageFactories.h"
#include "service/ui/FirmwarePage.h"

namespace kolvex {

// No image loaded: version "---", size "0 b", "Write FW" off.
QWidget* createFirmwarePage(OperationHost& host, QWidget* parent) {
    return new FirmwarePage(host, parent);
}

} // namespace kolvex
