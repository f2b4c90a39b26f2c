#pragma once
// The layout of the gallery's controls: the search field and the filter bar
// side by side when both fit, else the bar below the field.

#include <QLayout>

#include <vector>

namespace ovra {

class GalleryControlsLayout : public QLayout {
    Q_OBJECT

public:
    explicit GalleryControlsLayout(double spacing, QWidget* parent = nullptr);
    ~GalleryControlsLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    double spacing_;
    std::vector<QLayoutItem*> items_;
};

}  // namespace ovra
