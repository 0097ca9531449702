#pragma once

#include "language/Generation.h"
#include "service/EepromTable.h"

#include <QString>
#include <QWidget>

#include <functional>

class QTableWidget;

namespace kolvex {

class OperationHost;

// A generation's "Servis" page: the EEPROM table StringGridxx (16 x 16 data cells below and right of
// their headings) with its key rules, "Service read", "Service write", "Open EEPROM" and "Save EEPROM".
// The table widget holds the cell texts; table() and setTable() bind them to EepromTable. The grid
// is disabled until a read or a file fills it, and that flag tells the window that data are there.
class ServicePage final : public QWidget {
    Q_OBJECT
public:
    // Chooses a file: save or open, the dialog filter, the folder to start in (for a save after an
    // earlier one, with that name proposed in it). Empty when cancelled.
    using FileChooser = std::function<QString(bool save, const QString& filter, const QString& folder)>;

    ServicePage(Generation generation, OperationHost& host, QWidget* parent = nullptr);

    Generation generation() const { return generation_; }
    QTableWidget* grid() const { return grid_; }
    EepromTable table() const;
    void setTable(const EepromTable& table);
    void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }

public slots:
    void btnServiceReadClick();
    void btnServiceWriteClick();
    void btnOpenEEPFileClick();
    void btnSaveEEPFileClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A key typed into the current cell; false when the key is not for the table.
    bool StringGridKeyPress(const QString& text);
    void tableFilled();

    Generation generation_;
    OperationHost& host_;
    QTableWidget* grid_;
    FileChooser chooseFile_;
    QString lastSaveName_; // without its folder
};

} // namespace kolvex
