#include "mainwindow/TabScreen.hpp"

#include <QVBoxLayout>

#include "ui/EmptyStateView.hpp"

namespace ovra {

PlaceholderTabScreen::PlaceholderTabScreen(const QString& title, const QString& systemImage, const QString& description,
                                           QWidget* parent)
    : TabScreen(parent), empty_(new EmptyStateView(title, systemImage, description, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(empty_);
}

void PlaceholderTabScreen::setTexts(const QString& title, const QString& description) {
    empty_->setTexts(title, description);
}

}  // namespace ovra
