# The Debian package (scripts/package.sh): build/package/tovrin_<version>_<arch>.deb.
# Its dependencies are the shared libraries the program links, as
# dpkg-shlibdeps finds them (its modules' among them: the QR reader's barcode
# library, libssl for the IMAP client's TLS), and what it
# opens or reads at run time: libcurl (loaded at the first HTTP request), the
# fonts its interface draws with, and polkit for the device-owner check.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tovrin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tovrin maintainers")
set(CPACK_PACKAGE_CONTACT "Tovrin maintainers <maintainers@tovrin.io>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "two-factor codes, credentials and verification e-mails in the tray")
set(CPACK_PACKAGE_DESCRIPTION
  "Tovrin is a tray application that keeps TOTP codes, credentials (key-value
secrets and logins, each with a policy for AI agents) and the verification
e-mails it fetches over IMAP in one local vault sealed with AES-256-GCM.
Codes are added by hand, from otpauth:// links, migration links, QR codes on
the screen or plaintext exports. The vault has passphrase-sealed backups and
WebDAV sync. Revealing a secret asks for the user's own password through
polkit.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_SOURCE_DIR}/build/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libcurl4, fonts-material-design-icons-iconfont, fonts-noto-cjk, fonts-noto-color-emoji, polkitd")

# A native package's changelog, as Debian keeps it for every package.
execute_process(COMMAND date -u -R -d ${TOVRIN_RELEASE_DATE}
  OUTPUT_VARIABLE TOVRIN_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(CONCAT TOVRIN_CHANGELOG
  "tovrin (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
  "  * Release ${PROJECT_VERSION}.\n\n"
  " -- ${CPACK_PACKAGE_CONTACT}  ${TOVRIN_RELEASE_DATE_RFC2822}\n")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/package/changelog CONTENT "${TOVRIN_CHANGELOG}")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/package/changelog.gz
  COMMAND gzip -9nf -k changelog
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/package
  DEPENDS ${CMAKE_BINARY_DIR}/package/changelog)
add_custom_target(tovrin-changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/package/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/package/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/tovrin)

include(CPack)
