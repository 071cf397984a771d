#pragma once

#include <QObject>
#include <QPointer>
#include <utility>

namespace tovrin {

// `function`, made to do nothing once `context` is gone: the way an answer
// that comes later (a prompt, a reload, a background call) reaches a widget
// that may have been closed meanwhile.
template <class Function> auto whileAlive(QObject* context, Function function) {
    return
        [guard = QPointer<QObject>(context), function = std::move(function)](auto&&... arguments) {
            if (guard) {
                function(std::forward<decltype(arguments)>(arguments)...);
            }
        };
}

} // namespace tovrin
