# The TOTP benchmark runs OpenSSL's one-shot HMAC beside the engine's.
target_link_libraries(bench_Totp PRIVATE OpenSSL::Crypto)
