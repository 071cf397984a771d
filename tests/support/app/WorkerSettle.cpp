/*
 * Alternates a caller's blocking drain with Qt event delivery, for a fixed number of rounds or
 * until a condition holds.
 */
#include "support/app/WorkerSettle.hpp"

#include <QCoreApplication>
#include <QTest>

namespace tovrin::testing {

void settleWorker(const std::function<void()>& drain) {
    // Work chained over more rounds than this may still be pending on return.
    for (int round = 0; round < 4; ++round) {
        drain();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
}

bool waitWithWorker(const std::function<void()>& drain, const std::function<bool()>& done) {
    return QTest::qWaitFor(
        [&] {
            drain();
            return done();
        },
        20000);
}

} // namespace tovrin::testing
