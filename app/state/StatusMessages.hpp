#pragma once
// The last error and the passing confirmation the screens show. A
// confirmation clears itself after three seconds. GUI thread only.

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "state/AppStateEnvironment.hpp"

namespace ovra {

class StatusMessages : public QObject {
    Q_OBJECT

public:
    explicit StatusMessages(const AppStateEnvironment& environment, QObject* parent = nullptr);
    ~StatusMessages() override;

    const std::optional<QString>& lastErrorMessage() const { return lastErrorMessage_; }
    const std::optional<QString>& confirmationMessage() const { return confirmationMessage_; }

    // The storage settings pane clears it before an export and sets it on failure.
    void setLastErrorMessage(std::optional<QString> message);
    // Shows `text` for three seconds, replacing a confirmation still shown.
    void showConfirmation(const QString& text);
    // Takes a confirmation still shown away at once.
    void clearConfirmation();

signals:
    void lastErrorMessageChanged();
    void confirmationMessageChanged();

private:
    void setConfirmationMessage(std::optional<QString> message);
    void cancelConfirmation();

    const AppStateEnvironment& environment_;
    std::optional<QString> lastErrorMessage_;
    std::optional<QString> confirmationMessage_;
    std::function<void()> cancelConfirmationTask_;
};

}  // namespace ovra
