// The floor under the start-up figure: a Qt window with one label, built as the window program is, so
// that scripts/bench shows what any Qt program takes to its first paint on the machine of the run.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("RC Kolvex")));
    window.show();
    return app.exec();
}
