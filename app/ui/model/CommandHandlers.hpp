#pragma once
// What each command does where it is run: the owner of a command (the
// window's navigator, the tray) registers its handler here, and whatever lists
// the command (a menu, a shortcut, the launcher, the tray menu) runs it by id.

#include <array>
#include <functional>

#include "ui/model/CommandRegistry.hpp"

namespace ovra {

class CommandHandlers {
public:
    // Replaces the command's handler.
    void add(CommandId id, std::function<void()> handler) { handlers_[caseIndex(id)] = std::move(handler); }
    bool has(CommandId id) const { return static_cast<bool>(handlers_[caseIndex(id)]); }
    // Runs the command's handler; false when it has none here.
    bool run(CommandId id) const {
        const auto& handler = handlers_[caseIndex(id)];
        if (!handler) return false;
        handler();
        return true;
    }

private:
    std::array<std::function<void()>, EnumTraits<CommandId>::cases.size()> handlers_;
};

}  // namespace ovra
