// Writes the guide as one HTML page for a browser, read with Qt's own Markdown reader.
// kolvex-guide-html GUIDE.md OUT.html LANG
#include "app/ui/GuideDocument.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: kolvex-guide-html GUIDE.md OUT.html LANG\n");
        return 64;
    }
    QFile in(args[1]);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "kolvex-guide-html: cannot read %s\n", qPrintable(args[1]));
        return 66;
    }
    QTextDocument document;
    document.setMarkdown(QString::fromUtf8(in.readAll()));
    kolvex::applyHeadingIds(&document);
    QString html = document.toHtml();
    // The page's language, and its title from the first heading.
    html.replace(QStringLiteral("<html>"), QStringLiteral("<html lang=\"%1\">").arg(args[3]));
    const QString title = document.begin().text().toHtmlEscaped();
    html.replace(QStringLiteral("<head>"), QStringLiteral("<head><title>%1</title>").arg(title));
    QFile out(args[2]);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(html.toUtf8()) < 0 ||
        !out.flush()) {
        std::fprintf(stderr, "kolvex-guide-html: cannot write %s\n", qPrintable(args[2]));
        return 74;
    }
    return 0;
}
