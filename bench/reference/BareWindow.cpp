// The reference for the start-up figures: the plainest Qt Widgets program
// with one window, built like Ovra, with the same first-paint report.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class Probe : public QObject {
public:
    Probe(QWidget* window, bool closeAfter) : QObject(window), window_(window), closeAfter_(closeAfter) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!done_ && watched == window_ && event->type() == QEvent::Paint) {
            done_ = true;
            QTimer::singleShot(0, this, [this] {
                std::fputs("first-paint\n", stderr);
                std::fflush(stderr);
                if (closeAfter_) window_->close();
            });
        }
        return false;
    }

private:
    QWidget* window_;
    bool closeAfter_;
    bool done_ = false;
};

}  // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(1100, 700);
    const QByteArray mode = qgetenv("OVRA_FIRST_PAINT_PROBE");
    if (!mode.isEmpty()) window.installEventFilter(new Probe(&window, mode == "close"));
    window.show();
    return QApplication::exec();
}
