#pragma once

// Pieces of AppStore shared by its source files; not for its users.
#include "state/AppStore.hpp"

#include <QMetaObject>
#include <atomic>
#include <exception>
#include <string>

namespace tovrin {

template <class Function> void AppStore::onGuiThread(Function function) {
    QMetaObject::invokeMethod(this, std::move(function), Qt::QueuedConnection);
}

} // namespace tovrin
