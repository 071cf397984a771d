# The hot key's first painted panel frame, timed from outside the program by
# an X client of its own (bench/app-figures.sh runs it).
pkg_check_modules(XCB_DAMAGE REQUIRED IMPORTED_TARGET xcb-damage xcb-shape)
add_executable(tovrin-frame-watch FrameWatch.cpp)
target_link_libraries(tovrin-frame-watch PRIVATE PkgConfig::XCB PkgConfig::XCB_DAMAGE)
