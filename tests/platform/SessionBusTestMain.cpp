// main() for the tests that talk to a service on a private session bus: a
// QCoreApplication runs the event loop that D-Bus replies arrive through.
#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
