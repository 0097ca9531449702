#pragma once

#include <QString>
#include <QStringList>
#include <QTextBrowser>
#include <QWidget>

namespace kolvex {

// The guide's text browser: the guide comes from the resources in the run's language, its pictures
// from the folder the build or the installation wrote them to.
class GuideBrowser final : public QTextBrowser {
    Q_OBJECT
public:
    explicit GuideBrowser(QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;
    // The folders searched for images/<name>.png of the run's language, best first.
    static QStringList pictureFolders();

protected:
    void doSetSource(const QUrl& url, QTextDocument::ResourceType type) override;
};

// The user's guide in a window of its own, one for the program.
class HelpWindow final : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);
    // Shows the section `anchor` ("presets", "error-21"); the guide's start for an unknown one.
    void showSection(const QString& anchor);
    QString section() const { return section_; }
    GuideBrowser* browser() const { return browser_; }

private:
    GuideBrowser* browser_;
    QString section_;
};

} // namespace kolvex
