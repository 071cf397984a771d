# The mail parser benchmark compares against GMime 3; nothing else links it.
pkg_check_modules(GMIME REQUIRED IMPORTED_TARGET gmime-3.0)
target_link_libraries(bench_MimeParser PRIVATE PkgConfig::GMIME)
