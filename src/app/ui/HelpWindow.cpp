/*
 * Shows the guide's markdown from Qt resources in the run's language, in a window of its own.
 * showSection checks the requested anchor against the guide's anchors and loads the guide's URL
 * with that fragment into a GuideBrowser. After each load, the browser's doSetSource adds heading
 * ids to the document and scrolls to the fragment. Its loadResource serves images under images/
 * from files on disk, not from the resources, searching the language folder of each root given by
 * pictureFolders.
 */
#include "app/ui/HelpWindow.h"

#include "app/ui/GuideDocument.h"
#include "language/Guide.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

#ifndef KOLVEX_GUIDE_BUILD_DIR
// An empty root is skipped by pictureFolders, so a build without this definition searches only
// beside the program and the installation folder.
#define KOLVEX_GUIDE_BUILD_DIR ""
#endif
#ifndef KOLVEX_GUIDE_INSTALL_DIR
#define KOLVEX_GUIDE_INSTALL_DIR ""
#endif

namespace kolvex {

namespace {

QString languageFolder() {
    // Every language other than English uses the "cs" folder.
    return currentLanguage() == Language::English ? QStringLiteral("en") : QStringLiteral("cs");
}

QUrl guideUrl() {
    // Picture requests resolved against this URL keep the qrc scheme, which is how loadResource
    // tells them apart.
    return QUrl(QStringLiteral("qrc") + guideResource(currentLanguage()));
}

} // namespace

GuideBrowser::GuideBrowser(QWidget* parent)
    : QTextBrowser(parent) {
    setObjectName(QStringLiteral("helpBrowser"));
    setOpenExternalLinks(true);
}

QStringList GuideBrowser::pictureFolders() {
    // Beside the program (the Windows installation), then the build tree, then the installation.
    QStringList roots{QCoreApplication::applicationDirPath() + QStringLiteral("/guide"),
                      QStringLiteral(KOLVEX_GUIDE_BUILD_DIR), QStringLiteral(KOLVEX_GUIDE_INSTALL_DIR)};
    QStringList folders;
    for (const QString& root : roots)
        if (!root.isEmpty()) folders << root + u'/' + languageFolder();
    return folders;
}

QVariant GuideBrowser::loadResource(int type, const QUrl& name) {
    // The pictures are written at build time, not built in: images/<name> beside the guide.
    if (type == QTextDocument::ImageResource && name.scheme() == QLatin1String("qrc")) {
        const QString path = name.path();
        const qsizetype at = path.lastIndexOf(QLatin1String("/images/"));
        if (at >= 0) {
            // The path is cut just after the slash: ".../images/a.png" gives "images/a.png", which
            // is looked up under each folder in turn.
            const QString relative = path.mid(at + 1);
            for (const QString& folder : pictureFolders()) {
                const QString file = folder + u'/' + relative;
                if (QFileInfo::exists(file)) return QImage(file);
            }
            // A picture found in no folder yields an empty result; the resources are not tried for
            // it.
            return {};
        }
    }
    return QTextBrowser::loadResource(type, name);
}

void GuideBrowser::doSetSource(const QUrl& url, QTextDocument::ResourceType type) {
    // Qt reloads the document for every source, a fragment of the same one too.
    QTextBrowser::doSetSource(url, type);
    // The ids are added after the reload, because scrollToAnchor can only find a heading once it
    // carries its id; a source without a fragment starts at the top.
    applyHeadingIds(document());
    if (url.hasFragment())
        scrollToAnchor(url.fragment());
    else
        verticalScrollBar()->setValue(0);
}

HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , browser_(new GuideBrowser(this)) {
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(tr("Příručka"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(1020, 700); // the pictures are as wide as the main window
}

void HelpWindow::showSection(const QString& anchor) {
    const QString markdown = guideSource(currentLanguage());
    // An anchor the guide does not define falls back to "guide", the guide's start.
    section_ = guideAnchors(markdown).contains(anchor) ? anchor : QStringLiteral("guide");
    QUrl url = guideUrl();
    url.setFragment(section_);
    browser_->setSource(url, QTextDocument::MarkdownResource);
}

} // namespace kolvex
