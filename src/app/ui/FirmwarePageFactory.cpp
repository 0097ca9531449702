#include "pagekit/ui/OperationHost.h"
#include "app/ui/PageFactories.h"
#include "pagekit/ui/PageWidgets.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kolvex {

// The v4.0 firmware upload page; loading and uploading come with the firmware update.
QWidget* createFirmwarePage(OperationHost&, QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("tsFirmware"));
    auto* group = new QGroupBox(QStringLiteral("Upload firmware do RC Kolvex v4.0"), page);

    auto label = [group](const char* name, const QString& text) {
        auto* widget = new QLabel(text, group);
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    auto* facts = new QFormLayout;
    facts->addRow(QStringLiteral("Verze firmware:"), label("lblFileFwVersion", QStringLiteral("---")));
    facts->addRow(QStringLiteral("Velikost souboru:"), label("lblFileSize", QStringLiteral("0 b")));
    facts->addRow(QStringLiteral("Přeneseno dat:"), label("lblPrenesenoDat", QStringLiteral("0 b")));

    auto* gauge = new QProgressBar(group);
    gauge->setObjectName(QStringLiteral("ggPrubeh"));
    gauge->setRange(0, 1);
    gauge->setValue(0);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeButton(group, QStringLiteral("btnOpenFw"), QStringLiteral("Open FW"),
                                  QStringLiteral("Otevře soubor s firmware pro RC Kolvex v4.0.")));
    buttons->addWidget(makeButton(group, QStringLiteral("btnWriteFw"), QStringLiteral("Write FW"),
                                  QStringLiteral("Zapíše firmware do RC Kolvex v4.0.")));
    buttons->addStretch();

    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addLayout(facts);
    groupLayout->addWidget(gauge);
    groupLayout->addLayout(buttons);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addStretch();
    return page;
}

} // namespace kolvex
