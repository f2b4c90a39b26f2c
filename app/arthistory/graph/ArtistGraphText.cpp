/*
 * Measures, lays out and rasterises label and region title text, memoising the results behind
 * mutexes. A label first passes through `setting()`, which fixes its line break and its size in
 * the semibold face; the scene build gets that size through `artistGraphSceneMetrics()`, and the
 * name picture later draws the same broken lines into an image of the content's own size. Region
 * titles stay on one line, and one cached width serves both the capsule and the picture. Lookups
 * and inserts hold a lock but the work between them does not, so two threads may compute the same
 * entry and one result is kept.
 */
#include "arthistory/graph/ArtistGraphText.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <list>
#include <mutex>
#include <unordered_map>

#include "support/CacheMeter.hpp"
#include "ui/UiTheme.hpp"
#include "ui/model/ThemeColors.hpp"

namespace ovra {

namespace {

using Role = ArtistGraphLabelContent::Role;

// Names are measured in the semibold face whether or not they are drawn
// emphasised. Names are 10.5 points and relations 10; pixel sizes are whole,
// and a 10.5-pixel request renders exactly as 11, so names ask for 11.
QFont labelFont(Role role, bool semibold) {
    return role == Role::relation ? UiTheme::font(10, false) : UiTheme::font(11, semibold);
}

// The alpha is a fraction scaled to 0–255 and rounded to the nearest step: 0.5 gives 127.5, which
// becomes 128.
QColor qcolor(const Rgba& c) { return QColor(c.r, c.g, c.b, static_cast<int>(std::lround(c.alpha * 255))); }

// `width` is the widest kept line without its trailing spaces, in logical pixels. When `truncated`
// is set, the second line holds the elided remainder of the text.
struct Laid {
    std::vector<QString> lines;  // as laid out at the maximum width, at most two
    double width = 0;
    double lineHeight = 0;
    bool truncated = false;
};

// Lays the text out wrapped at the maximum width; the line height covers the
// tallest laid-out line, so fallback fonts (Japanese) are never cut.
Laid layOut(const QString& text, const QFont& font) {
    Laid laid;
    QFontMetricsF metrics(font);
    double lineHeight = metrics.ascent() + metrics.descent() + metrics.leading();
    QString body = text;
    // QTextLayout breaks at a line separator, not at a newline. The swap is one character for one,
    // so the ranges taken from the layout index `body` directly.
    body.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(body, font);
    QTextOption option;
    // A single word wider than the maximum is split inside the word instead of running past the
    // edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    std::vector<std::pair<int, int>> ranges;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(ArtistGraphLabelMetrics::kMaximumWidth);
        lineHeight = std::max(lineHeight, line.height());
        // Ranges past the second are recorded too, because their number is what reveals
        // truncation.
        ranges.emplace_back(line.textStart(), line.textLength());
    }
    layout.endLayout();
    laid.lineHeight = std::ceil(lineHeight);
    for (std::size_t i = 0; i < ranges.size() && i < 2; ++i) {
        QString piece = body.mid(ranges[i].first, ranges[i].second);
        while (!piece.isEmpty() && (piece.back() == QChar::LineSeparator || piece.back().isSpace())) piece.chop(1);
        laid.lines.push_back(piece);
        laid.width = std::max(laid.width, metrics.horizontalAdvance(piece));
    }
    laid.truncated = ranges.size() > 2;
    if (laid.truncated) {
        // The elided line starts from everything after the first line, not just the second line's
        // words, so it fills the width before the ellipsis. With four lines laid out, lines two to
        // four are joined here.
        QString rest = body.mid(ranges[1].first).replace(QChar::LineSeparator, QLatin1Char(' '));
        laid.lines[1] = metrics.elidedText(rest, Qt::ElideRight, ArtistGraphLabelMetrics::kMaximumWidth);
        // The elided line may be the widest: the picture must hold it whole.
        laid.width = std::max(laid.width, metrics.horizontalAdvance(laid.lines[1]));
    }
    return laid;
}

}  // namespace

namespace ArtistGraphLabelMetrics {

Setting setting(const std::string& words, Role role) {
    static std::mutex mutex;
    // One table per role, indexed by the role's integer value: the array needs a slot for each
    // role, since the same words measure differently in the two fonts.
    static std::unordered_map<std::string, Setting> settings[2];
    {
        std::lock_guard lock(mutex);
        auto& table = settings[static_cast<int>(role)];
        if (auto found = table.find(words); found != table.end()) return found->second;
    }
    QFont font = labelFont(role, true);
    QFontMetricsF metrics(font);
    auto width = [&](std::string_view s) {
        return metrics.horizontalAdvance(QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())));
    };
    Setting result;
    result.lines = ArtistGraphLabelLines::broken(words, kMaximumWidth, width);
    Laid laid = layOut(QString::fromStdString(result.lines), font);
    double height = static_cast<double>(laid.lines.size()) * laid.lineHeight;
    // The width is capped at the maximum and then rounded up: 83.2 becomes 84, while 118 becomes
    // 112. The height is one or two whole line heights, so two lines of 14 give 28.
    result.size = {std::ceil(std::min(kMaximumWidth, laid.width)), std::min(2 * laid.lineHeight, std::ceil(height))};
    std::lock_guard lock(mutex);
    settings[static_cast<int>(role)].emplace(words, result);
    return result;
}

}  // namespace ArtistGraphLabelMetrics

namespace ArtistGraphNamePictures {

namespace {

// Scales compare exactly, so pictures at two slightly different zooms are separate entries.
struct Key {
    ArtistGraphLabelContent content;
    double scale;
    bool isDark;
    bool operator==(const Key&) const = default;
};
struct KeyHash {
    std::size_t operator()(const Key& k) const noexcept {
        return hashValue(k.content) * 31 + std::hash<double>{}(k.scale) * 7 + (k.isDark ? 1 : 0);
    }
};

// Least recently used first out: a frame that needs many pictures keeps
// them instead of emptying the whole cache and rendering them all again.
struct Cache {
    std::mutex mutex;
    // The front is the most recently used. `index` holds iterators into this list, which stay
    // valid while other nodes move or go; both must change together, with `bytes` the sum of the
    // listed costs.
    std::list<std::pair<Key, QImage>> order;
    std::unordered_map<Key, std::list<std::pair<Key, QImage>>::iterator, KeyHash> index;
    std::int64_t bytes = 0;
    // The meter's callback takes the mutex itself, so it must not be invoked by a thread already
    // holding it.
    CacheMeter::Registration meter{MemoryCache::graphNamePictures, [this] {
                                       std::lock_guard lock(mutex);
                                       return bytes;
                                   }};
};

std::int64_t cost(const QImage& image) { return pictureCacheCost(image.width(), image.height()); }

Cache& cache() {
    static Cache c;
    return c;
}

QImage render(const ArtistGraphLabelContent& c, double s, bool isDark) {
    double pw = std::ceil(c.nameSize.width * s), ph = std::ceil(c.nameSize.height * s);
    // The negated comparisons also reject NaN sizes, and the upper bound keeps the casts to int
    // and the allocation within reason.
    if (!(pw > 0) || !(ph > 0) || pw > 16384 || ph > 16384) return {};
    QImage image(static_cast<int>(pw), static_cast<int>(ph), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    image.fill(Qt::transparent);
    // From here the painter works in logical units: a 112-wide label at scale 2 has 224 pixels but
    // is still drawn from 0 to 112.
    image.setDevicePixelRatio(s);
    auto scheme = isDark ? ColorScheme::dark : ColorScheme::light;
    QFont font = labelFont(c.role, c.isEmphasized);
    auto setting = ArtistGraphLabelMetrics::setting(c.name, c.role);
    // The stored line break is reused, but the lines are laid out again in the font drawn, whose
    // weight may differ from the one measured.
    Laid laid = layOut(QString::fromStdString(setting.lines), font);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(qcolor(
        ThemeColors::resolve(c.role == Role::relation ? NamedColor::secondaryText : NamedColor::primary, scheme)));
    QFontMetricsF metrics(font);
    double y = 0;
    for (const auto& line : laid.lines) {
        double w = metrics.horizontalAdvance(line);
        double x = c.alignment == ArtistGraphLabelContent::Alignment::leading  ? 0
                   : c.alignment == ArtistGraphLabelContent::Alignment::center ? (c.nameSize.width - w) / 2
                                                                               : c.nameSize.width - w;
        // A line that would be cut off is left out; the half pixel absorbs rounding. With lines of
        // 14 in a height of 28, the second ends at 28 and is drawn.
        if (y + laid.lineHeight > c.nameSize.height + 0.5) break;
        // `drawText` takes the baseline. The font's height is centred in the line: a line of 16, a
        // height of 14 and an ascent of 11 put it at y + 12.
        painter.drawText(QPointF(x, y + (laid.lineHeight - metrics.height()) / 2 + metrics.ascent()), line);
        y += laid.lineHeight;
    }
    return image;
}

}  // namespace

QImage picture(const ArtistGraphLabelContent& content, double scale, bool isDark) {
    // Scales below 1 share the picture made at 1, and rendering uses the key's scale so that the
    // two agree.
    Key key{content, std::max(scale, 1.0), isDark};
    auto& c = cache();
    {
        std::lock_guard lock(c.mutex);
        if (auto found = c.index.find(key); found != c.index.end()) {
            // Splicing moves the node to the front without copying the picture or invalidating its
            // iterator in `index`.
            c.order.splice(c.order.begin(), c.order, found->second);
            return found->second->second;
        }
    }
    QImage image = render(content, key.scale, isDark);
    if (image.isNull()) return image;
    std::lock_guard lock(c.mutex);
    // Another thread may have inserted the key during rendering. A second node would count its
    // bytes twice and have no index entry.
    if (c.index.count(key)) return image;
    c.order.emplace_front(key, image);
    c.index.emplace(key, c.order.begin());
    c.bytes += cost(image);
    // The newest picture stays even when it alone is over the budget.
    while (c.bytes > cacheBudgetBytes(MemoryCache::graphNamePictures) && c.order.size() > 1) {
        // The cost and the key are read from the last node, so it is popped last.
        c.bytes -= cost(c.order.back().second);
        c.index.erase(c.order.back().first);
        c.order.pop_back();
    }
    return image;
}

void clearCache() {
    std::lock_guard lock(cache().mutex);
    cache().order.clear();
    cache().index.clear();
    cache().bytes = 0;
}

}  // namespace ArtistGraphNamePictures

namespace ArtistGraphRegionMetrics {

double titleWidth(const std::string& title) {
    static std::mutex mutex;
    static std::unordered_map<std::string, double> widths;
    {
        std::lock_guard lock(mutex);
        if (auto found = widths.find(title); found != widths.end()) return found->second;
    }
    double w = QFontMetricsF(UiTheme::font(TextStyle::artworkCaption)).horizontalAdvance(QString::fromStdString(title));
    std::lock_guard lock(mutex);
    widths.emplace(title, w);
    return w;
}

// A title 70.3 wide gives 71 + 12 + 16 = 99.
SizeD size(const std::string& title) { return {std::ceil(titleWidth(title)) + 12 + 16, 24}; }

}  // namespace ArtistGraphRegionMetrics

namespace ArtistGraphRegionTitles {

namespace {
struct Key {
    std::string title;
    bool isEmphasized;
    double scale;
    bool isDark;
    bool operator==(const Key&) const = default;
};
struct KeyHash {
    std::size_t operator()(const Key& k) const noexcept {
        // Emphasis adds 2 and darkness 1, so the four variants of a title at one scale hash apart.
        return std::hash<std::string>{}(k.title) * 31 + std::hash<double>{}(k.scale) * 7 + (k.isEmphasized ? 2 : 0) +
               (k.isDark ? 1 : 0);
    }
};
// The titles are few and quick to draw: past the budget the cache empties
// and fills again.
struct Cache {
    std::mutex mutex;
    std::unordered_map<Key, QImage, KeyHash> pictures;
    std::int64_t bytes = 0;
    CacheMeter::Registration meter{MemoryCache::graphRegionTitles, [this] {
                                       std::lock_guard lock(mutex);
                                       return bytes;
                                   }};
};
Cache& cache() {
    static Cache c;
    return c;
}
}  // namespace

QImage picture(const std::string& title, bool isEmphasized, double scale, bool isDark) {
    Key key{title, isEmphasized, scale, isDark};
    Cache& c = cache();
    {
        std::lock_guard lock(c.mutex);
        if (auto found = c.pictures.find(key); found != c.pictures.end()) return found->second;
    }
    QFont font = UiTheme::font(TextStyle::artworkCaption);
    QFontMetricsF metrics(font);
    double w = std::ceil(ArtistGraphRegionMetrics::titleWidth(title)), h = std::ceil(metrics.height());
    // An empty title still gets a picture at least one logical pixel wide, since a zero-width
    // QImage would be null.
    QImage image(static_cast<int>(std::ceil(std::max(w, 1.0) * scale)), static_cast<int>(std::ceil(h * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    painter.setFont(font);
    auto scheme = isDark ? ColorScheme::dark : ColorScheme::light;
    painter.setPen(
        qcolor(ThemeColors::resolve(isEmphasized ? NamedColor::primary : NamedColor::secondaryText, scheme)));
    painter.drawText(QPointF(0, metrics.ascent()), QString::fromStdString(title));
    painter.end();
    const std::int64_t bytes = pictureCacheCost(image.width(), image.height());
    std::lock_guard lock(c.mutex);
    if (c.pictures.count(key)) return image;
    // The new picture is added even if it exceeds the budget alone. With a budget of 100, 90 held
    // and 20 arriving, the cache empties and then holds 20.
    if (c.bytes + bytes > cacheBudgetBytes(MemoryCache::graphRegionTitles)) {
        c.pictures.clear();
        c.bytes = 0;
    }
    c.pictures.emplace(std::move(key), image);
    c.bytes += bytes;
    return image;
}

void clearCache() {
    std::lock_guard lock(cache().mutex);
    cache().pictures.clear();
    cache().bytes = 0;
}

}  // namespace ArtistGraphRegionTitles

ArtistGraphSceneMetrics artistGraphSceneMetrics() {
    // The order of the callbacks must follow the members of `ArtistGraphSceneMetrics`: names,
    // relations, region titles.
    return {[](const std::string& s) { return ArtistGraphLabelMetrics::setting(s, Role::name).size; },
            [](const std::string& s) { return ArtistGraphLabelMetrics::setting(s, Role::relation).size; },
            [](const std::string& s) { return ArtistGraphRegionMetrics::size(s); }};
}

}  // namespace ovra
