#include "core/base/OperationCancelled.hpp"
#include "core/base/Text.hpp"
#include "core/mail/MailSyncError.hpp"
#include "core/mail/MailSyncService.hpp"
#include "core/model/VaultData.hpp"
#include "core/vault/VaultRepository.hpp"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>

// The wait for a code that the command-line tool offers AI agents: mail syncs
// in passes until a fitting record is stored.
namespace tovrin::MailSyncService {
namespace {

constexpr int waitMaxPerAccount = 6;
constexpr double waitMaxAgeSeconds = 600;
constexpr double minimumPauseSeconds = 1;
// Longer spans than a century are taken as a century: callers give finite
// values, and a time point beyond the clock's range must not wrap.
constexpr double longestSpanSeconds = 100.0 * 365 * 24 * 3600;

Date::duration span(double seconds) {
    if (std::isnan(seconds)) {
        seconds = 0;
    }
    seconds = std::clamp(seconds, -longestSpanSeconds, longestSpanSeconds);
    return std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(seconds));
}

bool containsNeedle(const std::string& haystack, const std::optional<std::string>& needle) {
    if (!needle) {
        return true;
    }
    const std::optional<std::string> trimmedNeedle = trimmedNonEmpty(*needle);
    if (!trimmedNeedle) {
        return true;
    }
    return text::lowercased(haystack).find(text::lowercased(*trimmedNeedle)) != std::string::npos;
}

} // namespace

bool matchesWait(const EmailOtpRecord& record, const std::optional<std::string>& fromContains,
                 const std::optional<std::string>& accountContains, MailWaitTargetType target) {
    const std::string sender = record.from + " " + record.senderDomain + " " +
                               record.displayIssuer() + " " + record.subject;
    if (!containsNeedle(sender, fromContains) ||
        !containsNeedle(record.accountEmail, accountContains)) {
        return false;
    }
    switch (target) {
    case MailWaitTargetType::code:
        return record.bestOtpCode().has_value();
    case MailWaitTargetType::link:
        return record.bestMagicLink().has_value();
    case MailWaitTargetType::any:
        return record.isActionable();
    }
    return false;
}

EmailOtpRecord waitForCode(VaultRepository& repository, std::optional<std::string> fromContains,
                           std::optional<std::string> accountContains, MailWaitTargetType target,
                           bool useAI, double timeoutSeconds, double pollIntervalSeconds,
                           double lookbackSeconds, std::stop_token stop, const Clock& clock) {
    const Date start = clock();
    const Date earliest = start - span(lookbackSeconds);
    const Date deadline = start + span(timeoutSeconds);
    const double pauseSeconds = std::isnan(pollIntervalSeconds)
                                    ? minimumPauseSeconds
                                    : std::max(pollIntervalSeconds, minimumPauseSeconds);

    std::mutex mutex;
    std::condition_variable_any wakeUp;
    while (true) {
        if (stop.stop_requested()) {
            throw OperationCancelled();
        }
        try {
            sync(repository, waitMaxPerAccount, useAI, false, waitMaxAgeSeconds, clock);
        } catch (const std::exception&) {
            // A failed pass (no enabled account, a write failure) does not end
            // the wait: another program may still store the record.
        }
        const VaultData vault = repository.load();
        for (const EmailOtpRecord& record : vault.emails) {
            if (record.receivedAt >= earliest &&
                matchesWait(record, fromContains, accountContains, target)) {
                return record;
            }
        }
        if (clock() >= deadline) {
            throw MailSyncError(MailSyncError::Kind::waitTimeout);
        }
        std::unique_lock lock(mutex);
        wakeUp.wait_for(lock, stop, span(pauseSeconds), [] { return false; });
        if (stop.stop_requested()) {
            throw OperationCancelled();
        }
    }
}

} // namespace tovrin::MailSyncService
