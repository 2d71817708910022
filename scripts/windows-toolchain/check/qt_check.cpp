// A window with a label; with --quit it closes itself after half a second. Prints the
// platform plugin in use.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Quiltmark's Windows toolchain works"), &window));
    window.show();
    std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));
    std::fflush(stdout);
    if (argc > 1 && std::strcmp(argv[1], "--quit") == 0)
        QTimer::singleShot(500, &app, &QApplication::quit);
    return app.exec();
}
