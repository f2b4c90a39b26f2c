#pragma once
// A centred pictogram, title and description in the secondary colour, shown
// where a screen has nothing to show.

#include <QWidget>

class QLabel;

namespace ovra {

class EmptyStateView : public QWidget {
    Q_OBJECT

public:
    EmptyStateView(const QString& title, const QString& systemImage, const QString& description,
                   QWidget* parent = nullptr);

    void setTexts(const QString& title, const QString& description);
    void setSystemImage(const QString& systemImage);
    QString title() const;
    QString description() const;
    QString systemImage() const { return systemImage_; }

private:
    void restyle();

    QString systemImage_;
    QLabel* icon_;
    QLabel* title_;
    QLabel* description_;
};

}  // namespace ovra
