#pragma once
// The application's current error or confirmation in one or two lines, with
// its pictogram, in the error or confirmation colour. Takes no space when
// there is nothing to show.

#include <QWidget>

#include <optional>

#include "ui/model/StatusBannerContent.hpp"

namespace ovra {

class StatusBannerView : public QWidget {
    Q_OBJECT

public:
    explicit StatusBannerView(bool showsConfirmation, QWidget* parent = nullptr);

    void setMessages(const std::optional<QString>& confirmation, const std::optional<QString>& error);
    const std::optional<StatusBannerContent>& content() const { return content_; }
    // The text as drawn: at most two lines, the rest cut with an ellipsis.
    QString displayedText() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList lines(int width) const;

    bool showsConfirmation_;
    std::optional<StatusBannerContent> content_;
};

}  // namespace ovra
