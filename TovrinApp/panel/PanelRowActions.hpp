#pragma once

#include "core/model/SecretItem.hpp"

#include <QString>
#include <QUrl>
#include <functional>
#include <string>

namespace tovrin {

// What a row does leaves it through these closures; the panel binds each to
// a store operation. A closure left empty does nothing.
using HoverControlAction = std::function<void(const QString& controlId, bool hovering)>;

struct TotpRowActions {
    HoverControlAction onHoverControl;
    std::function<void(const std::string& code)> onCopyCode;
    std::function<void()> onCopyAiCommand;
    std::function<void()> onCopySecret;
    std::function<void()> onToggleReveal;
    std::function<void()> onToggleFavorite;
    std::function<void()> onEdit;
    std::function<void()> onCopyUri;
    std::function<void()> onDelete;
};

struct EmailRowActions {
    HoverControlAction onHoverControl;
    std::function<void(const std::string& code)> onCopyCode;
    std::function<void(const QUrl& link)> onOpenLink;
    std::function<void(const std::string& link)> onCopyLink;
    std::function<void()> onReextract;
    std::function<void()> onDelete;
};

struct SecretRowActions {
    HoverControlAction onHoverControl;
    std::function<void()> onCopyPrimary;
    std::function<void()> onCopyUsername;
    std::function<void(const std::string& code)> onCopyLoginTotp;
    std::function<void()> onCopyAiCommand;
    std::function<void(const std::string& reference, const std::string& label)> onCopyReference;
    std::function<void()> onToggleReveal;
    std::function<void(AiAccessPolicy policy)> onUpdatePolicy;
    std::function<void()> onToggleFavorite;
    std::function<void()> onEdit;
    std::function<void()> onDelete;
};

// Calls a closure when it is set. The closure and its arguments are copies:
// what it does to the store publishes, and the row it came from is bound
// again (its closures and texts replaced) before the call returns.
template <typename Action, typename... Args> void callIfSet(Action action, Args... args) {
    if (action) {
        action(args...);
    }
}

} // namespace tovrin
