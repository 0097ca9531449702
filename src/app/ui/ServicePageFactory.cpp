#include "pagekit/ui/OperationHost.h"
#include "app/ui/PageFactories.h"
#include "pagekit/ui/PageWidgets.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kolvex {

// The EEPROM table and its buttons; the editing and the transfers come with the service page.
QWidget* createServicePage(Generation generation, OperationHost&, QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setObjectName(suffixed("tsServis", generation));
    auto* group = new QGroupBox(QStringLiteral("Výpis vnitřní EEPROM: "), page);
    auto* grid = new QTableWidget(17, 17, group);
    grid->setObjectName(suffixed("StringGrid", generation));

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(makeButton(group, suffixed("btnServiceRead", generation),
                                  QStringLiteral("Service read"), QStringLiteral("Vyčtení dat z EEPROM.")));
    buttons->addWidget(makeButton(group, suffixed("btnServiceWrite", generation),
                                  QStringLiteral("Service write"), QStringLiteral("Uložení dat do EEPROM.")));
    buttons->addSpacing(12);
    buttons->addWidget(makeButton(group, suffixed("btnOpenEEPFile", generation),
                                  QStringLiteral("Open EEPROM"),
                                  QStringLiteral("Otevřít data EEPROM ze souboru.")));
    buttons->addWidget(makeButton(group, suffixed("btnSaveEEPFile", generation),
                                  QStringLiteral("Save EEPROM"),
                                  QStringLiteral("Uložit data EEPROM do souboru.")));
    buttons->addStretch();

    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->addWidget(grid);
    groupLayout->addLayout(buttons);
    groupLayout->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addStretch();
    return page;
}

} // namespace kolvex
