#include "BesideFloor.hpp"
#include "ScratchDirectory.hpp"
#include "core/base/Json.hpp"
#include "core/vault/SecureFile.hpp"
#include "core/vault/VaultCrypto.hpp"
#include "core/vault/VaultRepository.hpp"
#include "support/JsonTree.hpp"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <openssl/evp.h>
#include <simdjson.h>

namespace {

using namespace tovrin;
using bench::besideFloor;
namespace fs = std::filesystem;

// A vault of `items` entries, half TOTP items and half login credentials.
VaultData vaultOf(int items) {
    VaultData document;
    const Date created = dateFromSeconds(1'700'000'000);
    for (int i = 0; i < items; ++i) {
        const std::string n = std::to_string(i);
        if (i % 2 == 0) {
            document.totps.emplace_back("0f8fad5b-d9cb-469f-a165-" + n, "Issuer " + n,
                                        "user" + n + "@example.com", "JBSWY3DPEHPK3PXP", 6, 30,
                                        TotpAlgorithm::sha1, false,
                                        std::vector<std::string>{"work"}, created, created);
        } else {
            document.secrets.emplace_back("7c9e6679-7425-40de-944b-" + n, CredentialKind::login,
                                          "Site " + n, "site" + n + ".example.com", "user" + n,
                                          "correct-horse-" + n, "", AiAccessPolicy::prompt, "note",
                                          std::vector<std::string>{}, false, created, created);
        }
    }
    return document;
}

// open + decode of the whole vault
void BM_VaultLoad(benchmark::State& state) {
    const bench::ScratchDirectory directory;
    VaultRepository repository(directory.path());
    repository.save(vaultOf(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(repository.load());
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(repository.vaultURL()));
}
BENCHMARK(BM_VaultLoad)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// encode + seal + write (temporary file, fsync, rename, fsync of the directory)
void BM_VaultSave(benchmark::State& state) {
    const bench::ScratchDirectory directory;
    VaultRepository repository(directory.path());
    const VaultData document = vaultOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        repository.save(document);
    }
}
BENCHMARK(BM_VaultSave)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The typical vault: 200 TOTP items, 60 credentials and 60 kept mails, about
// half a megabyte of JSON.
VaultData typicalVault() {
    VaultData document;
    const Date created = dateFromSeconds(1'700'000'000);
    for (int i = 0; i < 200; ++i) {
        const std::string n = std::to_string(i);
        document.totps.emplace_back("0f8fad5b-d9cb-469f-a165-" + n, "Issuer " + n,
                                    "user" + n + "@example.com", "JBSWY3DPEHPK3PXP", 6, 30,
                                    TotpAlgorithm::sha1, false, std::vector<std::string>{"work"},
                                    created, created);
    }
    for (int i = 0; i < 60; ++i) {
        const std::string n = std::to_string(i);
        document.secrets.emplace_back("7c9e6679-7425-40de-944b-" + n, CredentialKind::login,
                                      "Site " + n, "https://site" + n + ".example.com/login",
                                      "user" + n, "correct-horse-" + n, "", AiAccessPolicy::prompt,
                                      "note", std::vector<std::string>{}, false, created, created);
    }
    for (int i = 0; i < 60; ++i) {
        EmailOtpRecord mail;
        mail.id = "account:" + std::to_string(i);
        mail.accountId = "account";
        mail.from = "Example <no-reply@example.com>";
        mail.subject = "Your code is 123456";
        mail.bodyPreview = std::string(200, 'p');
        mail.bodyText = std::string(8000, 'b') + " https://example.com/verify?t=abc";
        mail.receivedAt = created;
        document.emails.push_back(std::move(mail));
    }
    return document;
}

VaultData sizedVault(std::int64_t items) {
    return items == 0 ? typicalVault() : vaultOf(static_cast<int>(items));
}

// Open (read + decrypt + parse + walk + decode) beside a bare simdjson DOM
// parse of the same JSON; argument 0 is the typical vault.
void BM_VaultOpenBesideSimdjson(benchmark::State& state) {
    const bench::ScratchDirectory directory;
    VaultRepository repository(directory.path());
    const VaultData document = sizedVault(state.range(0));
    repository.save(document);
    const simdjson::padded_string text(json::encodeDocument(document));
    besideFloor(
        state, 1.3, [&] { benchmark::DoNotOptimize(repository.load()); },
        [&] {
            simdjson::dom::parser parser;
            simdjson::dom::element root;
            benchmark::DoNotOptimize(parser.parse(text).get(root));
        });
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_VaultOpenBesideSimdjson)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond);

// The JSON side of an open alone: the vault's text parsed, walked and decoded
// beside a bare simdjson DOM parse of it. Both sides reuse their parser, as
// the product does.
void BM_VaultDecodeBesideSimdjson(benchmark::State& state) {
    const std::string encoded = json::encodeDocument(sizedVault(state.range(0)));
    const simdjson::padded_string text(encoded);
    simdjson::dom::parser parser;
    besideFloor(
        state, 1.3, [&] { benchmark::DoNotOptimize(json::decodeDocument<VaultData>(encoded)); },
        [&] {
            simdjson::dom::element root;
            benchmark::DoNotOptimize(parser.parse(text).get(root));
        });
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_VaultDecodeBesideSimdjson)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond);

// Every value below `element` visited, each string copied out, as any
// decoder into records must at the least.
void walkCopying(simdjson::dom::element element, std::vector<std::string>& strings) {
    switch (element.type()) {
    case simdjson::dom::element_type::ARRAY:
        for (simdjson::dom::element child : simdjson::dom::array(element)) {
            walkCopying(child, strings);
        }
        break;
    case simdjson::dom::element_type::OBJECT:
        for (simdjson::dom::key_value_pair member : simdjson::dom::object(element)) {
            walkCopying(member.value, strings);
        }
        break;
    case simdjson::dom::element_type::STRING:
        strings.emplace_back(std::string_view(element));
        break;
    case simdjson::dom::element_type::INT64:
    case simdjson::dom::element_type::UINT64:
    case simdjson::dom::element_type::DOUBLE:
        benchmark::DoNotOptimize(double(element));
        break;
    case simdjson::dom::element_type::BOOL:
        benchmark::DoNotOptimize(bool(element));
        break;
    case simdjson::dom::element_type::NULL_VALUE:
        break;
    }
}

// The same decoding beside the least a decoder does with simdjson: its DOM
// parse, and a walk of every field that copies every string.
void BM_VaultDecodeBesideSimdjsonWalk(benchmark::State& state) {
    const std::string encoded = json::encodeDocument(sizedVault(state.range(0)));
    const simdjson::padded_string text(encoded);
    simdjson::dom::parser parser;
    besideFloor(
        state, 0, [&] { benchmark::DoNotOptimize(json::decodeDocument<VaultData>(encoded)); },
        [&] {
            simdjson::dom::element root;
            if (parser.parse(text).get(root) == simdjson::SUCCESS) {
                std::vector<std::string> strings;
                walkCopying(root, strings);
                benchmark::DoNotOptimize(strings);
            }
        });
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_VaultDecodeBesideSimdjsonWalk)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond);

// What each save adds to check what it seals: the text parsed again where
// the writer left it (with the reader's room after it, as the writer's buffer
// mostly has) and its tree walked beside the vault.
void BM_SaveCheck(benchmark::State& state) {
    const VaultData document = sizedVault(state.range(0));
    std::string text = json::encodeDocument(document);
    const std::size_t size = text.size();
    text.append(json::Document::padding, '\0');
    const Date updatedAt = document.updatedAt;
    for (auto _ : state) {
        const json::Document tree =
            json::Document::parsePadded(std::string_view(text).substr(0, size));
        benchmark::DoNotOptimize(json::Codec<VaultData>::matches(
            json::Value(tree, tree.root(), json::Path::root()), document, updatedAt));
    }
}
BENCHMARK(BM_SaveCheck)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond);

// Encoding for a save beside a bare dump() of the same document's tree.
void BM_VaultEncodeBesideDump(benchmark::State& state) {
    const VaultData document = sizedVault(state.range(0));
    const json::Json tree = json::parse(json::encodeDocument(document));
    besideFloor(
        state, 1.5, [&] { benchmark::DoNotOptimize(json::encodeDocument(document)); },
        [&] { benchmark::DoNotOptimize(tree.dump()); });
}
BENCHMARK(BM_VaultEncodeBesideDump)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond);

std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The repository's whole save (encode, check, seal, write a temporary file,
// fsync, rename, fsync of the folder) beside the same encoding sealed and
// written the same way: the difference is the check that the text reads back
// as the vault, and the repository's own work.
void BM_VaultSaveBesideEncodeSealWrite(benchmark::State& state) {
    const bench::ScratchDirectory directory;
    VaultRepository repository(directory.path());
    const VaultData document = sizedVault(state.range(0));
    const std::vector<std::uint8_t> key = VaultCrypto::generateKey();
    const fs::path floorFile = directory.path() / "floor.enc";
    besideFloor(
        state, 1.2, [&] { repository.save(document); },
        [&] {
            SecureFile::writeAtomically(
                floorFile, VaultCrypto::seal(bytesOf(json::encodeDocument(document)), key));
        });
}
BENCHMARK(BM_VaultSaveBesideEncodeSealWrite)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond);

const std::string passphrase = "correct horse battery staple";

// The key derivation alone, as OpenSSL does it with the envelope's
// parameters: the floor of every passphrase envelope.
void bareDerivation(const std::vector<std::uint8_t>& salt) {
    std::uint8_t key[VaultCrypto::keyLength];
    PKCS5_PBKDF2_HMAC(passphrase.data(), static_cast<int>(passphrase.size()), salt.data(),
                      static_cast<int>(salt.size()), VaultCrypto::pbkdf2Iterations, EVP_sha256(),
                      sizeof key, key);
    benchmark::DoNotOptimize(key);
}

// A backup's envelope of the typical vault: everything but the derivation
// should vanish beside it.
void BM_PassphraseSealBesidePbkdf2(benchmark::State& state) {
    const std::string text = json::encodeDocument(typicalVault());
    const std::vector<std::uint8_t> salt(VaultCrypto::saltLength, 0x42);
    besideFloor(
        state, 1.0,
        [&] {
            benchmark::DoNotOptimize(VaultCrypto::sealWithPassphrase(bytesOf(text), passphrase));
        },
        [&] { bareDerivation(salt); });
}
BENCHMARK(BM_PassphraseSealBesidePbkdf2)->MinTime(3.0)->Unit(benchmark::kMillisecond);

void BM_PassphraseOpenBesidePbkdf2(benchmark::State& state) {
    const std::vector<std::uint8_t> envelope =
        VaultCrypto::sealWithPassphrase(bytesOf(json::encodeDocument(typicalVault())), passphrase);
    const std::vector<std::uint8_t> salt(VaultCrypto::saltLength, 0x42);
    besideFloor(
        state, 1.0,
        [&] { benchmark::DoNotOptimize(VaultCrypto::openWithPassphrase(envelope, passphrase)); },
        [&] { bareDerivation(salt); });
}
BENCHMARK(BM_PassphraseOpenBesidePbkdf2)->MinTime(3.0)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
