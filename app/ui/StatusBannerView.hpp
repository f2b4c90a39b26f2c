#pragma once
// The application's current error or confirmation in one or two lines, with
// its pictogram, in the error or confirmation colour. Takes no space when
// there is nothing to show.

#include <QColor>
#include <QWidget>

#include <optional>

#include "catalog/AppLanguage.hpp"

#include "ui/model/StatusBannerContent.hpp"

namespace ovra {

class HoverButton;

class StatusBannerView : public QWidget {
    Q_OBJECT

public:
    explicit StatusBannerView(bool showsConfirmation, QWidget* parent = nullptr);

    void setMessages(const std::optional<QString>& confirmation, const std::optional<QString>& error);
    // An error can then be put away with a close button at the trailing edge
    // ("status.banner.dismiss"), which emits dismissed().
    void setDismissible(bool dismissible, AppLanguage language = AppLanguage::english);
    HoverButton* dismissButton() const { return dismiss_; }
    // A fill behind the text, for a banner laid over other content.
    void setBackdrop(std::optional<QColor> color);
    const std::optional<StatusBannerContent>& content() const { return content_; }
    // The text as drawn: at most two lines, the rest cut with an ellipsis.
    QString displayedText() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    void dismissed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QStringList lines(int width) const;
    int trailingReserve() const;
    void placeDismiss();

    bool showsConfirmation_;
    std::optional<StatusBannerContent> content_;
    HoverButton* dismiss_ = nullptr;
    std::optional<QColor> backdrop_;
};

}  // namespace ovra
