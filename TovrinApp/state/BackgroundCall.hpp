#pragma once

#include "state/AppStore.hpp"
#include "state/WhileAlive.hpp"

#include <QObject>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>

namespace tovrin {

// What a blocking core call gave: its value, or the text of its failure.
template <class Result> struct BackgroundOutcome {
    std::optional<Result> value;
    std::string error;
};

// The failure's text as the user sees it: the core's description in the
// interface's language.
std::string backgroundErrorText(std::exception_ptr error, const L10n& text);

// Runs `work` on the store's thread pool and hands its outcome to `done` on
// the GUI thread, unless `context` is gone by then: a settings page may be
// destroyed while its connection test still waits for a server.
template <class Result>
void runBackgroundCall(AppStore& store, QObject* context,
                       std::function<Result(std::stop_token)> work,
                       std::function<void(BackgroundOutcome<Result>)> done) {
    struct Box {
        std::optional<Result> value;
        std::exception_ptr error;
    };
    auto box = std::make_shared<Box>();
    store.runInBackground(
        [box, work = std::move(work)](std::stop_token stop) {
            try {
                box->value.emplace(work(stop));
            } catch (...) {
                box->error = std::current_exception();
            }
        },
        whileAlive(context, [&store, box, done = std::move(done)] {
            BackgroundOutcome<Result> outcome;
            outcome.value = std::move(box->value);
            if (box->error) {
                outcome.error = backgroundErrorText(box->error, store.l10n());
            }
            done(std::move(outcome));
        }));
}

} // namespace tovrin
