/*
 * Stacks the hero picture over an optional caption, 8 apart, to form the top of a detail panel.
 * The first caption made also installs an accessibility factory, which from then on gives captions
 * an element without children whose name is gathered from the labels inside. The static picture
 * helper uses no header state; its result can be passed in as the picture.
 */
#include "arthistory/shared/ArtHistoryDetailHeroHeader.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QVBoxLayout>

#include "arthistory/shared/TimelineArtworkThumbnail.hpp"
#include "arthistorycanvas/ArtHistoryTimelineLayout.hpp"

namespace ovra {

namespace {

// A caption reports its texts as its own name and no children.
class CaptionElement : public QAccessibleWidget {
public:
    explicit CaptionElement(QWidget* w) : QAccessibleWidget(w, QAccessible::StaticText) {}
    // The four child overrides must agree. If one still exposed a child, a screen reader could
    // reach a label on its own and read its text twice.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return static_cast<ArtHistoryDetailHeroCaption*>(widget())->spokenText();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* captionFactory(const QString&, QObject* object) {
    // Returning null lets Qt go on to other factories for other widgets. This cast is also what
    // makes the static_cast in text() valid.
    if (auto* caption = qobject_cast<ArtHistoryDetailHeroCaption*>(object)) return new CaptionElement(caption);
    return nullptr;
}

}  // namespace

ArtHistoryDetailHeroCaption::ArtHistoryDetailHeroCaption(QWidget* content, QWidget* parent)
    : QWidget(parent), content_(content) {
    static const bool installed = [] {
        QAccessible::installFactory(captionFactory);
        return true;
    }();
    Q_UNUSED(installed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 0, 16, 16);
    layout->setSpacing(0);
    // The caption's own layout adds nothing: the insets are these.
    if (content_->layout()) content_->layout()->setContentsMargins(0, 0, 0, 0);
    // A widget's own margins are separate from its layout's, so both are cleared.
    content_->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content_);
}

QString ArtHistoryDetailHeroCaption::spokenText() const {
    if (!accessibleName().isEmpty()) return accessibleName();
    QStringList texts;
    // Empty and hidden labels are skipped, so "Title", "" and "1906" give "Title, 1906". The test
    // is isHidden(), not isVisible(), so labels still count while the panel itself is off screen.
    for (const QLabel* label : content_->findChildren<QLabel*>()) {
        const QString text = label->accessibleName().isEmpty() ? label->text() : label->accessibleName();
        if (!text.isEmpty() && !label->isHidden()) texts << text;
    }
    return texts.join(QStringLiteral(", "));
}

ArtHistoryDetailHeroHeader::ArtHistoryDetailHeroHeader(QWidget* picture, ArtHistoryDetailHeroPicture::Content content,
                                                       QWidget* caption, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    picture_ = new ArtHistoryDetailHeroPicture(std::move(content), picture, this);
    column->addWidget(picture_);
    // Without a caption caption_ stays null, and caption() returns that.
    if (caption) {
        caption_ = new ArtHistoryDetailHeroCaption(caption, this);
        column->addWidget(caption_);
    }
}

QWidget* ArtHistoryDetailHeroHeader::artworkPicture(const Artwork& artwork, double pointWidth, double displayScale,
                                                    ArtworkImageProviding* images) {
    ThumbnailAlignment top;
    top.vertical = ThumbnailAlignment::Vertical::top;
    // The widget is returned without a parent, so the caller has to give it one or delete it.
    return new TimelineArtworkThumbnail(
        artwork, top,
        TimelineArtworkThumbnailPresentation::fittedHero(
            ArtHistoryTimelineLayout::previewPixelWidth(pointWidth, displayScale, 1024)),
        images);
}

}  // namespace ovra
