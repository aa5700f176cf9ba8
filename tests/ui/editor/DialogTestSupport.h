#pragma once

#include "ui/kit/KitTestSupport.h"

// Helpers for driving the editor's menus and alert windows with synthetic events under Xvfb.
namespace DialogTest
{
    /** The alert window that is modal now, once it has come up; nullptr when none does. */
    inline juce::AlertWindow* waitForAlert()
    {
        juce::AlertWindow* alert = nullptr;
        KitTest::runUntil ([&]
        {
            alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
            return alert != nullptr;
        }, 2000);
        return alert;
    }

    /** Whether an alert is open right now, after any pending message has run. */
    inline bool alertIsOpen()
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent()) != nullptr;
    }

    /** Clicks the alert's button of that text and waits for the alert to close. */
    inline testing::AssertionResult pressButton (juce::AlertWindow& alert, const juce::String& text)
    {
        for (auto* child : alert.getChildren())
        {
            if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText() == text)
            {
                const juce::Component::SafePointer<juce::Component> window (&alert);
                button->triggerClick();

                if (KitTest::runUntil ([&] { return window == nullptr || ! window->isCurrentlyModal(); }))
                    return testing::AssertionSuccess();

                return testing::AssertionFailure() << "the alert stays open after " << text.quoted();
            }
        }

        return testing::AssertionFailure() << "no button " << text.quoted();
    }

    /** Waits for the alert, checks its title and answers it with the button of that text. */
    inline testing::AssertionResult answerAlert (const juce::String& title, const juce::String& button)
    {
        auto* alert = waitForAlert();

        if (alert == nullptr)
            return testing::AssertionFailure() << "no alert " << title.quoted();

        if (alert->getName() != title)
            return testing::AssertionFailure() << "alert " << alert->getName().quoted() << ", expected " << title.quoted();

        return pressButton (*alert, button);
    }

    /** Opens nothing itself: waits for the popup menu, highlights its n-th enabled item with the
        down key and chooses it with Return.
    */
    inline testing::AssertionResult chooseMenuItem (int n)
    {
        if (! KitTest::runUntil ([] { return KitTest::findMenuWindow() != nullptr; }))
            return testing::AssertionFailure() << "no menu opened";

        auto* menu = KitTest::findMenuWindow();

        for (int i = 0; i < n; ++i)
            menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));

        menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));

        if (! KitTest::runUntil ([] { return KitTest::findMenuWindow() == nullptr; }))
            return testing::AssertionFailure() << "the menu stays open";

        // The menu's result arrives through a posted message.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        return testing::AssertionSuccess();
    }

    /** Every item of a menu as "id text", with " [x]" when ticked and " (off)" when disabled;
        separators as "-".
    */
    inline juce::StringArray describeMenu (const juce::PopupMenu& menu)
    {
        juce::StringArray lines;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();

            if (item.isSeparator)
                lines.add ("-");
            else
                lines.add (juce::String (item.itemID) + " " + item.text + (item.isTicked ? " [x]" : "") + (item.isEnabled ? "" : " (off)"));
        }

        return lines;
    }
}
