#include "services/wallpaper/KdeWallpaperScript.hpp"

#include <QUrl>

#include <nlohmann/json.hpp>

#include "services/wallpaper/WallpaperErrors.hpp"

namespace ovra::KdeWallpaperScript {

namespace {

// A JSON string literal, which is also a valid JavaScript string literal:
// nlohmann escapes quotes, backslashes and control characters, and we
// escape the two line separators JavaScript engines before ES2019 refuse.
QString literal(const QString& text) {
    std::string dumped =
        nlohmann::json(text.toStdString()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    QString result = QString::fromStdString(dumped);
    result.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    result.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return result;
}

QString literalArray(const QStringList& items) {
    QStringList parts;
    for (const auto& item : items) parts << literal(item);
    return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
}

nlohmann::json parsedArray(const QString& output) {
    auto parsed = nlohmann::json::parse(output.trimmed().toStdString(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array()) {
        throw DesktopPictureError(DesktopPictureError::Kind::refused,
                                  QStringLiteral("unexpected answer from the desktop shell"));
    }
    return parsed;
}

QString stringField(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) return {};
    if (it->is_string()) return QString::fromStdString(it->get<std::string>());
    if (it->is_number_integer()) return QString::number(it->get<long long>());
    return {};
}

}  // namespace

QString listing(bool currentOnly) {
    return QStringLiteral(
               "var onlyCurrent = %1;\n"
               "var current = onlyCurrent ? currentActivity() : \"\";\n"
               "var all = desktops();\n"
               "var result = [];\n"
               "for (var i = 0; i < all.length; ++i) {\n"
               "  var d = all[i];\n"
               "  if (onlyCurrent && d.activity != current) continue;\n"
               "  var image = \"\";\n"
               "  if (d.wallpaperPlugin == \"org.kde.image\") {\n"
               "    d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
               "    image = String(d.readConfig(\"Image\", \"\"));\n"
               "  }\n"
               "  result.push({id: String(d.id), screen: d.screen, activity: String(d.activity), image: image});\n"
               "}\n"
               "print(JSON.stringify(result));\n")
        .arg(currentOnly ? QStringLiteral("true") : QStringLiteral("false"));
}

QString setting(const QString& pictureUri, const QStringList& containmentIds) {
    return QStringLiteral(
               "var uri = %1;\n"
               "var ids = %2;\n"
               "var all = desktops();\n"
               "var result = [];\n"
               "for (var i = 0; i < all.length; ++i) {\n"
               "  var d = all[i];\n"
               "  if (ids.indexOf(String(d.id)) < 0) continue;\n"
               "  var entry = {id: String(d.id), ok: false, error: \"\"};\n"
               "  try {\n"
               "    d.wallpaperPlugin = \"org.kde.image\";\n"
               "    d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
               "    d.writeConfig(\"Image\", uri);\n"
               "    entry.ok = true;\n"
               "  } catch (e) {\n"
               "    entry.error = String(e);\n"
               "  }\n"
               "  result.push(entry);\n"
               "}\n"
               "print(JSON.stringify(result));\n")
        .arg(literal(pictureUri), literalArray(containmentIds));
}

std::vector<DesktopPicture> parseListing(const QString& output) {
    std::vector<DesktopPicture> desktops;
    for (const auto& item : parsedArray(output)) {
        if (!item.is_object()) continue;
        DesktopPicture desktop;
        desktop.id = QStringLiteral("kde:") + stringField(item, "id");
        desktop.screen = stringField(item, "screen");
        desktop.workspace = stringField(item, "activity");
        const QString image = stringField(item, "image");
        if (!image.isEmpty()) {
            const QUrl url(image);
            desktop.picturePath = url.isLocalFile() ? url.toLocalFile() : image;
        }
        desktops.push_back(desktop);
    }
    return desktops;
}

std::vector<DesktopWriteOutcome> parseSetting(const QString& output) {
    std::vector<DesktopWriteOutcome> outcomes;
    for (const auto& item : parsedArray(output)) {
        if (!item.is_object()) continue;
        auto ok = item.find("ok");
        outcomes.push_back({QStringLiteral("kde:") + stringField(item, "id"),
                            ok != item.end() && ok->is_boolean() && ok->get<bool>(), stringField(item, "error")});
    }
    return outcomes;
}

}  // namespace ovra::KdeWallpaperScript
