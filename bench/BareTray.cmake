# What a Qt tray program costs without the application, and the watcher that
# times a program's start to its tray icon (bench/app-figures.sh runs both).
add_executable(tovrin-bare-tray BareTray.cpp)
target_link_libraries(tovrin-bare-tray PRIVATE Qt6::Widgets PkgConfig::XCB)
add_executable(tovrin-tray-watch TrayWatch.cpp)
target_link_libraries(tovrin-tray-watch PRIVATE PkgConfig::XCB)
target_include_directories(tovrin-bare-tray PRIVATE ${PROJECT_SOURCE_DIR})
