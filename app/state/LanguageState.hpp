#pragma once
// The language the screens speak: the language preference resolved against
// the system's languages. The application state keeps it current; screens
// read it and follow changed(), which tells only of a real change.
// GUI thread only.

#include <QObject>

#include "catalog/AppLanguage.hpp"

namespace ovra {

class LanguageState : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    AppLanguage language() const { return language_; }

signals:
    void changed();

private:
    // Only the state resolves the language; screens change the preference.
    friend class AppState;
    bool setLanguage(AppLanguage language) {
        if (language == language_) return false;
        language_ = language;
        emit changed();
        return true;
    }

    AppLanguage language_ = AppLanguage::english;
};

}  // namespace ovra
