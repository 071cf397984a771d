#pragma once

#include "core/mail/EmailFilterEvaluation.hpp"
#include "core/mail/RegexOtpResult.hpp"
#include "core/model/EmailFilterConfig.hpp"

#include <QObject>
#include <optional>
#include <string>

namespace tovrin {

class AppStore;

// The filter card's live verdict on its sample mail. Patterns come from the
// user or a model and may backtrack for as long as the regex time limit
// allows, once per rule and field; so the evaluation runs on the store's
// thread pool, one at a time, and only the newest request waiting behind the
// running one is kept.
class FilterPreview : public QObject {
    Q_OBJECT

public:
    struct Sample {
        EmailFilterConfig filter;
        std::string from;
        std::string subject;
        std::string body;
        bool operator==(const Sample&) const = default;
    };

    struct Result {
        Sample sample;
        RegexOtpResult regex;
        EmailFilterEvaluation evaluation;
    };

    explicit FilterPreview(AppStore& store, QObject* parent = nullptr);

    // Asks for the verdict on `sample`, unless it is the one shown or asked for.
    void request(Sample sample);
    // The newest verdict, if any has come yet.
    const std::optional<Result>& result() const { return result_; }
    bool isRunning() const { return running_.has_value(); }

    // The evaluation itself, on the calling thread.
    static Result evaluate(Sample sample);

signals:
    void updated();

private:
    void start(Sample sample);

    AppStore& store_;
    std::optional<Result> result_;
    std::optional<Sample> running_;
    std::optional<Sample> waiting_;
};

} // namespace tovrin
