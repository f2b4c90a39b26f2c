#pragma once
// GNOME: one global picture in the "org.gnome.desktop.background" settings
// (the light and the dark style's key), read and written through GSettings.

#include <memory>

#include "services/wallpaper/DesktopPictureBackend.hpp"

namespace ovra {

// Where the GNOME settings are kept. `systemDefault` takes the user's settings
// and schemas as the session has them; the others are for tests.
struct GnomeSettingsStore {
    enum class Kind { systemDefault, memory, keyfile } kind = Kind::systemDefault;
    QString keyfilePath;      // kind keyfile: the file
    QString schemaDirectory;  // not empty: look the schema up only there
};

class GnomeDesktopPictureBackend : public DesktopPictureBackend {
    Q_OBJECT

public:
    struct Settings;  // the GSettings object, hidden from Qt code
    using Store = GnomeSettingsStore;

    explicit GnomeDesktopPictureBackend(Store store = Store(), QObject* parent = nullptr);
    ~GnomeDesktopPictureBackend() override;

    // False when the schema is not installed; every other call then fails
    // with DesktopPictureUnavailableError. Never aborts the process.
    bool available() const { return settings_ != nullptr; }

    // Only looks: whether the schema of the background settings is
    // installed where the session finds schemas.
    static bool schemaInstalled();

    QString name() const override { return QStringLiteral("gnome"); }
    QFuture<std::vector<DesktopPicture>> desktops(DesktopScope scope) override;
    QFuture<std::vector<DesktopWriteOutcome>> setPicture(const QString& path, const QStringList& ids) override;

    // Test access: the stored string of a key ("picture-uri", ...).
    QString stringValue(const char* key) const;
    void setStringValue(const char* key, const QString& value);

    void notifyPictureChanged();  // called from the settings' change signal

private:
    std::unique_ptr<Settings> settings_;
};

}  // namespace ovra
