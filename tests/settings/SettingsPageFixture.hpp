/*
 * Runs a real SettingsView over a store whose storage and owner check are fakes. Construct the
 * fixture, queue dialog answers, then call start, which creates the view that find and type work
 * on. Widgets are found by Qt object name, and waitForToast polls the store for a result.
 */
#pragma once

#include "platform/XdgAutostartLoginItem.hpp"
#include "settings/SettingsView.hpp"
#include "state/AppStore.hpp"
#include "support/app/SettingsDialogAnswers.hpp"
#include "support/app/StoreHarness.hpp"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace tovrin::testing {

// A settings view on one section over a store on fakes, in English; the
// dialogs answer from the test's queue.
struct SettingsPageFixture {
    QTemporaryDir home;
    StoreHarness harness;
    std::unique_ptr<SettingsView> view;

    explicit SettingsPageFixture(OwnerCheckOutcome owner = OwnerCheckOutcome::approved) {
        harness.authenticator = std::make_shared<ScriptedDeviceOwnerAuthenticator>(
            DeviceOwnerAvailability{true, {}}, DeviceOwnerVerdict{owner, {}});
        SettingsDialogs::testing::reset();
        // The login item's autostart entry belongs under this directory, so the temporary home
        // keeps tests away from the user's own configuration.
        qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    }
    ~SettingsPageFixture() {
        // The view uses the harness's store, so it goes first, while the store still exists.
        view.reset();
        SettingsDialogs::testing::reset();
        qunsetenv("XDG_CONFIG_HOME");
    }

    AppStore& start(VaultData vault, SettingsSection section) {
        vault.settings.language = AppLanguage::en;
        // The vault must be in storage before the harness starts the store on it.
        harness.storage->writeAsOtherProcess(vault);
        harness.start();
        auto loginItem = std::make_shared<XdgAutostartLoginItem>(
            "io.tovrin.Tovrin", home.filePath(QStringLiteral("tovrin-app")).toStdString());
        view = std::make_unique<SettingsView>(harness.store(), loginItem);
        view->resize(760, 900);
        view->selectSection(section);
        view->show();
        return harness.store();
    }

    AppStore& store() { return harness.store(); }

    template <class T> T* find(const char* name) const {
        T* found = view->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Types into a field as a person would, one key at a time.
    template <class Field> void type(const char* name, const QString& text) {
        QLineEdit* edit = find<Field>(name)->lineEdit();
        edit->setFocus();
        // Keys are added to the text already in the field, which is not cleared first.
        QTest::keyClicks(edit, text);
    }

    bool waitForToast(const std::string& text) {
        return harness.waitUntil([&] { return store().toastMessage() == text; });
    }
};

} // namespace tovrin::testing
