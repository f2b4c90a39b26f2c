/*
 * Keeps two optional texts and emits a signal only when one really changes. Each confirmation
 * starts a delayed call that clears it, and the function that cancels this call is kept until the
 * call runs or a newer confirmation, a clear or the destructor uses it.
 */
#include "state/StatusMessages.hpp"

#include <QPointer>

namespace ovra {

StatusMessages::StatusMessages(const AppStateEnvironment& environment, QObject* parent)
    : QObject(parent), environment_(environment) {}

StatusMessages::~StatusMessages() { cancelConfirmation(); }

void StatusMessages::setLastErrorMessage(std::optional<QString> message) {
    if (message == lastErrorMessage_) return;
    lastErrorMessage_ = std::move(message);
    emit lastErrorMessageChanged();
}

void StatusMessages::setConfirmationMessage(std::optional<QString> message) {
    if (message == confirmationMessage_) return;
    confirmationMessage_ = std::move(message);
    emit confirmationMessageChanged();
}

void StatusMessages::cancelConfirmation() {
    if (cancelConfirmationTask_) {
        // Moved out and emptied first, so the member is already clear while the cancel function
        // runs.
        auto cancel = std::move(cancelConfirmationTask_);
        cancelConfirmationTask_ = nullptr;
        cancel();
    }
}

void StatusMessages::clearConfirmation() {
    cancelConfirmation();
    setConfirmationMessage(std::nullopt);
}

void StatusMessages::showConfirmation(const QString& text) {
    // The old timer must go first: otherwise a text shown at 2 s would be cleared at 3 s by the
    // timer of one shown at 0 s.
    cancelConfirmation();
    setConfirmationMessage(text);
    const QPointer<StatusMessages> self(this);
    cancelConfirmationTask_ = environment_.delayedCall(std::chrono::milliseconds(3000), [self] {
        if (!self) return;
        self->cancelConfirmationTask_ = nullptr;
        self->setConfirmationMessage(std::nullopt);
    });
}

}  // namespace ovra
