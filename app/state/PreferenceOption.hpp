#pragma once
// A preference as the screens see it: its current value and its own change
// signal. Setting it brings the value into range, compares, writes its key
// through its definition and notifies, in that order; an equal value is not
// written and notifies nobody. Listeners connect to the one option they
// show, so a slider step of one preference wakes no other screen.
//
//     connect(&state.preferenceOptions().windowOpacity, &PreferenceOptionBase::changed, this, ...);
//     state.preferenceOptions().windowOpacity.set(WindowOpacity{0.8});
//
// GUI thread only.

#include <QObject>

#include <functional>
#include <initializer_list>

#include "services/preferences/PreferenceDefinition.hpp"

namespace ovra {

class PreferenceOptionBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void changed();
};

template <class T>
class PreferenceOption : public PreferenceOptionBase {
public:
    // `value` is where the option keeps its value (a field of the record the
    // state hands out); `afterChange` runs after the option's own listeners.
    PreferenceOption(const PreferenceDefinition<T>& definition, T& value, PreferencesDatabase& database,
                     std::function<void()> afterChange = {})
        : definition_(definition), value_(value), database_(database), afterChange_(std::move(afterChange)) {
        value_ = definition_.read(database_);
    }

    const T& get() const { return value_; }
    const PreferenceDefinition<T>& definition() const { return definition_; }

    // True when the value changed.
    bool set(const T& value) {
        T next = definition_.normalised(value);
        if (next == value_) return false;
        value_ = std::move(next);
        definition_.write(database_, value_);
        emit changed();
        if (afterChange_) afterChange_();
        return true;
    }

private:
    const PreferenceDefinition<T>& definition_;
    T& value_;
    PreferencesDatabase& database_;
    std::function<void()> afterChange_;
};

// Connects `function` to the change of each of `options`.
template <class Receiver, class Function>
void observePreferences(std::initializer_list<const PreferenceOptionBase*> options, const Receiver* receiver,
                        Function function) {
    for (const PreferenceOptionBase* option : options)
        QObject::connect(option, &PreferenceOptionBase::changed, receiver, function);
}

}  // namespace ovra
