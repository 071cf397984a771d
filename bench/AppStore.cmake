# The store's benchmarks run the real store, which lives in the application.
target_link_libraries(bench_AppStore PRIVATE tovrin_app_state)
