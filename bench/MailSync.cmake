# The mail sync benchmark fills the test server's Maildirs with the tests' own
# helpers and reads the server's env file.
target_sources(bench_MailSync PRIVATE
  ${PROJECT_SOURCE_DIR}/tests/support/Maildir.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/ServerEnvironment.cpp)
target_include_directories(bench_MailSync PRIVATE ${PROJECT_SOURCE_DIR}/tests)
