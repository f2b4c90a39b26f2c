#include "services/wallpaper/GnomeDesktopPictureBackend.hpp"

#include <QThreadPool>
#include <QUrl>

#include <cstring>

#include "services/wallpaper/AsyncSteps.hpp"
#include "services/wallpaper/GioLibrary.hpp"
#include "services/wallpaper/WallpaperErrors.hpp"
#include "services/workers/WorkerPools.hpp"

namespace ovra {

namespace {

constexpr const char* schemaId = "org.gnome.desktop.background";
constexpr const char* pictureKey = "picture-uri";
constexpr const char* darkPictureKey = "picture-uri-dark";
constexpr const char* optionsKey = "picture-options";
constexpr const char* gnomeId = "gnome";

}  // namespace

struct GnomeDesktopPictureBackend::Settings {
    const GioLibrary* gio = nullptr;
    GSettings* settings = nullptr;
    GSettingsSchema* schema = nullptr;
    gulong handler = 0;

    explicit Settings(const GioLibrary* library) : gio(library) {}

    ~Settings() {
        if (settings && handler) gio->signalHandlerDisconnect(settings, handler);
        if (settings) gio->objectUnref(settings);
        if (schema) gio->settingsSchemaUnref(schema);
    }

    QString string(const char* key) const {
        gchar* value = gio->settingsGetString(settings, key);
        QString result = QString::fromUtf8(value);
        gio->freeMemory(value);
        return result;
    }
};

bool GnomeDesktopPictureBackend::schemaInstalled() {
    // Without GIO there are no settings to write to.
    const GioLibrary* gio = GioLibrary::instance();
    if (!gio) return false;
    GSettingsSchemaSource* source = gio->settingsSchemaSourceGetDefault();
    if (!source) return false;
    GSettingsSchema* schema = gio->settingsSchemaSourceLookup(source, schemaId, TRUE);
    if (!schema) return false;
    gio->settingsSchemaUnref(schema);
    return true;
}

GnomeDesktopPictureBackend::GnomeDesktopPictureBackend(Store store, QObject* parent) : DesktopPictureBackend(parent) {
    // Without GIO the backend stays unavailable, as without the schema.
    const GioLibrary* gio = GioLibrary::instance();
    if (!gio) return;
    // g_settings_new() aborts the process on a missing schema: look it up first.
    GSettingsSchemaSource* source = nullptr;
    bool ownSource = false;
    if (!store.schemaDirectory.isEmpty()) {
        source = gio->settingsSchemaSourceNewFromDirectory(store.schemaDirectory.toUtf8().constData(), nullptr, FALSE,
                                                           nullptr);
        ownSource = source != nullptr;
    } else {
        source = gio->settingsSchemaSourceGetDefault();
    }
    if (!source) return;
    GSettingsSchema* schema = gio->settingsSchemaSourceLookup(source, schemaId, TRUE);
    if (ownSource) gio->settingsSchemaSourceUnref(source);
    if (!schema) return;

    GSettingsBackend* backend = nullptr;
    if (store.kind == Store::Kind::memory) {
        backend = gio->memorySettingsBackendNew();
    } else if (store.kind == Store::Kind::keyfile) {
        backend = gio->keyfileSettingsBackendNew(store.keyfilePath.toUtf8().constData(), "/", nullptr);
    }
    auto settings = std::make_unique<Settings>(gio);
    settings->schema = schema;
    settings->settings = gio->settingsNewFull(schema, backend, nullptr);
    if (backend) gio->objectUnref(backend);
    // What g_signal_connect_swapped() expands to.
    settings->handler =
        gio->signalConnectData(settings->settings, "changed::picture-uri",
                               G_CALLBACK(+[](GnomeDesktopPictureBackend* self) { self->notifyPictureChanged(); }),
                               this, nullptr, G_CONNECT_SWAPPED);
    settings_ = std::move(settings);
}

GnomeDesktopPictureBackend::~GnomeDesktopPictureBackend() = default;

QString GnomeDesktopPictureBackend::stringValue(const char* key) const {
    if (!settings_) return {};
    return settings_->string(key);
}

void GnomeDesktopPictureBackend::setStringValue(const char* key, const QString& value) {
    if (!settings_) return;
    settings_->gio->settingsSetString(settings_->settings, key, value.toUtf8().constData());
    settings_->gio->settingsSync();
}

void GnomeDesktopPictureBackend::notifyPictureChanged() {
    const QUrl url(stringValue(pictureKey));
    emit desktopsChanged(QString::fromLatin1(gnomeId), url.isLocalFile() ? url.toLocalFile() : QString());
}

QFuture<std::vector<DesktopPicture>> GnomeDesktopPictureBackend::desktops(DesktopScope) {
    if (!settings_) {
        return async::failed<std::vector<DesktopPicture>>(std::make_exception_ptr(DesktopPictureUnavailableError()));
    }
    // One global picture: both scopes are the same single desktop.
    DesktopPicture desktop{QString::fromLatin1(gnomeId), {}, {}, std::nullopt};
    const QUrl url(stringValue(pictureKey));
    if (url.isLocalFile()) desktop.picturePath = url.toLocalFile();
    return async::ready(std::vector<DesktopPicture>{desktop});
}

QFuture<std::vector<DesktopWriteOutcome>> GnomeDesktopPictureBackend::setPicture(const QString& path,
                                                                                 const QStringList& ids) {
    using Result = std::vector<DesktopWriteOutcome>;
    if (!settings_) return async::failed<Result>(std::make_exception_ptr(DesktopPictureUnavailableError()));
    if (auto refused = unreadablePicture(path)) return *refused;
    Result outcomes;
    if (!ids.contains(QString::fromLatin1(gnomeId))) return async::ready(outcomes);

    const QByteArray uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toUtf8();
    const GioLibrary* gio = settings_->gio;
    GSettings* s = settings_->settings;
    gio->settingsDelay(s);
    bool ok = gio->settingsSetString(s, pictureKey, uri.constData());
    // Without the dark key, users of the dark style would see no change.
    if (gio->settingsSchemaHasKey(settings_->schema, darkPictureKey)) {
        ok = gio->settingsSetString(s, darkPictureKey, uri.constData()) && ok;
    }
    // "none" shows no picture at all.
    gchar* options = gio->settingsGetString(s, optionsKey);
    if (options && std::strcmp(options, "none") == 0) gio->settingsSetString(s, optionsKey, "zoom");
    gio->freeMemory(options);
    gio->settingsApply(s);
    outcomes.push_back({QString::fromLatin1(gnomeId), ok, ok ? QString() : QStringLiteral("not writable")});
    // Waiting until the settings store has the change can block on the
    // session bus: it happens on a pool thread, and the answer follows it.
    auto promise = async::startedPromise<Result>();
    auto future = promise->future();
    async::whenFinished(async::onPool(&WorkerPools::pool(Worker::background), [gio] { gio->settingsSync(); }), this,
                        [promise, outcomes](QFuture<void>) {
                            promise->addResult(outcomes);
                            promise->finish();
                        });
    return future;
}

}  // namespace ovra

// Compiled here rather than with every other meta-object of the library.
#include "moc_GnomeDesktopPictureBackend.cpp"
