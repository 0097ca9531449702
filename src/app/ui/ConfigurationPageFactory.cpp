#include "app/ui/OperationHost.h"
#include "app/ui/PageFactories.h"
#include "app/ui/PageWidgets.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kolvex {

// Until the configuration controls arrive: the page's buttons only.
QWidget* createConfigurationPage(Generation generation, OperationHost&, QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setObjectName(suffixed("tsKonfigurace", generation));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeButton(page, suffixed("btnDefault", generation),
                                  QStringLiteral("Výchozí nastavení"),
                                  QStringLiteral("Nastaví výchozí hodnoty konfigurace.")));
    buttons->addStretch();
    buttons->addWidget(makeButton(page, suffixed("btnREADCFG", generation),
                                  QStringLiteral("Vyčíst konfiguraci"),
                                  QStringLiteral("Vyčtení konfigurace z RC Kolvex.")));
    buttons->addWidget(makeButton(page, suffixed("btnWRTCFG", generation),
                                  QStringLiteral("Zapsat konfiguraci"),
                                  QStringLiteral("Zápis konfigurace do RC Kolvex.")));
    auto* layout = new QVBoxLayout(page);
    layout->addStretch();
    layout->addLayout(buttons);
    return page;
}

} // namespace kolvex
