#pragma once

#include "platform/LoginItemService.hpp"
#include "settings/SettingsFieldFrame.hpp"
#include "settings/SettingsView.hpp"
#include "support/app/StoreHarness.hpp"

#include <QLineEdit>
#include <QString>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace tovrin::testing {

// Launch at login, off and staying off; these pages never touch it.
class StillLoginItem : public LoginItemService {
public:
    bool isEnabled() const override { return false; }
    void registerItem() override {}
    void unregisterItem() override {}
};

// A settings view over a store on fakes, showing one section, and the
// gestures the tests play on it.
class SettingsPageDriver {
public:
    SettingsView& start(VaultData vault, SettingsSection section) {
        harness.storage->writeAsOtherProcess(vault);
        harness.start();
        view = std::make_unique<SettingsView>(harness.store(), std::make_shared<StillLoginItem>());
        view->resize(760, 1400);
        view->selectSection(section);
        view->show();
        return *view;
    }

    template <class T> T* find(const QString& name) const {
        T* found = view->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    // Replaces the field's text the way typing does.
    static void type(SettingsFieldFrame* field, const QString& text) {
        field->lineEdit()->selectAll();
        QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(field->lineEdit(), text);
    }

    static QString toast(AppStore& store) {
        return QString::fromStdString(store.toastMessage().value_or(""));
    }

    StoreHarness harness;
    std::unique_ptr<SettingsView> view;
};

} // namespace tovrin::testing
