// Build-time tool: renders the program's SVG icon into square PNGs for menus that want bitmaps.
// usage: kolvex-render-icon ICON.svg OUT_DIR SIZE...   writes OUT_DIR/SIZExSIZE.png
//        kolvex-render-icon --picture IN.svg OUT.png WIDTH   one PNG WIDTH pixels wide, in the drawing's
//                                                             proportions (a build of Qt without SVG)

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

namespace {

// Qt's SVG reader only warns about what it cannot draw; a half-drawn icon must fail the build.
bool svgWarned = false;

void noteWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (context.category && QByteArray(context.category) == "qt.svg") svgWarned = true;
    if (type != QtDebugMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char* argv[]) {
    // No display at build time.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: kolvex-render-icon ICON.svg OUT_DIR SIZE...\n");
        return 64;
    }
    qInstallMessageHandler(noteWarnings);
    if (args[1] == QLatin1String("--picture")) {
        QSvgRenderer picture(args[2]);
        bool ok = false;
        const int width = args.size() == 5 ? args[4].toInt(&ok) : 0;
        if (!picture.isValid() || svgWarned || !ok || width <= 0 || width > 8192) {
            std::fprintf(stderr, "kolvex-render-icon: cannot draw %s at that width\n", qPrintable(args[2]));
            return 1;
        }
        const QSizeF drawn = picture.viewBoxF().size();
        const int height = qMax(1, qRound(width * drawn.height() / drawn.width()));
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        picture.render(&painter);
        painter.end();
        if (!image.save(args[3], "PNG")) {
            std::fprintf(stderr, "kolvex-render-icon: cannot write %s\n", qPrintable(args[3]));
            return 1;
        }
        return 0;
    }
    QSvgRenderer svg(args[1]);
    if (!svg.isValid() || svgWarned) {
        std::fprintf(stderr, "kolvex-render-icon: %s is not a readable SVG picture\n", qPrintable(args[1]));
        return 1;
    }
    const QDir out(args[2]);
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "kolvex-render-icon: cannot create %s\n", qPrintable(out.path()));
        return 1;
    }
    for (qsizetype i = 3; i < args.size(); ++i) {
        bool ok = false;
        const int size = args[i].toInt(&ok);
        if (!ok || size <= 0 || size > 4096) {
            std::fprintf(stderr, "kolvex-render-icon: %s is not a size in pixels\n", qPrintable(args[i]));
            return 64;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
        painter.end();
        const QString file = out.filePath(QStringLiteral("%1x%1.png").arg(size));
        if (!image.save(file, "PNG")) {
            std::fprintf(stderr, "kolvex-render-icon: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
