# The QR scan benchmark reads a real X screen and links the application's
# scanner; it runs under Xvfb (scripts/bench.sh gives it a 2560x1440 screen).
# Its QR images are made with ZXing's writer, which the program itself only
# has inside its reader module.
target_sources(bench_QrScan PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/app/QrImages.cpp)
target_include_directories(bench_QrScan PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(bench_QrScan PRIVATE tovrin_app ZXing::ZXing)
target_compile_definitions(bench_QrScan PRIVATE ZX_USE_UTF8)
