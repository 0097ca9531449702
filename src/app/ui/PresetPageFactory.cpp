#include "pagekit/ui/OperationHost.h"
#include "app/ui/PageFactories.h"
#include "pagekit/ui/PageWidgets.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kolvex {

// Until the preset grid arrives: the page's buttons only.
QWidget* createPresetPage(Generation generation, OperationHost&, QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setObjectName(suffixed("tsProgram", generation));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(makeButton(page, suffixed("btnREADDATA", generation),
                                  QStringLiteral("Vyčíst předvolby"),
                                  QStringLiteral("Vyčtení přednastavených položek z RC Kolvex.")));
    buttons->addWidget(makeButton(page, suffixed("btnWRTDATA", generation),
                                  QStringLiteral("Zapsat předvolby"),
                                  QStringLiteral("Odeslání přednastavených položek do RC Kolvex.")));
    auto* layout = new QVBoxLayout(page);
    layout->addStretch();
    layout->addLayout(buttons);
    return page;
}

} // namespace kolvex
