#include "ui/Hairline.hpp"

#include <QFrame>
#include <QPalette>

#include "ui/UiTheme.hpp"

namespace ovra::Hairline {

QFrame* make(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, UiTheme::instance().primary(0.1));
    line->setPalette(pal);
    return line;
}

}  // namespace ovra::Hairline
