# The vault benchmark runs OpenSSL's key derivation directly beside the vault's.
target_link_libraries(bench_Vault PRIVATE OpenSSL::Crypto)
