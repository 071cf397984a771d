# The shell's start-up is measured on the real program and on the delegate
# in process; both need an X display with a tray host (see the file's top).
target_link_libraries(bench_ShellStartup PRIVATE tovrin_app)
target_compile_definitions(bench_ShellStartup PRIVATE TOVRIN_APP_PATH="$<TARGET_FILE:tovrin-app>")
add_dependencies(bench_ShellStartup tovrin-app)
