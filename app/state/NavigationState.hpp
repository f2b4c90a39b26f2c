#pragma once
// Navigation between screens: the detail overlay's state and the requests one
// screen leaves for another. Screens never call one another; they leave a
// request here and the screen that serves it takes it.
//
// Requests. Every kind of request is declared once, as a key with the type of
// its value, next to the screen that takes it:
//
//     inline constexpr NavigationRequest<ViewerOpenRequest> viewerOpenRequest{"viewerOpenRequest"};
//
// and used without adding anything to this class:
//
//     navigation.post(viewerOpenRequest, ViewerOpenRequest{...});      // the sender
//     navigation.observe(viewerOpenRequest, this, [this] { take(); }); // the taker
//     if (auto request = navigation.take(viewerOpenRequest)) ...       // read and clear
//
// A write equal to the pending value notifies nobody; each key notifies only
// its own observers. The main window's binding routes the keys whose taker
// lives on another tab (see MainWindowBinding).
//
// Artworks are held by handle: a detail state keeps its catalog alive and is
// never a copy of the artworks. GUI thread only.

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "state/NavigationRequests.hpp"

namespace ovra {

// The key of one kind of request; its address is its identity.
template <class T>
struct NavigationRequest {
    const char* name;
};

// The four requests between the screens of the main window.
inline constexpr NavigationRequest<GalleryBrowseRequest> pendingBrowseRequest{"pendingBrowseRequest"};
inline constexpr NavigationRequest<std::string> pendingTimelineArtistID{"pendingTimelineArtistID"};
inline constexpr NavigationRequest<std::string> pendingGraphArtistID{"pendingGraphArtistID"};
inline constexpr NavigationRequest<ArtHistoryViewRequest> pendingArtHistoryViewRequest{"pendingArtHistoryViewRequest"};

// The pending value of one key and its own change signal.
class NavigationRequestChannel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void changed();
};

class NavigationState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isDetailPresented READ isDetailPresented NOTIFY detailNavigationStateChanged)

public:
    explicit NavigationState(QObject* parent = nullptr);
    ~NavigationState() override;

    // Requests.
    template <class T>
    const std::optional<T>& pending(const NavigationRequest<T>& key) const {
        static const std::optional<T> none;
        const Slot<T>* slot = find(key);
        return slot ? slot->value : none;
    }
    // Leaves `value` (none clears); notifies the key's observers on a change.
    template <class T>
    void post(const NavigationRequest<T>& key, std::type_identity_t<std::optional<T>> value) {
        if (value == pending(key)) return;
        Slot<T>& slot = slotFor(key);
        slot.value = std::move(value);
        emit slot.channel->changed();
    }
    void clear(const auto& key) { post(key, std::nullopt); }
    // The pending value, cleared.
    template <class T>
    std::optional<T> take(const NavigationRequest<T>& key) {
        std::optional<T> value = pending(key);
        if (value) clear(key);
        return value;
    }
    // The channel whose changed() tells of every change of the key's value.
    template <class T>
    NavigationRequestChannel* channel(const NavigationRequest<T>& key) {
        return slotFor(key).channel.get();
    }
    template <class T, class Receiver, class Function>
    QMetaObject::Connection observe(const NavigationRequest<T>& key, const Receiver* receiver, Function function) {
        return connect(channel(key), &NavigationRequestChannel::changed, receiver, std::move(function));
    }

    // The detail overlay.
    const ArtworkDetailNavigationState& detailNavigationState() const { return detailNavigationState_; }
    // The animation of the last change of the detail state.
    const DetailTransition& detailTransition() const { return detailTransition_; }
    bool isDetailPresented() const { return detailNavigationState_.selectedArtwork != nullptr; }

    // Shows `artwork` stepping through `artworks` (the artwork alone when empty).
    void showDetail(ArtworkHandle artwork, ArtworkHandles artworks);
    void showAdjacentDetail(int offset);
    void dismissDetail();
    // Leaves the detail for the gallery at `destination`, remembering the
    // detail so the gallery can offer the way back.
    void followDetailLink(const BrowseDestination& destination, MainWindowTab fromTab);
    void returnToDetail(const ArtworkDetailNavigationState& state);
    // Compares before writing; a change notifies with its transition.
    void setDetailNavigationState(ArtworkDetailNavigationState state, DetailTransition transition);

signals:
    void detailNavigationStateChanged();

private:
    struct SlotBase {
        virtual ~SlotBase() = default;
        std::unique_ptr<NavigationRequestChannel> channel = std::make_unique<NavigationRequestChannel>();
    };
    template <class T>
    struct Slot : SlotBase {
        std::optional<T> value;
    };

    template <class T>
    const Slot<T>* find(const NavigationRequest<T>& key) const {
        const auto found = slots_.find(&key);
        return found == slots_.end() ? nullptr : static_cast<const Slot<T>*>(found->second.get());
    }
    template <class T>
    Slot<T>& slotFor(const NavigationRequest<T>& key) {
        std::unique_ptr<SlotBase>& slot = slots_[&key];
        if (!slot) slot = std::make_unique<Slot<T>>();
        return static_cast<Slot<T>&>(*slot);
    }

    std::unordered_map<const void*, std::unique_ptr<SlotBase>> slots_;
    ArtworkDetailNavigationState detailNavigationState_;
    DetailTransition detailTransition_;
};

}  // namespace ovra
