# The store's benchmarks run the real store on the production services,
# which the shell assembles.
target_link_libraries(bench_AppStore PRIVATE tovrin_app)
