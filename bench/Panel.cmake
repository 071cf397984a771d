# The panel's benchmarks draw the real widgets over the real store.
target_link_libraries(bench_Panel PRIVATE tovrin_app)
