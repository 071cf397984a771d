#include "settings/FilterPreview.hpp"

#include "core/mail/EmailFilterEvaluator.hpp"
#include "core/mail/EmailOtpExtractor.hpp"
#include "state/BackgroundCall.hpp"

namespace tovrin {

FilterPreview::FilterPreview(AppStore& store, QObject* parent) : QObject(parent), store_(store) {}

FilterPreview::Result FilterPreview::evaluate(Sample sample) {
    Result result;
    result.regex = EmailOtpExtractor::extract(sample.subject, sample.body);
    const bool isVerification = result.regex.otpCode || result.regex.magicLink;
    // The sample has no recipient: rules on "To" are judged on the empty text.
    result.evaluation = EmailFilterEvaluator::evaluate(sample.filter, sample.from, "",
                                                       sample.subject, sample.body, isVerification);
    result.sample = std::move(sample);
    return result;
}

void FilterPreview::request(Sample sample) {
    if (running_) {
        if (*running_ != sample) {
            waiting_ = std::move(sample);
        } else {
            waiting_.reset();
        }
        return;
    }
    if (result_ && result_->sample == sample) {
        return;
    }
    start(std::move(sample));
}

void FilterPreview::start(Sample sample) {
    running_ = sample;
    runBackgroundCall<Result>(
        store_, this, [sample = std::move(sample)](std::stop_token) { return evaluate(sample); },
        [this](BackgroundOutcome<Result> outcome) {
            running_.reset();
            if (outcome.value) {
                result_ = std::move(outcome.value);
                emit updated();
            }
            if (waiting_) {
                Sample next = std::move(*waiting_);
                waiting_.reset();
                request(std::move(next));
            }
        });
}

} // namespace tovrin
