/*
 * Shows the wire recorder's log in a window: a list of operations on the left and the lines of the
 * chosen operation on the right, with search, copy, support-report save and clear. WireLogFeed
 * turns the recorder's listener calls into at most one queued changed() signal until the form
 * rearms it. The form then waits batchMs before refresh() rereads the recorder. refresh() brings
 * the list in line with the recorder's summaries, follows the newest operation unless an older one
 * is chosen, and appends to the lines pane only the lines past shownLines_.
 */
#include "app/ui/WireLogForm.h"

#include "app/ui/LinesView.h"

#include "diagnostics/SupportReport.h"
#include "diagnostics/WireLogFormat.h"
#include "language/Language.h"
#include "link/ResultCode.h"
#include "settings/FileAccess.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplitter>

#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace kolvex {

namespace {

constexpr int batchMs = 200;         // lines arriving within this time are shown together
constexpr int maxShownLines = 60000; // the view drops its oldest lines beyond this

constexpr const char* clearQuestion =
    QT_TRANSLATE_NOOP("Messages", "Opravdu chcete vymazat celý záznam komunikace ?");

// The column order matches the header labels set in the constructor.
enum Column { TimeColumn, NameColumn, GenerationColumn, ResultColumn };
// Column 0's Qt::UserRole holds the operation id; this role marks a finished row that refreshList
// no longer rewrites.
constexpr int settledRole = Qt::UserRole + 1; // the row shows its operation's end

// The explicit length keeps any embedded NUL bytes while decoding UTF-8.
QString q(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Sent lines are blue, received green and failed red; dropped lines, events and any other
// direction are grey.
QColor colourOf(TraceDirection direction) {
    switch (direction) {
    case TraceDirection::Sent:
        return {0, 0, 170};
    case TraceDirection::Received:
        return {0, 110, 0};
    case TraceDirection::Failed:
        return {170, 0, 0};
    case TraceDirection::Dropped:
    case TraceDirection::Event:
        break;
    }
    return {110, 110, 110};
}

} // namespace

WireLogFeed::WireLogFeed(WireRecorder& recorder, QObject* parent)
    : QObject(parent)
    , recorder_(recorder) {
    // Only the first notice since the last rearm queues changed(), so a burst of lines costs one
    // queued call, which runs on the feed's thread.
    recorder_.setListener([this](const WireEntry&, const WireLine*) {
        if (pending_.exchange(true)) return;
        QMetaObject::invokeMethod(this, &WireLogFeed::changed, Qt::QueuedConnection);
    });
}

WireLogFeed::~WireLogFeed() {
    // Clearing the listener stops the recorder from calling into a destroyed feed.
    recorder_.setListener({});
}

TWireLogForm::TWireLogForm(WireRecorder& recorder, WireLogFeed& feed, Prompter& boxes, ReportText report,
                           QWidget* parent)
    : QWidget(parent, Qt::Window)
    , recorder_(recorder)
    , feed_(feed)
    , boxes_(boxes)
    , report_(std::move(report)) {
    setObjectName(QStringLiteral("TWireLogForm"));
    setWindowTitle(tr("Záznam komunikace"));
    // The window is non-modal, so the main window stays usable while the log is open.
    setWindowModality(Qt::NonModal);
    resize(960, 520);

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("lvOperations"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHeaderLabels({tr("Čas"), tr("Operace"), tr("Generace"), tr("Výsledek")});
    list_->header()->setStretchLastSection(true);
    list_->setColumnWidth(TimeColumn, 70);
    list_->setColumnWidth(NameColumn, 160);
    list_->setColumnWidth(GenerationColumn, 65);

    lines_ = new LinesView(this);
    lines_->setObjectName(QStringLiteral("memoLines"));
    lines_->setMaximumLineCount(maxShownLines);
    // The system's fixed font, else the first fixed one there is: a Windows without Courier New (Wine)
    // would fall back to a proportional face and the bytes of the lines would not line up.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Checks the font actually resolved, not the one requested, because the system may substitute
    // another face.
    if (!QFontInfo(fixed).fixedPitch()) {
        const QStringList families = QFontDatabase::families();
        const auto found = std::find_if(families.begin(), families.end(), [](const QString& family) {
            // Families starting with @ are the vertical-writing variants on Windows, and they are
            // skipped.
            return !family.startsWith(u'@') && QFontDatabase::isFixedPitch(family);
        });
        if (found != families.end()) fixed.setFamily(*found);
    }
    // Escaped bytes need no shaping: each character is its own glyph.
    fixed.setStyleStrategy(QFont::PreferNoShaping);
    fixed.setKerning(false);
    lines_->setFont(fixed);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(list_);
    splitter->addWidget(lines_);
    // The lines pane takes the extra width when the window grows.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({400, 560});

    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("eSearch"));
    search_->setPlaceholderText(tr("Hledat (Ctrl+F)"));
    search_->setClearButtonEnabled(true);
    copy_ = new QPushButton(tr("Kopírovat"), this);
    copy_->setObjectName(QStringLiteral("btnCopy"));
    copy_->setToolTip(tr("Zkopíruje vybranou operaci jako text."));
    save_ = new QPushButton(tr("Uložit…"), this);
    save_->setObjectName(QStringLiteral("btnSave"));
    save_->setToolTip(tr("Uloží zprávu pro podporu: verze, převodník, modul a celý záznam."));
    clear_ = new QPushButton(tr("Vymazat"), this);
    clear_->setObjectName(QStringLiteral("btnClear"));
    clear_->setToolTip(tr("Vymaže celý záznam komunikace."));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(tr("Hledat:"), this));
    buttons->addWidget(search_, 1);
    buttons->addSpacing(12);
    buttons->addWidget(copy_);
    buttons->addWidget(save_);
    buttons->addWidget(clear_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);

    connect(copy_, &QPushButton::clicked, this, &TWireLogForm::btnCopyClick);
    connect(save_, &QPushButton::clicked, this, &TWireLogForm::btnSaveClick);
    connect(clear_, &QPushButton::clicked, this, &TWireLogForm::btnClearClick);
    connect(search_, &QLineEdit::returnPressed, this, &TWireLogForm::findNext);
    // Editing the search text clears the not-found background.
    connect(search_, &QLineEdit::textChanged, this, [this] { search_->setStyleSheet(QString()); });
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        search_->setFocus(Qt::ShortcutFocusReason);
        search_->selectAll();
    });
    auto* again = new QShortcut(QKeySequence::FindNext, this);
    connect(again, &QShortcut::activated, this, &TWireLogForm::findNext);
    // A choice made by the user rebuilds the lines pane from the recorder.
    connect(list_, &QTreeWidget::currentItemChanged, this, [this] { showSelected(true); });

    // Single-shot: the first change starts the wait and later ones join it, so a steady stream
    // refreshes at most about five times a second (1000 / 200).
    batch_.setSingleShot(true);
    batch_.setInterval(batchMs);
    connect(&batch_, &QTimer::timeout, this, &TWireLogForm::refresh);
    connect(&feed, &WireLogFeed::changed, this, &TWireLogForm::scheduleRefresh);
    // Fills the view once at construction, which also rearms the feed.
    refresh();
}

// A hidden window reads the recorder when it is shown again.
void TWireLogForm::scheduleRefresh() {
    // While the timer runs, further changes join the pending batch.
    if (isVisible() && !batch_.isActive()) batch_.start();
}

void TWireLogForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Picks up what arrived while the window was hidden, since scheduleRefresh ignored it then.
    refresh();
}

void TWireLogForm::refresh() {
    // The feed is rearmed before the recorder is read, so a change that lands during the read
    // signals again.
    feed_.rearm();
    // A pending batch is dropped, because this refresh already covers it.
    batch_.stop();
    refreshList();
    // Passes false, so the same operation only gets its new lines appended.
    showSelected(false);
}

std::uint64_t TWireLogForm::selectedId() const {
    const QTreeWidgetItem* item = list_->currentItem();
    // 0 stands for no selection, and showSelected then empties the pane.
    return item ? item->data(0, Qt::UserRole).toULongLong() : 0;
}

void TWireLogForm::refreshList() {
    const std::vector<WireEntrySummary> entries = recorder_.summaries();
    QTreeWidgetItem* current = list_->currentItem();
    // Following: the newest operation stays chosen as new ones come; an older one chosen stays.
    const bool follow = !current || list_->indexOfTopLevelItem(current) == list_->topLevelItemCount() - 1;

    // Rows whose operations the recorder no longer lists are deleted; deleting a QTreeWidgetItem
    // also takes it out of the tree.
    QSet<quint64> present;
    for (const WireEntrySummary& entry : entries)
        present.insert(entry.id);
    for (auto it = items_.begin(); it != items_.end();) {
        if (present.contains(it.key())) {
            ++it;
            continue;
        }
        delete it.value();
        it = items_.erase(it);
    }

    QTreeWidgetItem* newest = nullptr;
    // Blocks currentItemChanged while rows are added and the newest is chosen, so
    // showSelected(true) does not rebuild the pane here; refresh() calls showSelected(false)
    // afterwards.
    const QSignalBlocker blocker(list_);
    for (const WireEntrySummary& entry : entries) {
        // operator[] inserts a null pointer for a new id, and the lines below fill it in through
        // the reference.
        QTreeWidgetItem*& item = items_[entry.id];
        if (!item) {
            item = new QTreeWidgetItem(list_);
            item->setData(0, Qt::UserRole, QVariant::fromValue<quint64>(entry.id));
            item->setText(TimeColumn, q(formatWallTime(entry.startWallMs).substr(11, 8)));
        }
        // The last entry's row is the one that following chooses.
        newest = item;
        // A finished operation's row no longer changes: it is not formatted again at every refresh.
        if (item->data(0, settledRole).toBool()) continue;
        item->setText(NameColumn, q(entry.name));
        item->setText(GenerationColumn, q(entry.generation));
        item->setText(ResultColumn, q(formatResult(entry)));
        // The header's duration grows with every line: the tip is set once the operation is over.
        if (!entry.running || item->toolTip(NameColumn).isEmpty())
            item->setToolTip(NameColumn, q(formatEntryHeader(entry)));
        // Only numbered errors turn the result red; any other result gets the default brush.
        item->setForeground(ResultColumn, entry.resultCode && isNumberedError(*entry.resultCode)
                                              ? QBrush(QColor(200, 0, 0))
                                              : QBrush());
        // The flag is set after the final texts are written, so the pass that sees the end of the
        // operation still shows it.
        if (!entry.running) item->setData(0, settledRole, true);
    }
    if (follow && newest && list_->currentItem() != newest) {
        list_->setCurrentItem(newest);
        list_->scrollToItem(newest);
    }
    // With no current row, for example after the recorder was cleared, the lines pane is emptied
    // here, since the blocked signal could not do it.
    if (!list_->currentItem()) {
        shownId_ = 0;
        shownLines_ = 0;
        lines_->clear();
    }
}

void TWireLogForm::showSelected(bool rebuild) {
    const std::uint64_t id = selectedId();
    if (id == 0) {
        shownId_ = 0;
        shownLines_ = 0;
        lines_->clear();
        return;
    }
    // A rebuild or a different operation starts the pane over; otherwise only lines past
    // shownLines_ are fetched.
    if (rebuild || id != shownId_) {
        lines_->clear();
        shownId_ = id;
        shownLines_ = 0;
        const auto entry = recorder_.entry(id);
        // The entry may be gone by now, and the pane then stays empty.
        if (!entry) return;
        // firstLine counts this operation's lines that did not fit in the record; for example, a
        // firstLine of 120 shows a notice of 120 older lines.
        if (entry->firstLine > 0)
            lines_->appendLines({{tr("(%1 starších řádků se nevešlo do záznamu)")
                                      .arg(static_cast<qulonglong>(entry->firstLine)),
                                  QColor()}});
        // Counting starts at firstLine, so the later lines(id, shownLines_) call asks for the next
        // unseen line.
        shownLines_ = entry->firstLine;
        appendLines({entry->lines.begin(), entry->lines.end()});
        return;
    }
    appendLines(recorder_.lines(id, shownLines_));
}

void TWireLogForm::appendLines(const std::vector<WireLine>& lines) {
    std::vector<LinesView::Line> shown;
    shown.reserve(lines.size());
    for (const WireLine& line : lines)
        shown.push_back({q(formatWireLine(line)), colourOf(line.direction)});
    lines_->appendLines(shown);
    // Counts the recorder's lines, not the view's, which may drop its oldest lines past
    // maxShownLines.
    shownLines_ += lines.size();
}

QString TWireLogForm::shownLines() const {
    return lines_->text();
}

void TWireLogForm::btnCopyClick() {
    const auto entry = recorder_.entry(selectedId());
    if (!entry) return;
    QGuiApplication::clipboard()->setText(q(formatEntry(*entry)));
}

void TWireLogForm::btnSaveClick() {
    // The owner's hooks, when set, choose the folder and the file; otherwise the program's folder
    // and a file dialog are used.
    const QString folder = startFolder_ ? startFolder_() : QCoreApplication::applicationDirPath();
    const QString name = q(supportReportFileName(wallClockMs()));
    QString path;
    if (chooseSave_) {
        path = chooseSave_(this, folder, name);
    } else {
        // The replace question is the window's own, as for the other files.
        path =
            QFileDialog::getSaveFileName(this, tr("Uložit zprávu pro podporu"), QDir(folder).filePath(name),
                                         tr("Text (*.txt)"), nullptr, QFileDialog::DontConfirmOverwrite);
    }
    if (path.isEmpty()) return;
    // A folder chosen as the target is refused before any replace question.
    if (QFileInfo(path).isDir()) {
        boxes_.showMessage(
            BoxKind::Error,
            messageText(QT_TRANSLATE_NOOP("Messages", "\"%1\" je složka, zprávu do ní nelze uložit !!!"),
                        {path}));
        return;
    }
    // Enter answers No wherever a Yes throws work away.
    if (QFileInfo::exists(path) && !boxes_.askYesNoDefaultNo(BoxKind::Warning, replaceQuestion(path))) return;
    // Without a report function, an empty file is written.
    const std::string text = report_ ? report_() : std::string();
    if (const FileResult saved = replaceFile(path, QByteArray::fromStdString(text)); !saved)
        boxes_.showMessage(BoxKind::Error, saved.error);
}

void TWireLogForm::btnClearClick() {
    if (!boxes_.askYesNoDefaultNo(BoxKind::Confirmation, messageText(clearQuestion))) return;
    recorder_.clear();
    // The recorder now lists nothing, so refresh() removes every row and empties the lines pane.
    refresh();
}

bool TWireLogForm::findNext() {
    const QString text = search_->text();
    if (text.isEmpty()) return false;
    // From the top again when nothing follows.
    const bool found = lines_->find(text) || lines_->find(text, true);
    // The pink background means no match was found anywhere; the next edit of the text clears it.
    search_->setStyleSheet(found ? QString() : QStringLiteral("background: #ffd6d6"));
    return found;
}

} // namespace kolvex
