#include "services/wallpaper/GnomeDesktopPictureBackend.hpp"

#include <QUrl>

#include "services/wallpaper/AsyncSteps.hpp"
#include "services/wallpaper/WallpaperErrors.hpp"

// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>
#pragma pop_macro("signals")

namespace ovra {

namespace {

constexpr const char* schemaId = "org.gnome.desktop.background";
constexpr const char* pictureKey = "picture-uri";
constexpr const char* darkPictureKey = "picture-uri-dark";
constexpr const char* optionsKey = "picture-options";
constexpr const char* gnomeId = "gnome";

}  // namespace

struct GnomeDesktopPictureBackend::Settings {
    GSettings* settings = nullptr;
    GSettingsSchema* schema = nullptr;
    gulong handler = 0;

    ~Settings()
    {
        if (settings && handler) g_signal_handler_disconnect(settings, handler);
        if (settings) g_object_unref(settings);
        if (schema) g_settings_schema_unref(schema);
    }
};

bool GnomeDesktopPictureBackend::schemaInstalled()
{
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source) return false;
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, schemaId, TRUE);
    if (!schema) return false;
    g_settings_schema_unref(schema);
    return true;
}

GnomeDesktopPictureBackend::GnomeDesktopPictureBackend(Store store, QObject* parent)
    : DesktopPictureBackend(parent)
{
    // g_settings_new() aborts the process on a missing schema: look it up first.
    GSettingsSchemaSource* source = nullptr;
    bool ownSource = false;
    if (!store.schemaDirectory.isEmpty()) {
        source = g_settings_schema_source_new_from_directory(store.schemaDirectory.toUtf8().constData(),
                                                             nullptr, FALSE, nullptr);
        ownSource = source != nullptr;
    } else {
        source = g_settings_schema_source_get_default();
    }
    if (!source) return;
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, schemaId, TRUE);
    if (ownSource) g_settings_schema_source_unref(source);
    if (!schema) return;

    GSettingsBackend* backend = nullptr;
    if (store.kind == Store::Kind::memory) {
        backend = g_memory_settings_backend_new();
    } else if (store.kind == Store::Kind::keyfile) {
        backend = g_keyfile_settings_backend_new(store.keyfilePath.toUtf8().constData(), "/", nullptr);
    }
    auto settings = std::make_unique<Settings>();
    settings->schema = schema;
    settings->settings = g_settings_new_full(schema, backend, nullptr);
    if (backend) g_object_unref(backend);
    settings->handler = g_signal_connect_swapped(
        settings->settings, "changed::picture-uri",
        G_CALLBACK(+[](GnomeDesktopPictureBackend* self) { self->notifyPictureChanged(); }), this);
    settings_ = std::move(settings);
}

GnomeDesktopPictureBackend::~GnomeDesktopPictureBackend() = default;

QString GnomeDesktopPictureBackend::stringValue(const char* key) const
{
    if (!settings_) return {};
    gchar* value = g_settings_get_string(settings_->settings, key);
    QString result = QString::fromUtf8(value);
    g_free(value);
    return result;
}

void GnomeDesktopPictureBackend::setStringValue(const char* key, const QString& value)
{
    if (!settings_) return;
    g_settings_set_string(settings_->settings, key, value.toUtf8().constData());
    g_settings_sync();
}

void GnomeDesktopPictureBackend::notifyPictureChanged()
{
    const QUrl url(stringValue(pictureKey));
    emit desktopsChanged(QString::fromLatin1(gnomeId), url.isLocalFile() ? url.toLocalFile() : QString());
}

QFuture<std::vector<DesktopPicture>> GnomeDesktopPictureBackend::desktops(DesktopScope)
{
    if (!settings_) {
        return async::failed<std::vector<DesktopPicture>>(
            std::make_exception_ptr(DesktopPictureUnavailableError()));
    }
    // One global picture: both scopes are the same single desktop.
    DesktopPicture desktop{QString::fromLatin1(gnomeId), {}, {}, std::nullopt};
    const QUrl url(stringValue(pictureKey));
    if (url.isLocalFile()) desktop.picturePath = url.toLocalFile();
    return async::ready(std::vector<DesktopPicture>{desktop});
}

QFuture<std::vector<DesktopWriteOutcome>> GnomeDesktopPictureBackend::setPicture(const QString& path,
                                                                                const QStringList& ids)
{
    using Result = std::vector<DesktopWriteOutcome>;
    if (!settings_) return async::failed<Result>(std::make_exception_ptr(DesktopPictureUnavailableError()));
    if (auto refused = unreadablePicture(path)) return *refused;
    Result outcomes;
    if (!ids.contains(QString::fromLatin1(gnomeId))) return async::ready(outcomes);

    const QByteArray uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toUtf8();
    GSettings* s = settings_->settings;
    g_settings_delay(s);
    bool ok = g_settings_set_string(s, pictureKey, uri.constData());
    // Without the dark key, users of the dark style would see no change.
    if (g_settings_schema_has_key(settings_->schema, darkPictureKey)) {
        ok = g_settings_set_string(s, darkPictureKey, uri.constData()) && ok;
    }
    // "none" shows no picture at all.
    gchar* options = g_settings_get_string(s, optionsKey);
    if (options && g_strcmp0(options, "none") == 0) g_settings_set_string(s, optionsKey, "zoom");
    g_free(options);
    g_settings_apply(s);
    g_settings_sync();
    outcomes.push_back({QString::fromLatin1(gnomeId), ok, ok ? QString() : QStringLiteral("not writable")});
    return async::ready(outcomes);
}

}  // namespace ovra

// Compiled here rather than with every other meta-object of the library.
#include "moc_GnomeDesktopPictureBackend.cpp"
