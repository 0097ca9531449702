/*
 * Gives one generation a service page whose 17 x 17 grid holds EEPROM cell texts, with row and
 * column 0 as headings. table() and setTable() convert between the grid's items and EepromTable by
 * address through EepromTable::row and column. A read snapshots the grid, runs runServiceRead on
 * the host and copies the returned table back only when one came. A write builds a frame from the
 * grid and either starts runServiceWrite or points the cursor at the refused address. Open and
 * Save load or store dump files in remembered folders. An event filter sends printable keys to
 * StringGridKeyPress, which applies cellAfterKey to the current cell.
 */
#include "service/ui/ServicePage.h"

#include "pagekit/ui/FileDialog.h"
#include "pagekit/ui/OperationHost.h"
#include "pagekit/ui/PageWidgets.h"
#include "service/EepromDumpFile.h"
#include "service/ServiceOperations.h"
#include "settings/DialogFolders.h"
#include "settings/FileAccess.h"
#include "settings/SettingsFile.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace kolvex {

namespace {

// 16 data cells plus one heading row and one heading column.
constexpr int gridCells = 17;

} // namespace

ServicePage::ServicePage(Generation generation, OperationHost& host, QWidget* parent)
    : QWidget(parent)
    , generation_(generation)
    , host_(host) {
    // Object names carry the generation through suffixed, and the findChild lookups below rely on
    // these names.
    setObjectName(suffixed("tsServis", generation));
    chooseFile_ = [this](bool save, const QString& filter, const QString& start) {
        return runFileDialog(this, save, filter, start);
    };

    auto* group = new QGroupBox(tr("Výpis vnitřní EEPROM: "), this);
    grid_ = new QTableWidget(gridCells, gridCells, group);
    grid_->setObjectName(suffixed("StringGrid", generation));
    // No editor opens; typed text reaches cells only through eventFilter.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->installEventFilter(this);
    // The disabled grid also records that nothing has been read or opened yet;
    // btnServiceWriteClick checks it.
    grid_->setEnabled(false);

    auto* read = makeButton(group, suffixed("btnServiceRead", generation), tr("Service read"),
                            tr("Vyčtení dat z EEPROM."));
    auto* write = makeButton(group, suffixed("btnServiceWrite", generation), tr("Service write"),
                             tr("Uložení dat do EEPROM."));
    auto* open = makeButton(group, suffixed("btnOpenEEPFile", generation), tr("Open EEPROM"),
                            tr("Otevřít data EEPROM ze souboru."));
    auto* save = makeButton(group, suffixed("btnSaveEEPFile", generation), tr("Save EEPROM"),
                            tr("Uložit data EEPROM do souboru."));
    connect(read, &QPushButton::clicked, this, &ServicePage::btnServiceReadClick);
    connect(write, &QPushButton::clicked, this, &ServicePage::btnServiceWriteClick);
    connect(open, &QPushButton::clicked, this, &ServicePage::btnOpenEEPFileClick);
    connect(save, &QPushButton::clicked, this, &ServicePage::btnSaveEEPFileClick);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(read);
    buttons->addWidget(write);
    buttons->addSpacing(12);
    buttons->addWidget(open);
    buttons->addWidget(save);
    buttons->addStretch();

    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->addWidget(grid_);
    groupLayout->addLayout(buttons);
    groupLayout->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch();
}

// Cells without an item are skipped and keep EepromTable's default; text goes through Latin-1 both
// ways.
EepromTable ServicePage::table() const {
    EepromTable table;
    for (int a = 0; a < EepromTable::size; ++a)
        if (const QTableWidgetItem* item = grid_->item(EepromTable::row(a), EepromTable::column(a)))
            table.setCell(a, item->text().toLatin1().toStdString());
    return table;
}

// Items are created on first use with fixed flags; text is set only where it differs, so unchanged
// cells emit no change.
void ServicePage::setTable(const EepromTable& table) {
    for (int a = 0; a < EepromTable::size; ++a) {
        const std::string& text = table.cell(a);
        const QString shown = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
        QTableWidgetItem* item = grid_->item(EepromTable::row(a), EepromTable::column(a));
        if (!item) {
            item = new QTableWidgetItem;
            // Centred at the top of the cell; keys, not an editor, change the text.
            item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            grid_->setItem(EepromTable::row(a), EepromTable::column(a), item);
        }
        if (item->text() != shown) item->setText(shown);
    }
}

void ServicePage::tableFilled() {
    grid_->setEnabled(true);
}

bool ServicePage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Typed characters belong to the cell; the view's own search by typing would move the cursor.
        if (!key->text().isEmpty() && key->text().at(0).isPrint()) {
            // The key is consumed even when StringGridKeyPress refuses it, so a refused character
            // never reaches the view's search by typing.
            StringGridKeyPress(key->text());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool ServicePage::StringGridKeyPress(const QString& text) {
    const int row = grid_->currentRow();
    const int column = grid_->currentColumn();
    QTableWidgetItem* item = grid_->item(row, column);
    // Heading cells (row or column 0), missing items, and anything other than one 7-bit character
    // are refused.
    if (row < 1 || column < 1 || !item || text.size() != 1 || text.at(0).unicode() > 0x7F) return false;
    const auto next = cellAfterKey(item->text().toLatin1().toStdString(), text.at(0).toLatin1());
    // cellAfterKey decides the new text; no value means the key changes nothing.
    if (!next) return false;
    item->setText(QString::fromLatin1(next->data(), static_cast<qsizetype>(next->size())));
    return true;
}

void ServicePage::btnServiceReadClick() {
    auto result = std::make_shared<ServiceReadResult>();
    // The current grid is the starting table, so cells the read does not reach keep the text they
    // had.
    const EepromTable before = table();
    const Generation generation = generation_;
    host_.startModuleOperation(
        [result, before, generation](OperationContext& context) {
            *result = runServiceRead(context, generation, before);
            return result->operation;
        },
        [this, result](const ModuleOperationOutcome&) {
            // A failed or refused read returns no table, and the grid stays exactly as it was.
            if (!result->table) return;
            setTable(*result->table);
            tableFilled();
        });
}

void ServicePage::btnServiceWriteClick() {
    if (!grid_->isEnabled()) return; // nothing read or opened yet
    // The frame is built from what the grid shows now, including any typed edits.
    const ServiceFrame frame = serviceWriteFrame(table(), generation_);
    if (!frame.ok()) {
        // The cursor is moved to the address that was refused, so the user sees which cell to
        // correct.
        grid_->setCurrentCell(EepromTable::row(frame.badAddress), EepromTable::column(frame.badAddress));
        host_.boxes().showMessage(BoxKind::Error, frame.refusal);
        return;
    }
    const Generation generation = generation_;
    // The frame text is copied into the lambda because frame is gone once this method returns.
    host_.startModuleOperation([generation, text = frame.frame](OperationContext& context) {
        return runServiceWrite(context, generation, text);
    });
}

void ServicePage::btnOpenEEPFileClick() {
    const QString settings = defaultSettingsFolder();
    const QString chosen = chooseFile_(false, QString::fromStdString(dumpFilter(generation_)),
                                       dialogStartFolder(settings, generation_, DialogFileKind::EepromDump));
    if (chosen.isEmpty()) return;
    // A name that does not exist is said to be missing by the load, not passed over in silence.
    if (QFileInfo::exists(chosen))
        rememberDialogFolder(settings, generation_, DialogFileKind::EepromDump, chosen);
    const DumpLoad load = loadEepromDump(chosen.toStdString());
    // A failed load shows its error and leaves the grid and the buttons unchanged.
    if (!load.table) {
        host_.boxes().showMessage(BoxKind::Error, load.error);
        return;
    }
    setTable(*load.table);
    tableFilled();
    // Write is enabled only when the host knows a converter; Save needs only data.
    if (auto* write = findChild<QAbstractButton*>(suffixed("btnServiceWrite", generation_)))
        write->setEnabled(host_.converterKnown());
    if (auto* save = findChild<QAbstractButton*>(suffixed("btnSaveEEPFile", generation_)))
        save->setEnabled(true);
}

void ServicePage::btnSaveEEPFileClick() {
    const QString settings = defaultSettingsFolder();
    const QString folder = dialogStartFolder(settings, generation_, DialogFileKind::EepromDump);
    // After an earlier save, the dialog proposes that file name in the start folder.
    const QString chosen = chooseFile_(true, QString::fromStdString(dumpFilter(generation_)),
                                       dialogStartPath(folder, lastSaveName_));
    if (chosen.isEmpty()) return;
    // dumpFileName gives the path its generation's dump name, which may differ from what was
    // typed.
    const std::string path = dumpFileName(chosen.toStdString(), generation_);
    // The name is kept even if the overwrite question below is answered No.
    lastSaveName_ = QFileInfo(QString::fromStdString(path)).fileName();
    // "zaloha" becomes "zaloha.e40", which may be an earlier dump the user keeps.
    if (QFileInfo::exists(QString::fromStdString(path)) &&
        !host_.boxes().askYesNoDefaultNo(BoxKind::Warning, replaceQuestion(QString::fromStdString(path))))
        return;
    const std::string error = saveEepromDump(path, table());
    if (!error.empty()) {
        host_.boxes().showMessage(BoxKind::Error, error);
        return;
    }
    // The folder is remembered only after the dump was written.
    rememberDialogFolder(settings, generation_, DialogFileKind::EepromDump, QString::fromStdString(path));
}

} // namespace kolvex
