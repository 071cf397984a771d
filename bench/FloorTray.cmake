# The floor under the application's idle RSS (bench/app-figures.sh): the bare
# tray program plus the vault's decryption and the panel's text. Only the
# libraries those reach are linked, not all that the archives name.
add_executable(tovrin-floor-tray FloorTray.cpp)
target_link_libraries(tovrin-floor-tray PRIVATE tovrin_app)
target_link_options(tovrin-floor-tray PRIVATE -Wl,--as-needed)
