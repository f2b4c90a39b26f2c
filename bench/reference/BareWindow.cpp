// The reference for the start-up figures: the plainest Qt Widgets program
// with one window that draws a line of text (so that it loads fonts and the
// text machinery, as any window with words does), built like Ovra, with the
// same first-paint report.
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class Probe : public QObject {
public:
    Probe(QWidget* window, bool closeAfter) : QObject(window), window_(window), closeAfter_(closeAfter) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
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

class TextWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawText(QPoint(24, 40), QStringLiteral("A window with one line of text"));
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    TextWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(1100, 700);
    const QByteArray mode = qgetenv("OVRA_FIRST_PAINT_PROBE");
    if (!mode.isEmpty()) window.installEventFilter(new Probe(&window, mode == "close"));
    window.show();
    return QApplication::exec();
}
