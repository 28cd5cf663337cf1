// A fresh main window per test, with messages and clipboard writes recorded instead of shown.
#pragma once

#include "platform/clipboard.h"
#include "platform/messagebox.h"
#include "ui/main/form1.h"

#include <QListWidget>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace dapplex {

class Form1Test : public testing::Test {
protected:
    void SetUp() override {
        previousMessages = SetMessageHandler(
            [this](QWidget*, const QString& text) { events << QStringLiteral("message:") + text; });
        previousClipboard = SetClipboardHandler(
            [this](const QString& text) { events << QStringLiteral("clipboard:") + text; });
        form = std::make_unique<Form1>();
    }

    void TearDown() override {
        form.reset();
        SetMessageHandler(std::move(previousMessages));
        SetClipboardHandler(std::move(previousClipboard));
    }

    template <typename Widget> Widget* Control(const char* name) const {
        auto* widget = form->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Selects the entry with the given text in a list, as a click on it would.
    void Select(int listId, const QString& entry) const {
        QListWidget* list = form->List(listId);
        const QList<QListWidgetItem*> items = list->findItems(entry, Qt::MatchExactly);
        ASSERT_FALSE(items.isEmpty()) << entry.toStdString();
        list->setCurrentItem(items.first());
    }

    std::unique_ptr<Form1> form;
    QStringList events;

private:
    MessageHandler previousMessages;
    ClipboardHandler previousClipboard;
};

} // namespace dapplex
